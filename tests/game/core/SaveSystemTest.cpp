#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <span>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/UniqueID.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;
using engine::nrbf::StringMap;
using fixture::Enclosure;
using fixture::TilePurchase;
namespace fs = std::filesystem;

namespace {

// The identifiers are fixed so that a record written in one world finds its entity in the next.
// kOtherLevelId belongs to no entity of MakeEntities and serves as one from another level or
// without a record.
constexpr const char* kSpotId = "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0";
constexpr const char* kPenId = "a1b2c3d4-e5f6-4789-9abc-def012345678";
constexpr const char* kOtherLevelId = "5e4d3c2b-1a09-4876-b543-210fedcba987";

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string and no error.
std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
// The stream closes when the function returns, so the bytes are on disk before a caller sets the
// file's time. A later flush would change that time again.
void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
StringMap ReadSaveMap(const fs::path& p) {
    std::string bytes = ReadBytes(p);
    return StringMap::FromValue(
        engine::nrbf::NrbfReader::Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
}
std::string SerializeMap(const StringMap& map) {
    auto bytes = engine::nrbf::NrbfWriter::Write(map.ToValue());
    return std::string(bytes.begin(), bytes.end());
}
// A save is a map from identifier to entity state, and each state is a map from component class
// name to record, so two lookups lead to the tile.
TilePurchase::SaveData TileRecord(const StringMap& save, const std::string& id) {
    return engine::nrbf::FromRecord<TilePurchase::SaveData>(StringMap::FromValue(save.At(id)).At("TilePurchase"));
}
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    // The order of a directory listing is unspecified, so the names are sorted before they are
    // compared with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}
size_t CountAside(const fs::path& dir, const std::string& stem, const std::string& label = "corrupt") {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(stem + "." + label + "-", 0) == 0) ++n;
    return n;
}

// The component pointers refer to the world's current objects. After a world is replaced they
// dangle until MakeEntities sets them again.
class SaveSystemTest : public fixture::CoreTest {
protected:
    // A spot (tile record) and a pen (tile and enclosure records) with fixed identifiers.
    void MakeEntities() {
        auto* spotObject = engine::GameObject::Create("Spot");
        auto* spotEntity = spotObject->AddComponent<SaveableEntity>();
        spotEntity->_id.Value = kSpotId;
        spot = spotObject->AddComponent<TilePurchase>();
        spot->data = {false, 500};

        auto* penObject = engine::GameObject::Create("Pen");
        penObject->AddComponent<SaveableEntity>()->_id.Value = kPenId;
        penTile = penObject->AddComponent<TilePurchase>();
        // The tile is added before the enclosure, and this order carries over to the records in
        // the save and to the restore. Tests on the entry order and on a failing first record
        // depend on it.
        pen = penObject->AddComponent<Enclosure>();
        penTile->data = {false, 2000};
        pen->data = {0, 0, 1};
    }
    SavingLoadingManager* MakeManager() {
        // Adding the component already loads and restores, without a Step. Entities created after
        // this call are not reached by that restore.
        return engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
    }
    fs::path Save() const { return dir / "save.txt"; }
    fs::path Backup() const { return dir / "save.bak"; }

    TilePurchase* spot = nullptr;
    TilePurchase* penTile = nullptr;
    Enclosure* pen = nullptr;
};

TEST_F(SaveSystemTest, PathsAreInTheDataFolder) {
    EXPECT_EQ(SavingLoadingManager::SavePath(), dir / "save.txt");
    EXPECT_EQ(SavingLoadingManager::BackupPath(), dir / "save.bak");
    EXPECT_EQ(SavingLoadingManager::TempPath(), dir / "save.temp");
}

TEST_F(SaveSystemTest, FirstSaveWritesNoBackupAndTheSecondKeepsTheFirstAsBackup) {
    MakeEntities();
    auto* saves = MakeManager();
    // Starting without files gives an empty map and writes nothing; the first file appears with
    // the first save.
    EXPECT_EQ(saves->stateFile.Size(), 0u);
    EXPECT_FALSE(fs::exists(Save()));

    spot->data = {true, 0};
    saves->Save();
    EXPECT_TRUE(fs::exists(Save()));
    EXPECT_FALSE(fs::exists(Backup()));
    // The exact bytes are kept because the second save must leave this very file as save.bak, not
    // a newly written equivalent.
    std::string first = ReadBytes(Save());

    pen->data = {35, 4, 2};
    saves->Save();
    EXPECT_EQ(ReadBytes(Backup()), first);
    StringMap written = ReadSaveMap(Save());
    ASSERT_EQ(written.Size(), 2u);
    EXPECT_TRUE(TileRecord(written, kSpotId).isPurchased);
    auto penState = StringMap::FromValue(written.At(kPenId));
    ASSERT_EQ(penState.Size(), 2u);
    EXPECT_EQ(penState.Entries()[0].first, "TilePurchase");
    EXPECT_EQ(penState.Entries()[1].first, "Enclosure");
    EXPECT_EQ(engine::nrbf::FromRecord<Enclosure::SaveData>(penState.At("Enclosure")).coinAmount, 35);
    // The whole folder is compared, so a temporary file left behind by either save would show up
    // here.
    EXPECT_EQ(FilesIn(dir), (std::vector<fs::path>{"save.bak", "save.txt"}));
}

TEST_F(SaveSystemTest, ManagerRestoresEveryLoadedEntityActiveOrNotWhenCreated) {
    MakeEntities();
    spot->data = {true, 0};
    pen->data = {9, 3, 2};
    MakeManager()->Save();
    world.reset();
    world = std::make_unique<engine::World>();

    MakeEntities();
    // The restore has to reach inactive objects too. Otherwise a spot hidden at start would keep
    // its authored state, and the next save would write that over the player's progress.
    spot->gameObject().SetActive(false);
    auto* lonely = engine::GameObject::Create("Lonely");
    lonely->AddComponent<SaveableEntity>()->_id.Value = kOtherLevelId;
    auto* lonelyTile = lonely->AddComponent<TilePurchase>();
    lonelyTile->data = {false, 42};

    auto* saves = MakeManager();
    EXPECT_EQ(SavingLoadingManager::Instance(), saves);
    // Two records come from the file. The lonely entity has none, and the load does not add one
    // for it.
    EXPECT_EQ(saves->stateFile.Size(), 2u);
    EXPECT_TRUE(spot->data.isPurchased);
    EXPECT_EQ(pen->data.catchedDinosaurCount, 3);
    EXPECT_EQ(penTile->data.currentCost, 2000);
    // No record: authored state kept, nothing called.
    EXPECT_EQ(lonelyTile->restores, 0);
    EXPECT_EQ(lonelyTile->data.currentCost, 42);
}

TEST_F(SaveSystemTest, FullSaveKeepsRecordsOfEntitiesThatAreNotLoaded) {
    // The file is built by hand with one record under an identifier that no loaded entity has, as
    // another level would leave it.
    StringMap onDisk;
    StringMap otherLevel;
    otherLevel.Set("TilePurchase", engine::nrbf::ToRecord(TilePurchase::SaveData{true, 7}));
    onDisk.Set(kOtherLevelId, otherLevel.ToValue());
    WriteBytes(Save(), SerializeMap(onDisk));

    MakeEntities();
    auto* saves = MakeManager();
    // Records put in memory but not on disk do not leak into the file: a full
    // save merges the live entities into the file's content only.
    saves->stateFile.Set("memory-only", StringMap().ToValue());
    saves->Save();
    StringMap written = ReadSaveMap(Save());
    // Two live entities and the one kept from the file make 3. The record put in memory alone
    // would have made it 4.
    EXPECT_EQ(written.Size(), 3u);
    EXPECT_EQ(TileRecord(written, kOtherLevelId).currentCost, 7);
    EXPECT_FALSE(written.Contains("memory-only"));
}

TEST_F(SaveSystemTest, MemoryMapCarriesALevelLeftAndEnteredAgain) {
    MakeEntities();
    auto* saves = MakeManager();
    spot->data = {true, 0};
    auto* entity = spot->GetComponent<SaveableEntity>();
    // Copies this entity's records into the manager's map, which is how a level's state survives
    // its objects being destroyed without a write to disk.
    saves->CaptureStateObject(*entity);
    EXPECT_FALSE(fs::exists(Save())) << "a capture touches memory only";

    // The level's copy is destroyed and created again.
    auto* copy = engine::GameObject::Create("Spot (copy)");
    copy->AddComponent<SaveableEntity>()->_id.Value = kSpotId;
    auto* copiedTile = copy->AddComponent<TilePurchase>();
    // The record is found by identifier, so it reaches the new object even though the old one
    // still exists with the same identifier.
    saves->RestoreStateObject(*copy->GetComponent<SaveableEntity>());
    EXPECT_TRUE(copiedTile->data.isPurchased);

    auto* unknown = engine::GameObject::Create("Unknown");
    // A fresh random identifier has no record, so the restore must leave the component alone
    // instead of handing it an empty one.
    unknown->AddComponent<SaveableEntity>()->_id.Value = UniqueID::NewRandom().Value;
    auto* unknownTile = unknown->AddComponent<TilePurchase>();
    saves->RestoreStateObject(*unknown->GetComponent<SaveableEntity>());
    EXPECT_EQ(unknownTile->restores, 0);
}

TEST_F(SaveSystemTest, TwoComponentsOfOneClassKeepTheLaterRecord) {
    auto* o = engine::GameObject::Create("Twice");
    auto* entity = o->AddComponent<SaveableEntity>();
    entity->_id.Value = kSpotId;
    // Records are keyed by class name, so the second tile's record replaces the first: one entry
    // remains, with cost 2.
    o->AddComponent<TilePurchase>()->data = {false, 1};
    o->AddComponent<TilePurchase>()->data = {true, 2};
    StringMap state = entity->CaptureState();
    ASSERT_EQ(state.Size(), 1u);
    EXPECT_EQ(engine::nrbf::FromRecord<TilePurchase::SaveData>(state.At("TilePurchase")).currentCost, 2);
}

// A pen's state as the file holds it: pairs in order, a key repeated if asked.
engine::nrbf::Value PenState(const std::vector<std::pair<std::string, engine::nrbf::Value>>& pairs) {
    StringMap map;
    for (size_t i = 0; i < pairs.size(); ++i) map.Set("k" + std::to_string(i), pairs[i].second);
    auto object = map.ToObject();
    // The map's entries renamed to the wanted keys (a plain map cannot hold a key twice).
    const auto& entries = object->members.back().value.AsArray()->elements;
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto pair = entries[i].AsClass();
        for (auto& m : pair->members)
            if (m.name == "key") m.value = engine::nrbf::Value(pairs[i].first);
    }
    return engine::nrbf::Value(object);
}

TEST_F(SaveSystemTest, ABadRecordCostsOnlyItsComponentAndIsWrittenBackUntilTheComponentChanges) {
    using engine::nrbf::ToRecord;
    using engine::nrbf::Value;
    const Value tile = ToRecord(TilePurchase::SaveData{true, 0});
    const Value otherTile = ToRecord(TilePurchase::SaveData{false, 700});
    const Value wrongKind = ToRecord(Enclosure::SaveData{1, 2, 3});  // an enclosure record as the tile's
    const Value enclosure = ToRecord(Enclosure::SaveData{37, 5, 1});
    struct Case {
        const char* name;
        Value penState;
        bool tileRestored, enclosureRestored;
        const char* error;  // in the one error line; empty: none
        Value tileKept;     // what the next save writes for the tile while it is unchanged (null: its own)
    };
    const Case cases[] = {
        {"wrong kind first", PenState({{"TilePurchase", wrongKind}, {"Enclosure", enclosure}}), false, true,
         "\"TilePurchase\" record cannot be used", wrongKind},
        {"wrong kind last", PenState({{"Enclosure", enclosure}, {"TilePurchase", wrongKind}}), false, true,
         "\"TilePurchase\" record cannot be used", wrongKind},
        {"null record", PenState({{"TilePurchase", Value()}, {"Enclosure", enclosure}}), false, true,
         "\"TilePurchase\" record cannot be used", Value()},
        {"key twice, different", PenState({{"TilePurchase", tile}, {"Enclosure", enclosure}, {"TilePurchase", otherTile}}),
         false, true, "appears 2 times with different values", tile},
        {"key twice, same", PenState({{"TilePurchase", tile}, {"TilePurchase", tile}, {"Enclosure", enclosure}}), true,
         true, "", Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<engine::World>();
        fs::remove(Save());
        fs::remove(Backup());
        StringMap onDisk;
        onDisk.Set(kPenId, c.penState);
        WriteBytes(Save(), SerializeMap(onDisk));

        MakeEntities();
        engine::LogCapture log;
        auto* saves = MakeManager();
        EXPECT_EQ(penTile->restores, c.tileRestored ? 1 : 0);
        EXPECT_EQ(pen->restores, c.enclosureRestored ? 1 : 0) << "a bad record beside it costs the enclosure nothing";
        if (c.enclosureRestored) {
            EXPECT_EQ(pen->data.coinAmount, 37);
        }
        if (!c.tileRestored) {
            EXPECT_EQ(penTile->data.currentCost, 2000) << "the tile keeps its state";
        }
        auto errors = log.Texts(engine::LogLevel::Error);
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("Pen (" + std::string(kPenId) + ")"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty());
        }

        // Saved untouched: the refused record goes back as the file held it.
        saves->Save();
        auto penOnDisk = StringMap::FromValue(ReadSaveMap(Save()).At(kPenId));
        ASSERT_TRUE(penOnDisk.Contains("TilePurchase"));
        if (!c.tileRestored) {
            EXPECT_TRUE(penOnDisk.At("TilePurchase").Equals(c.tileKept));
        }
        EXPECT_TRUE(penOnDisk.At("Enclosure").Equals(ToRecord(pen->data)));
        // Once the tile's own state changes, that is what is saved, and from
        // then on (even back at its old state) the refused record is gone.
        penTile->data = {false, 1500};
        saves->Save();
        penTile->data = {false, 2000};
        saves->Save();
        penOnDisk = StringMap::FromValue(ReadSaveMap(Save()).At(kPenId));
        EXPECT_TRUE(penOnDisk.At("TilePurchase").Equals(ToRecord(TilePurchase::SaveData{false, 2000})));
    }
}

TEST_F(SaveSystemTest, AnEntityStateThatIsNoMapIsWrittenBackUntilTheObjectChanges) {
    StringMap onDisk;
    onDisk.Set(kPenId, engine::nrbf::Value(int32_t{42}));
    onDisk.Set(kSpotId, [] {
        StringMap good;
        good.Set("TilePurchase", engine::nrbf::ToRecord(TilePurchase::SaveData{true, 0}));
        return good.ToValue();
    }());
    WriteBytes(Save(), SerializeMap(onDisk));
    MakeEntities();
    engine::LogCapture log;
    auto* saves = MakeManager();
    EXPECT_TRUE(spot->data.isPurchased) << "the other entity restores";
    EXPECT_EQ(pen->restores + penTile->restores, 0);
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("is not a map of component records"), std::string::npos) << errors[0];
    saves->Save();
    EXPECT_TRUE(ReadSaveMap(Save()).At(kPenId).Equals(engine::nrbf::Value(int32_t{42})));
    pen->data = {3, 1, 0};
    saves->Save();
    EXPECT_EQ(engine::nrbf::FromRecord<Enclosure::SaveData>(StringMap::FromValue(ReadSaveMap(Save()).At(kPenId)).At("Enclosure"))
                  .coinAmount,
              3);
}

TEST_F(SaveSystemTest, NewerBackupAtStartReplacesTheSaveFileWhichIsKept) {
    MakeEntities();
    spot->data = {false, 100};
    auto* saves = MakeManager();
    saves->Save();
    spot->data = {false, 50};
    saves->Save();  // save.bak: cost 100, save.txt: cost 50
    // The backup is made the newer file, as after a copy that lost its times.
    fs::last_write_time(Backup(), fs::last_write_time(Save()) + std::chrono::seconds(5));
    std::string backupBytes = ReadBytes(Backup());
    std::string saveBytes = ReadBytes(Save());
    // Both files are read before this point because start-up moves them. The old pointers are
    // invalid from here until they are assigned again.
    world.reset();
    world = std::make_unique<engine::World>();

    MakeEntities();
    engine::LogCapture log;
    saves = MakeManager();
    // The backup's cost of 100 wins over the newer-looking state of 50. The backup has been moved
    // into place rather than copied, so save.bak no longer exists.
    EXPECT_EQ(spot->data.currentCost, 100);
    EXPECT_EQ(ReadBytes(Save()), backupBytes);
    EXPECT_FALSE(fs::exists(Backup()));
    ASSERT_EQ(CountAside(dir, "save.txt", "replaced"), 1u) << "the replaced save is kept, never deleted";
    for (auto& e : fs::directory_iterator(dir)) {
        // The kept name ends in a time stamp that the test cannot know, so the file is found by
        // its prefix.
        if (e.path().filename().string().rfind("save.txt.replaced-", 0) == 0) {
            EXPECT_EQ(ReadBytes(e.path()), saveBytes);
        }
    }
    auto warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(Backup().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(Save().string()), std::string::npos) << warnings[0];
}

// The files of the data folder as the player would find them, each name kept
// aside shortened to its label ("save.txt.corrupt-20260101T120000Z" reads
// "save.txt.corrupt").
std::vector<std::string> Listing(const fs::path& dir) {
    // Removes the time stamp at the end of a name, along with an optional dash and number after
    // it, so a name made distinct by such a number still shortens to the same label.
    static const std::regex stamp("-[0-9]{8}T[0-9]{6}Z(-[0-9]+)?$");
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(std::regex_replace(e.path().filename().string(), stamp, ""));
    std::sort(out.begin(), out.end());
    return out;
}

// Start-up and the first save on every shape of save.txt / save.bak that a
// damaged folder, an outside copy or a stray folder can leave: nothing is
// deleted, a good copy is always used, and the save goes through.
TEST_F(SaveSystemTest, DamagedOrOddSaveFilesAtStartAndFirstSave) {
    // Builds a complete save holding just the spot at a given cost. The cost then works as a mark
    // of origin: 50 is the older content, 100 the newer, and 500 means that neither was restored.
    auto map = [](int cost) {
        StringMap m, entity;
        entity.Set("TilePurchase", engine::nrbf::ToRecord(TilePurchase::SaveData{false, cost}));
        m.Set(kSpotId, entity.ToValue());
        return SerializeMap(m);
    };
    const std::string older = map(50), newer = map(100), garbage = "not a save";
    // arrange puts the files in place; the two lists are the folder after start-up and after the
    // first save, shortened by Listing. keptBytes points at strings local to this test, so the
    // cases cannot outlive it.
    struct Case {
        const char* name;
        std::function<void(const fs::path& save, const fs::path& backup)> arrange;
        int restoredCost;  // 500: nothing restored (the authored cost)
        std::vector<std::string> afterStart, afterSave;
        const char* logged;  // a warning or error naming the file, with this text
        const char* keptName = nullptr;  // a file kept aside and what it must hold
        const std::string* keptBytes = nullptr;
    };
    // Moves a file's time into the past, as two files written one after the other may get the same
    // time and leave their order undecided.
    auto ago = [](const fs::path& p, int seconds) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    };
    // In the first case the newer backup becomes save.txt and the old save is kept as "replaced";
    // the first save then copies the promoted file to a new save.bak. An older bad backup is left
    // alone at start, since the good save is used, and moves aside only when the first save needs
    // its place. With nothing but a folder named save.bak there is no earlier save to copy, so
    // that first save leaves no backup.
    const Case cases[] = {
        {"newer readable backup",
         [&](auto& save, auto& backup) { WriteBytes(save, older); ago(save, 60); WriteBytes(backup, newer); },
         100, {"save.txt", "save.txt.replaced"}, {"save.bak", "save.txt", "save.txt.replaced"},
         "replaces it", "save.txt.replaced", &older},
        {"older backup that cannot be read",
         [&](auto& save, auto& backup) { WriteBytes(backup, garbage); ago(backup, 60); WriteBytes(save, older); },
         50, {"save.bak", "save.txt"}, {"save.bak", "save.bak.corrupt", "save.txt"},
         "cannot be read", "save.bak.corrupt", &garbage},
        {"a folder named save.txt",
         [&](auto& save, auto& backup) { fs::create_directory(save); WriteBytes(backup, newer); },
         100, {"save.bak", "save.txt", "save.txt.corrupt"}, {"save.bak", "save.txt", "save.txt.corrupt"},
         "is a directory"},
        {"a folder named save.bak",
         [&](auto& save, auto& backup) { fs::create_directory(backup); ago(backup, 60); WriteBytes(save, older); },
         50, {"save.bak", "save.txt"}, {"save.bak", "save.bak.corrupt", "save.txt"}, "is a directory"},
        {"a newer folder named save.bak",
         [&](auto& save, auto& backup) { WriteBytes(save, older); ago(save, 60); fs::create_directory(backup); },
         50, {"save.bak", "save.txt"}, {"save.bak", "save.bak.corrupt", "save.txt"}, "is a directory"},
        {"only a folder named save.bak",
         [&](auto&, auto& backup) { fs::create_directory(backup); },
         500, {"save.bak.corrupt"}, {"save.bak.corrupt", "save.txt"}, "a directory"},
        {"save.txt a link that leads nowhere",
         [&](auto& save, auto& backup) { fs::create_symlink("nowhere", save); WriteBytes(backup, newer); },
         100, {"save.bak", "save.txt", "save.txt.corrupt"}, {"save.bak", "save.txt", "save.txt.corrupt"},
         "a link that leads nowhere"},
        {"save.txt a link to an endless device",
         [&](auto& save, auto& backup) { fs::create_symlink("/dev/zero", save); WriteBytes(backup, newer); },
         100, {"save.bak", "save.txt", "save.txt.corrupt"}, {"save.bak", "save.txt", "save.txt.corrupt"},
         "a character device"},
        {"a backup that cannot be written",
         [&](auto& save, auto& backup) {
             // The save is the newer file and is used as it is. The folder blocks only the writing
             // of the backup, and the new state must still reach save.txt.
             WriteBytes(backup, older);
             ago(backup, 60);
             WriteBytes(save, newer);
             fs::create_directory(backup.string() + ".tmp");  // where the backup is written first
         },
         100, {"save.bak", "save.bak.tmp", "save.txt"}, {"save.bak", "save.bak.tmp", "save.txt"},
         "backup was not written"},
        {"a save cut short while the backup took its place",
         [&](auto&, auto& backup) {
             // save.txt is missing here: its content sits under the temporary name and the backup
             // has not been moved yet. Start-up finishes the exchange, so the backup becomes
             // save.txt and the temporary file is kept as "replaced".
             WriteBytes(SavingLoadingManager::TempPath(), older);
             WriteBytes(backup, newer);
         },
         100, {"save.txt", "save.txt.replaced"}, {"save.bak", "save.txt", "save.txt.replaced"},
         "replaced file is kept", "save.txt.replaced", &older},
        {"a save cut short with no backup left",
         [&](auto&, auto&) { WriteBytes(SavingLoadingManager::TempPath(), older); },
         50, {"save.txt"}, {"save.bak", "save.txt"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. remove_all deletes a symbolic link itself and does
        // not follow it, which matters for the cases that link to a device.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        c.arrange(Save(), Backup());
        world.reset();
        world = std::make_unique<engine::World>();
        MakeEntities();
        // The capture stays open through start-up and the first save, because some cases log at
        // start and others only when the save needs the backup's place.
        engine::LogCapture log;
        auto* saves = MakeManager();
        EXPECT_EQ(spot->data.currentCost, c.restoredCost);
        EXPECT_EQ(Listing(dir), c.afterStart);
        for (auto& e : fs::directory_iterator(dir)) {
            // keptName is read only when keptBytes is set, so cases without a kept file may leave
            // both null.
            if (c.keptBytes && e.path().filename().string().rfind(std::string(c.keptName) + "-", 0) == 0) {
                EXPECT_EQ(ReadBytes(e.path()), *c.keptBytes);
            }
        }

        // 7 differs from 50, 100 and 500, so finding it in the file means that this save wrote it.
        spot->data.currentCost = 7;
        EXPECT_TRUE(saves->SaveLogged());
        EXPECT_EQ(Listing(dir), c.afterSave);
        EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 7) << "the save went through";

        if (c.logged) {
            bool found = false;
            for (auto& line : log.Lines())
                found |= line.level != engine::LogLevel::Info && line.text.find(c.logged) != std::string::npos &&
                         line.text.find(dir.string()) != std::string::npos;
            EXPECT_TRUE(found) << "no warning or error with \"" << c.logged << "\" naming the file";
        } else {
            // A case without an expected text is a normal recovery: a lone temporary file becomes
            // the save again without any error.
            EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
        }
    }
}

TEST_F(SaveSystemTest, ANewerBackupThatCannotBeReadDoesNotReplaceAGoodSave) {
    MakeEntities();
    spot->data = {true, 7};
    auto* saves = MakeManager();
    saves->Save();
    std::string good = ReadBytes(Save());
    WriteBytes(Backup(), "broken backup");
    // Being newer makes the backup the first choice, so the test reaches the point where the
    // choice is tried, cannot be read and is dropped in favour of the save.
    fs::last_write_time(Backup(), fs::last_write_time(Save()) + std::chrono::seconds(5));
    world.reset();
    world = std::make_unique<engine::World>();

    MakeEntities();
    engine::LogCapture log;
    saves = MakeManager();
    EXPECT_TRUE(spot->data.isPurchased);
    EXPECT_EQ(spot->data.currentCost, 7);
    EXPECT_EQ(ReadBytes(Save()), good) << "the good save stays where it was";
    // Counts names beginning with "save.bak.corrupt-", so the broken bytes remain available under
    // a new name.
    EXPECT_EQ(CountAside(dir, "save.bak"), 1u) << "the broken backup is kept aside, not deleted";
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Backup().string()), std::string::npos);
}

TEST_F(SaveSystemTest, ASaveCutShortAfterTheBackupWasWrittenLeavesTheSaveFileStanding) {
    MakeEntities();
    spot->data = {true, 11};
    auto* saves = MakeManager();
    saves->Save();
    std::string good = ReadBytes(Save());
    // Killed between the two writes: the backup is a fresh copy of the save
    // file, newer than it.
    fs::copy_file(Save(), Backup(), fs::copy_options::overwrite_existing);
    // By time alone this backup would replace the save. Its bytes are the same, though, so there
    // is nothing to promote, and start-up must stay silent instead of warning about a replaced
    // file.
    fs::last_write_time(Backup(), fs::last_write_time(Save()) + std::chrono::seconds(1));
    world.reset();
    world = std::make_unique<engine::World>();

    MakeEntities();
    engine::LogCapture log;
    saves = MakeManager();
    EXPECT_EQ(spot->data.currentCost, 11);
    EXPECT_EQ(ReadBytes(Save()), good);
    EXPECT_EQ(CountAside(dir, "save.txt", "replaced"), 0u) << "nothing is kept aside as replaced";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << ::testing::PrintToString(log.Texts(engine::LogLevel::Warning));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(SaveSystemTest, PromotionCutShortBeforeTheBackupWasRenamedIsFinished) {
    MakeEntities();
    spot->data = {true, 9};
    auto* saves = MakeManager();
    saves->Save();
    // The second save is needed to create save.bak; after the first there is no backup to promote.
    saves->Save();
    // Renaming by hand leaves the folder as it is in the middle of a promotion: the save is
    // already out of the way, and the backup has not yet taken its name.
    fs::rename(Save(), SavingLoadingManager::TempPath());
    saves->Load();
    EXPECT_TRUE(fs::exists(Save()));
    EXPECT_FALSE(fs::exists(Backup()));
    // Both entities' records were read, so Load not only moved the backup into place but also used
    // it.
    EXPECT_EQ(saves->stateFile.Size(), 2u);
}

TEST_F(SaveSystemTest, PauseAndResumeBothWriteFocusLossAndQuitWriteFocusGainDoesNot) {
    MakeEntities();
    MakeManager();
    Step();
    // Every step sets a different cost, so the number found in the file tells which event wrote it
    // last.
    spot->data.currentCost = 1;
    world->SendApplicationPause(true);
    EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 1);
    spot->data.currentCost = 2;
    world->SendApplicationPause(false);
    EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 2);
    // The resume moved the pause's file to the backup, which shows two separate writes: 2 in the
    // save and 1 behind it.
    EXPECT_EQ(TileRecord(ReadSaveMap(Backup()), kSpotId).currentCost, 1);

    spot->data.currentCost = 3;
    world->SendApplicationFocus(true);
    // Gaining focus wrote nothing, so the file still holds 2 although the live cost is already 3.
    EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 2);
    world->SendApplicationFocus(false);
    EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 3);
    spot->data.currentCost = 4;
    world->SendApplicationQuit();
    EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 4);
}

TEST_F(SaveSystemTest, OpeningTheWorldMapSavesBeforeTheLevelIsLeft) {
    // No game manager is made here, so the test provides the bus itself, and does so before the
    // saving manager is created.
    BusSystem bus;
    PlayerData::SetCurrentLevel(2);
    MakeEntities();
    auto* saves = MakeManager();
    spot->data.currentCost = 11;
    bool handled = false;
    // The checks run inside the event. When this listener is called, the stored level is already
    // -1 and the file already holds the live cost, so a listener may take the level apart without
    // losing progress.
    bus.OnWorldMapOpen.Add([&] {
        handled = true;
        EXPECT_EQ(PlayerData::CurrentLevel(), -1);
        EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 11);
    });
    bus.CallWorldMapOpen();
    // Without this check the expectations inside the listener could be skipped unnoticed.
    EXPECT_TRUE(handled);
    (void)saves;
}

TEST_F(SaveSystemTest, AFailedWriteLeavesTheOldFileAndIsReported) {
    MakeEntities();
    auto* saves = MakeManager();
    spot->data.currentCost = 1;
    saves->Save();
    std::string before = ReadBytes(Save());
    // The file is written beside the save first; a folder in that place makes it fail.
    fs::create_directory(dir / "save.txt.tmp");
    spot->data.currentCost = 2;
    // Save passes the failure on to its caller, while SaveLogged below turns the same failure into
    // false and one logged error. Either way the old bytes stay in place, since save.txt is not
    // touched until the new file is complete.
    EXPECT_THROW(saves->Save(), std::exception);
    EXPECT_EQ(ReadBytes(Save()), before);
    engine::LogCapture log;
    EXPECT_FALSE(saves->SaveLogged());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(ReadBytes(Save()), before);
}

TEST_F(SaveSystemTest, UnreadableSaveWithReadableBackupIsRestoredFromTheBackup) {
    MakeEntities();
    spot->data = {true, 3};
    auto* saves = MakeManager();
    saves->Save();
    // Saving twice with unchanged state gives a backup that holds the same progress as the save
    // about to be damaged.
    saves->Save();
    std::string good = ReadBytes(Backup());
    WriteBytes(Save(), "not a save file");
    world.reset();
    world = std::make_unique<engine::World>();

    MakeEntities();
    engine::LogCapture log;
    saves = MakeManager();
    EXPECT_TRUE(spot->data.isPurchased);
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Save().string()), std::string::npos);
    EXPECT_NE(errors[0].find("restored from the backup"), std::string::npos);
    // The backup's bytes are put in place as save.txt and not merely read into memory, so the
    // folder is sound again before the next save.
    EXPECT_EQ(ReadBytes(Save()), good);
    EXPECT_EQ(CountAside(dir, "save.txt"), 1u) << "the unreadable file is kept";
    // A save copies the current save.txt to the backup first. Had the broken file been left there,
    // this call would have replaced the last good copy with it.
    saves->Save();
    EXPECT_EQ(ReadBytes(Backup()), good) << "the next backup is the good file, not the broken one";
}

TEST_F(SaveSystemTest, NeitherReadableKeepsBothAsideStartsEmptyAndSavesAgain) {
    WriteBytes(Save(), "broken");
    WriteBytes(Backup(), "broken too");
    // The backup is made the older file, so the save is tried first and the backup serves as the
    // fallback.
    fs::last_write_time(Backup(), fs::last_write_time(Save()) - std::chrono::seconds(5));
    MakeEntities();
    engine::LogCapture log;
    auto* saves = MakeManager();
    EXPECT_EQ(saves->stateFile.Size(), 0u);
    EXPECT_EQ(spot->restores, 0);
    // One error covers both files, and it names the save.
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find(Save().string()), std::string::npos);
    EXPECT_EQ(CountAside(dir, "save.txt"), 1u);
    EXPECT_EQ(CountAside(dir, "save.bak"), 1u);

    spot->data.currentCost = 8;
    saves->Save();
    EXPECT_EQ(TileRecord(ReadSaveMap(Save()), kSpotId).currentCost, 8);
    // The broken save was moved aside, so the first new save has no earlier file to copy. The
    // second one has, and the backup appears then.
    EXPECT_FALSE(fs::exists(Backup()));
    saves->Save();
    EXPECT_TRUE(fs::exists(Backup()));
    EXPECT_EQ(CountAside(dir, "save.txt") + CountAside(dir, "save.bak"), 2u) << "nothing kept aside is deleted";
}

// Cuts a valid save at every length from zero up to one byte short of complete. Each cut must be
// recognised as unreadable, because a shortened file accepted as valid would silently lose
// records.
TEST_F(SaveSystemTest, SaveTruncatedAtEveryByteFallsBackToTheBackupOrStartsEmpty) {
    MakeEntities();
    spot->data = {true, 123};
    pen->data = {5, 6, 7};
    auto* saves = MakeManager();
    saves->Save();
    const std::string full = ReadBytes(Save());
    ASSERT_GT(full.size(), 100u);

    engine::Log::SetEcho(false);  // thousands of expected error lines
    for (bool withBackup : {true, false}) {
        for (size_t n = 0; n < full.size(); ++n) {
            // The folder is emptied each time, so the count of files kept aside can be exactly 1
            // for every length.
            for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
            if (withBackup) WriteBytes(Backup(), full);
            WriteBytes(Save(), std::string_view(full).substr(0, n));
            fs::last_write_time(Save(), fs::file_time_type::clock::now());
            // The times are fixed so that the backup is the older file. Otherwise it could be
            // promoted as a newer backup, and the cut file would not be tried first.
            if (withBackup) fs::last_write_time(Backup(), fs::last_write_time(Save()) - std::chrono::seconds(5));
            // The live cost is set to 0 so that 123 can come only from a restore. Load is called
            // on the same manager, without a new world, which keeps thousands of rounds quick.
            spot->data = {false, 0};
            engine::LogCapture log;
            ASSERT_NO_THROW(saves->Load()) << n;
            ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << n;
            if (withBackup) {
                ASSERT_EQ(spot->data.currentCost, 123) << "truncated at " << n;
                // The whole backup is back under the save's name, byte for byte, whatever the
                // length of the cut.
                ASSERT_EQ(ReadBytes(Save()), full) << n;
            } else {
                ASSERT_EQ(saves->stateFile.Size(), 0u) << n;
                ASSERT_EQ(spot->data.currentCost, 0) << n;
                // Without a backup the cut file is moved aside and nothing takes its place, so the
                // next start sees an empty folder rather than the same bad file.
                ASSERT_FALSE(fs::exists(Save())) << n;
            }
            ASSERT_EQ(CountAside(dir, "save.txt"), 1u) << n;
        }
    }
    engine::Log::SetEcho(true);
}

TEST_F(SaveSystemTest, ClearSavesDeletesFilesAndPreferences) {
    MakeEntities();
    auto* saves = MakeManager();
    saves->Save();
    // The second save creates the backup, so that both files are there to be deleted.
    saves->Save();
    // A stored value is needed first, as HasKey would also be false for a key that was never
    // written.
    PlayerData::SetCash(10);
    saves->ClearSaves();
    EXPECT_FALSE(fs::exists(Save()));
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_FALSE(engine::Preferences::HasKey("Cash"));
}

TEST_F(SaveSystemTest, IdentifiersAreRandomWellFormedAndCheckedForUniqueness) {
    auto id = UniqueID::NewRandom();
    EXPECT_TRUE(UniqueID::IsWellFormed(id.Value)) << id.Value;
    EXPECT_NE(id.Value, UniqueID::NewRandom().Value);
    // The same digits as kSpotId in upper case are refused: the form is lower case, which keeps
    // two spellings of one identifier from counting as different map keys.
    EXPECT_FALSE(UniqueID::IsWellFormed("0F1E2D3C-4B5A-4978-8796-A5B4C3D2E1F0"));
    EXPECT_TRUE(UniqueID::IsWellFormed(kSpotId));

    MakeEntities();
    auto* entity = spot->GetComponent<SaveableEntity>();
    // The entity itself carries this identifier and the answer is still true, so it does not count
    // itself as a duplicate.
    EXPECT_TRUE(entity->IsUnique(kSpotId));
    auto* twin = engine::GameObject::Create("Twin");
    // The twin is inactive but must still be found, since it would share a record with the spot
    // when saved.
    twin->SetActive(false);
    twin->AddComponent<SaveableEntity>()->_id.Value = kSpotId;
    EXPECT_FALSE(entity->IsUnique(kSpotId));
    // Gives the twin a new well-formed identifier. The spot keeps its own, so records already
    // saved under it still match.
    twin->GetComponent<SaveableEntity>()->ResetId();
    EXPECT_TRUE(entity->IsUnique(kSpotId));
    EXPECT_TRUE(UniqueID::IsWellFormed(twin->GetComponent<SaveableEntity>()->Id()));
}

}  // namespace
