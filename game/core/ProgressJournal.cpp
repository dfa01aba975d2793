#include "game/core/ProgressJournal.h"

#include <span>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JournalFile.h"
#include "engine/platform/Preferences.h"
#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfJson.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace game {
namespace {

using engine::nrbf::StringMap;
using engine::nrbf::Value;
using PrefValue = engine::PreferenceStore::Value;

// The journal that keeps the cash now; the preference store's save guard
// commits it.
ProgressJournal* current = nullptr;
int holds = 0;
bool saveWanted = false;

// Every preference flush: none in the middle of a change of money, and a
// record of the same changes first.
bool BeforePreferenceSave() {
    if (holds > 0) {
        saveWanted = true;
        return false;
    }
    if (ProgressJournal::Active()) current->Commit();
    return true;
}

Value ToValue(const std::optional<PrefValue>& v) {
    if (!v) return Value(nullptr);
    if (auto* i = std::get_if<int32_t>(&*v)) return Value(*i);
    if (auto* f = std::get_if<float>(&*v)) return Value(*f);
    return Value(std::get<std::string>(*v));
}

std::optional<PrefValue> FromValue(const std::string& key, const Value& v) {
    switch (v.Kind()) {
        case engine::nrbf::ValueKind::Null: return std::nullopt;
        case engine::nrbf::ValueKind::Int32: return PrefValue(v.Get<int32_t>());
        case engine::nrbf::ValueKind::Single: return PrefValue(v.Get<float>());
        case engine::nrbf::ValueKind::String: return PrefValue(v.AsString());
        default:
            throw engine::nrbf::NrbfError("preference \"" + key + "\" in the journal is a " +
                                          std::string(engine::nrbf::ValueKindName(v.Kind())));
    }
}

// Two states of the same values: a record read back from the file and the
// same record freshly captured differ in the member types the stream
// declares (how the reader saw them), not in their types, names and values.
bool SameState(const Value& a, const Value& b) {
    if (a.Equals(b)) return true;
    return engine::nrbf::NrbfJson::FromValue(a) == engine::nrbf::NrbfJson::FromValue(b);
}

bool SamePref(const std::optional<PrefValue>& a, const std::optional<PrefValue>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b;
}

}  // namespace

std::filesystem::path ProgressJournal::Path() { return engine::DataFolder::File(FileName); }

bool ProgressJournal::Active() { return current && current->on_ && !current->failed_; }

std::string ProgressJournal::Encode(const Record& record) {
    StringMap prefs;
    for (const auto& [key, value] : record.prefs) prefs.Set(key, ToValue(value));
    StringMap root;
    root.Set("prefsCleared", Value(record.prefsCleared));
    root.Set("prefs", prefs.ToValue());
    root.Set("entities", record.entities.ToValue());
    std::vector<uint8_t> bytes = engine::nrbf::NrbfWriter::Write(root.ToValue());
    return std::string(bytes.begin(), bytes.end());
}

ProgressJournal::Record ProgressJournal::Decode(const std::string& bytes) {
    auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    StringMap root = StringMap::FromValue(engine::nrbf::NrbfReader::Read(data));
    Record r;
    r.prefsCleared = root.At("prefsCleared").Get<bool>();
    const StringMap prefs = StringMap::FromValue(root.At("prefs"));
    for (const auto& [key, value] : prefs.Entries()) r.prefs.emplace_back(key, FromValue(key, value));
    r.entities = StringMap::FromValue(root.At("entities"));
    return r;
}

std::optional<ProgressJournal::Record> ProgressJournal::ReadLast(const std::filesystem::path& file) {
    std::optional<std::string> bytes = engine::JournalFile::ReadLast(file);
    if (!bytes) return std::nullopt;
    return Decode(*bytes);
}

ProgressJournal::ProgressJournal(std::function<Entities()> capture)
    : capture_(std::move(capture)), file_(std::make_unique<engine::JournalFile>(Path())) {
    current = this;
    engine::PreferenceStore::SetSaveGuard(BeforePreferenceSave);
}

ProgressJournal::Hold::Hold() { ++holds; }

ProgressJournal::Hold::~Hold() {
    if (--holds > 0 || !saveWanted) return;
    saveWanted = false;
    engine::Preferences::Save();
}

ProgressJournal::~ProgressJournal() { Stop(); }

void ProgressJournal::Stop() {
    on_ = false;
    if (current != this) return;
    current = nullptr;
}

bool ProgressJournal::Recover(StringMap& save) {
    std::optional<Record> record = ReadLast(Path());
    if (!record) return false;
    auto store = engine::Preferences::Store();
    if (record->prefsCleared) store->DeleteAll();
    for (const auto& [key, value] : record->prefs) {
        if (!value) store->DeleteKey(key);
        else if (auto* i = std::get_if<int32_t>(&*value)) store->SetInt(key, *i);
        else if (auto* f = std::get_if<float>(&*value)) store->SetFloat(key, *f);
        else store->SetString(key, std::get<std::string>(*value));
    }
    for (const auto& [id, state] : record->entities.Entries()) save.Set(id, state);
    engine::Log::Info("Progress since the last save was taken back from " + Path().string() + " (" +
                      std::to_string(record->entities.Size()) + " saved objects, " +
                      std::to_string(record->prefs.size()) + " preferences)");
    return true;
}

void ProgressJournal::Saved(const StringMap& save, bool preferencesWritten) {
    base_ = save;
    // Emptied even after a failed append: its records are older than the save
    // just written, and a next start would fold them back over it.
    if (preferencesWritten) {
        try {
            file_->Clear();
            last_.reset();
        } catch (const std::exception& e) {
            // The records stay; each one still holds a whole state.
            engine::Log::Error(std::string("The progress journal was not emptied: ") + e.what());
        }
    }
    if (current == this && !failed_) on_ = true;
}

ProgressJournal::Record ProgressJournal::Candidate(const Entities& live) const {
    Record r;
    engine::PreferenceStore::Changes pending = engine::Preferences::Store()->PendingChanges();
    r.prefsCleared = pending.clearAll;
    for (auto& [key, value] : pending.keys) r.prefs.emplace_back(key, value);
    for (const auto& [id, state] : live) {
        const Value* saved = base_.Find(id);
        if (saved && SameState(*saved, state)) continue;
        r.entities.Set(id, state);
    }
    return r;
}

bool ProgressJournal::SameAsLast(const Record& r) const {
    if (!last_) return !r.prefsCleared && r.prefs.empty() && r.entities.Empty();
    if (r.prefsCleared && !last_->prefsCleared) return false;
    // Preference changes the last record already holds need no new one: the
    // flush that follows writes the same values.
    for (const auto& [key, value] : r.prefs) {
        bool found = false;
        for (const auto& [lastKey, lastValue] : last_->prefs)
            if (lastKey == key) {
                found = SamePref(value, lastValue);
                break;
            }
        if (!found) return false;
    }
    if (r.entities.Size() != last_->entities.Size()) return false;
    for (const auto& [id, state] : r.entities.Entries()) {
        const Value* was = last_->entities.Find(id);
        if (!was || !was->Equals(state)) return false;
    }
    return true;
}

bool ProgressJournal::Commit() { return Commit(capture_ ? capture_() : Entities{}); }

bool ProgressJournal::Commit(const Entities& live) {
    if (!on_ || failed_) return false;
    Record r = Candidate(live);
    if (SameAsLast(r)) return false;
    try {
        file_->Append(Encode(r));
    } catch (const std::exception& e) {
        // Without the journal the cash goes back to being flushed on every
        // change, as durable as it was without one.
        failed_ = true;
        engine::Log::Error(std::string("The progress journal cannot be written (") + e.what() +
                           "); the cash is flushed on every change from now on");
        return false;
    }
    last_ = std::move(r);
    ++records_;
    return true;
}

void ProgressJournal::Tick(double now) {
    if (holds > 0 || now - lastCommit_ < CommitInterval) return;
    lastCommit_ = now;
    Commit();
}

}  // namespace game
