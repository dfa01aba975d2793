#include "game/core/SavingLoadingManager.h"

#include <optional>
#include <span>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileError.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/core/ProgressJournal.h"
#include "game/core/SaveableEntity.h"

namespace game {
namespace {

// A Ref, so a world torn down without lifecycle calls leaves no dangling manager.
engine::Ref<SavingLoadingManager> instance;

using engine::Files;
using engine::nrbf::StringMap;

// The save map stored in one file; throws saying where the stream went wrong
// (the callers name the file). Anything that is not a regular file, and
// anything larger than a save can be, is refused before a byte is read.
StringMap ReadSaveMap(const std::filesystem::path& file) {
    std::string bytes = Files::ReadAll(file, engine::nrbf::NrbfReader::MaxStreamBytes);
    auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return StringMap::FromValue(engine::nrbf::NrbfReader::Read(data));
}

// Empty when the file reads as a save map, else why not.
std::string ReadError(const std::filesystem::path& file) {
    try {
        ReadSaveMap(file);
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Both files hold the same bytes.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    try {
        return Files::ReadAll(a, engine::nrbf::NrbfReader::MaxStreamBytes) ==
               Files::ReadAll(b, engine::nrbf::NrbfReader::MaxStreamBytes);
    } catch (const std::exception&) {
        return false;  // the reads below say what is wrong
    }
}

// A copy written beside the destination and renamed over it.
void CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
    Files::WriteAtomically(to, Files::ReadAll(from, engine::nrbf::NrbfReader::MaxStreamBytes));
}

}  // namespace

SavingLoadingManager* SavingLoadingManager::Instance() { return instance.Get(); }

std::filesystem::path SavingLoadingManager::SavePath() { return engine::DataFolder::File("save.txt"); }
std::filesystem::path SavingLoadingManager::BackupPath() { return engine::DataFolder::File("save.bak"); }
std::filesystem::path SavingLoadingManager::TempPath() {
    std::filesystem::path temp = SavePath();
    temp.replace_extension(".temp");
    return temp;
}

SavingLoadingManager::SavingLoadingManager() = default;
// A copy starts without a journal of its own; it makes one when it wakes.
SavingLoadingManager::SavingLoadingManager(const SavingLoadingManager& other)
    : engine::Component(other), stateFile(other.stateFile) {}
SavingLoadingManager::~SavingLoadingManager() = default;

void SavingLoadingManager::Awake() {
    instance = this;
    try {
        stateFile = LoadFile();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Loading the save file failed: ") + e.what(), this);
        stateFile = StringMap();
        return;
    }
    StartJournal();
    RestoreState(stateFile);
}

// A journal left by a kill holds the last state the game was in: it is
// written into the save file and the preferences before anything restores
// itself, and emptied once both are on the disk.
void SavingLoadingManager::StartJournal() {
    journal_ = std::make_unique<ProgressJournal>([this] { return CaptureLive(); });
    bool recovered = false;
    try {
        recovered = journal_->Recover(stateFile);
    } catch (const std::exception& e) {
        engine::Log::Error("The progress journal " + ProgressJournal::Path().string() + " cannot be read (" + e.what() +
                               "); it is kept as it is and the game goes on from the save file",
                           this);
        journal_->Stop();
        return;
    }
    if (!recovered) {
        journal_->Saved(stateFile, true);
        return;
    }
    try {
        SaveFile(stateFile);
    } catch (const std::exception& e) {
        // The journal stays for the next start; this run keeps what it found
        // in memory and flushes the cash on its own.
        engine::Log::Error(std::string("Saving the progress taken from the journal failed: ") + e.what(), this);
        journal_->Stop();
        engine::Preferences::Save();
        return;
    }
    journal_->Saved(stateFile, engine::Preferences::Save());
    if (auto* bus = BusSystem::Bus()) bus->CallUpdateCashText(PlayerData::Cash());
}

void SavingLoadingManager::LateUpdate() {
    if (journal_) journal_->Tick(world().time().time);
}

void SavingLoadingManager::OnDestroy() {
    if (journal_) journal_->Stop();
    if (instance.Get() == this) instance.Reset();
}

void SavingLoadingManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveLogged();
}
void SavingLoadingManager::OnApplicationPause(bool /*paused*/) { SaveLogged(); }
void SavingLoadingManager::OnApplicationQuit() { SaveLogged(); }

void SavingLoadingManager::Save() {
    StringMap state = LoadFile();
    const std::vector<std::pair<std::string, engine::nrbf::Value>> live = CaptureLive();
    for (const auto& [id, value] : live) state.Set(id, value);
    // The same instant goes to the journal first: a kill between the save
    // file and the preferences below finds it there.
    if (journal_) journal_->Commit(live);
    SaveFile(state);
    const bool prefsWritten = engine::Preferences::Save();
    if (journal_) journal_->Saved(state, prefsWritten);
}

bool SavingLoadingManager::SaveLogged() {
    try {
        Save();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Saving the game failed: ") + e.what(), this);
        return false;
    }
}

void SavingLoadingManager::Load() {
    stateFile = LoadFile();
    RestoreState(stateFile);
}

void SavingLoadingManager::CaptureStateObject(const SaveableEntity& entity) {
    stateFile.Set(entity.Id(), entity.CaptureValue());
}

void SavingLoadingManager::RestoreStateObject(SaveableEntity& entity) {
    if (const auto* state = stateFile.Find(entity.Id())) entity.RestoreState(*state);
}

bool SavingLoadingManager::RestoreStateObject(SaveableEntity& entity, engine::Component& component) {
    const auto* state = stateFile.Find(entity.Id());
    return state && entity.RestoreComponent(component, *state);
}

void SavingLoadingManager::ClearSaves() {
    // Nothing of what is wiped may come back from the journal: it stops and
    // goes first, and the cash is flushed on its own for the rest of the run.
    if (journal_) journal_->Stop();
    Files::Delete(ProgressJournal::Path());
    Files::Delete(SavePath());
    Files::Delete(BackupPath());
    engine::Preferences::DeleteAll();
    engine::Preferences::Save();
}

StringMap SavingLoadingManager::LoadFile() {
    const auto save = SavePath();
    const auto backup = BackupPath();
    const auto temp = TempPath();

    // A promotion of the backup cut short: the save file was moved to the
    // temporary name. Finish it: the backup becomes the save file (or, with
    // no backup left, the moved file comes back) and the replaced one is kept.
    if (Files::Present(temp) && !Files::Exists(temp)) Files::MoveAside(temp);  // not a file: only in the way
    if (Files::Exists(temp) && !Files::Present(save)) Files::Move(Files::Exists(backup) ? backup : temp, save);
    if (Files::Exists(temp)) {
        auto kept = Files::AsideName(save, "replaced");
        Files::Move(temp, kept);
        engine::Log::Warning("Finished replacing the save file " + save.string() +
                                 " by its newer backup; the replaced file is kept as " + kept.string(),
                             this);
    }
    // Only a backup: a promotion cut short after the save file was moved away
    // (older builds), so the backup is the newest complete file.
    if (!Files::Present(save) && Files::Exists(backup)) Files::Move(backup, save);
    if (!Files::Present(save)) {
        // Something that is not a file in the backup's place is kept aside
        // now, so the first save can write a real backup there.
        if (Files::Present(backup)) {
            std::string kind = Files::NonFileKind(backup);
            auto aside = Files::MoveAside(backup);
            engine::Log::Error("Backup " + backup.string() + " is " + kind + ", not a save file; it is kept as " +
                                   aside.string(),
                               this);
        }
        return StringMap();
    }

    if (Files::Exists(save) && Files::Exists(backup) &&
        Files::LastWriteTimeUtc(save) < Files::LastWriteTimeUtc(backup) && !SameBytes(save, backup)) {
        // The game writes the backup before the save, so a newer backup that
        // differs from the save comes from outside (a copy that lost its
        // times, a restore, a sync tool); a newer one with the same bytes is
        // only our own save cut short between the two writes, and the save
        // file stands. A foreign backup replaces the save file only if it can
        // be read, and the save file it replaces is kept, never deleted.
        std::string backupError = ReadError(backup);
        if (backupError.empty()) {
            Files::Move(save, temp, true);
            Files::Move(backup, save);
            auto kept = Files::AsideName(save, "replaced");
            Files::Move(temp, kept);
            engine::Log::Warning("Backup " + backup.string() + " is newer than the save file " + save.string() +
                                     " and replaces it; the replaced save file is kept as " + kept.string(),
                                 this);
        } else {
            auto aside = Files::MoveAside(backup);
            engine::Log::Error("Backup " + backup.string() + " is newer than the save file but cannot be read (" +
                                   backupError + "); the save file is kept and the backup is kept as " +
                                   aside.string(),
                               this);
        }
    }

    std::string saveError;
    try {
        return ReadSaveMap(save);
    } catch (const std::exception& e) {
        saveError = e.what();
    }

    // The save file cannot be used (damaged, or a folder, a device, a broken
    // link in its place): the backup stands in when it reads.
    std::optional<StringMap> restored;
    std::string backupError;
    const bool hasBackup = Files::Present(backup);
    if (hasBackup) {
        try {
            restored = ReadSaveMap(backup);
        } catch (const std::exception& e) {
            backupError = e.what();
        }
    }
    if (restored) {
        auto aside = Files::MoveAside(save);
        CopyAtomically(backup, save);
        engine::Log::Error("Save file " + save.string() + " cannot be read (" + saveError +
                               "); restored from the backup " + backup.string() +
                               ", the unreadable file is kept as " + aside.string(),
                           this);
        return std::move(*restored);
    }
    if (hasBackup) {
        auto saveAside = Files::MoveAside(save);
        auto backupAside = Files::MoveAside(backup);
        engine::Log::Error("Save file " + save.string() + " cannot be read (" + saveError + ") nor its backup (" +
                               backupError + "); both are kept, as " + saveAside.string() + " and " +
                               backupAside.string() + ", and the game starts from an empty save",
                           this);
        return StringMap();
    }
    auto aside = Files::MoveAside(save);
    engine::Log::Error("Save file " + save.string() + " cannot be read (" + saveError +
                           ") and there is no backup; it is kept as " + aside.string() +
                           " and the game starts from an empty save",
                       this);
    return StringMap();
}

void SavingLoadingManager::SaveFile(const StringMap& state) {
    // Serialise first: a value that does not fit leaves both files untouched.
    std::vector<uint8_t> bytes = engine::nrbf::NrbfWriter::Write(state.ToValue());
    const auto save = SavePath();
    const auto backup = BackupPath();
    if (Files::Exists(save)) {
        // The backup about to be replaced may be the only copy of something:
        // one that does not read (damaged, or not a file at all) is kept aside
        // rather than overwritten.
        if (Files::Present(backup)) {
            if (std::string error = ReadError(backup); !error.empty()) {
                auto aside = Files::MoveAside(backup);
                engine::Log::Error("Backup " + backup.string() + " cannot be read (" + error +
                                       "); it is kept as " + aside.string() + " and a new backup is written",
                                   this);
            }
        }
        // A backup that cannot be written costs the backup, not the save.
        try {
            CopyAtomically(save, backup);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The backup was not written: ") + e.what() + "; the save goes ahead", this);
        }
    }
    Files::WriteAtomically(save, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::pair<std::string, engine::nrbf::Value>> SavingLoadingManager::CaptureLive() {
    std::vector<std::pair<std::string, engine::nrbf::Value>> live;
    for (auto* entity : world().FindObjectsOfType<SaveableEntity>(true))
        live.emplace_back(entity->Id(), entity->CaptureValue());
    return live;
}

void SavingLoadingManager::RestoreState(const StringMap& state) {
    for (auto* entity : world().FindObjectsOfType<SaveableEntity>(true)) {
        const auto* record = state.Find(entity->Id());
        if (!record) continue;
        try {
            entity->RestoreState(*record);
        } catch (const std::exception& e) {
            engine::Log::Error("Restoring " + entity->gameObject().Path() + " (" + entity->Id() + ") failed: " + e.what(),
                               entity);
        }
    }
}

}  // namespace game
