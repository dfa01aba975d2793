// The cash and the park across a kill: whatever instant the process dies at,
// the next start finds the cash and the saved records as they were together
// at one instant, never a payment in both or in neither.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <span>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/JournalFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/PlayerData.h"
#include "game/core/ProgressJournal.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;
using engine::nrbf::StringMap;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSpotId = "6a1f0c3e-2b4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr const char* kPenId = "7b2e1d4f-3c5e-4f60-9bac-1d2e3f4a5b6c";

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgressJournalTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // What the last full save left: a spot with 500 to pay, 37 coins on
        // the pen's pile, 200 in the cash.
        StringMap root;
        StringMap spotState, penState;
        spotState.Set("TilePurchase", engine::nrbf::ToRecord(fixture::TileRecord{false, 500}));
        penState.Set("Enclosure", engine::nrbf::ToRecord(fixture::EnclosureRecord{37, 0, 0}));
        root.Set(kSpotId, spotState.ToValue());
        root.Set(kPenId, penState.ToValue());
        auto bytes = engine::nrbf::NrbfWriter::Write(root.ToValue());
        engine::Files::WriteAtomically(dir / "save.txt", std::string(bytes.begin(), bytes.end()));
        engine::Preferences::Open(Prefs());
        engine::Preferences::SetInt("Cash", 200);
        engine::Preferences::Save();
        Boot();
    }
    void TearDown() override {
        world.reset();
        CoreTest::TearDown();
    }
    fs::path Prefs() const { return dir / "preferences.sqlite"; }
    fs::path Journal() const { return dir / ProgressJournal::FileName; }

    // A start of the game: the preferences from their file, the park's
    // objects, then the save manager that restores them.
    void Boot() {
        world.reset();
        engine::Preferences::Open(Prefs());
        world = std::make_unique<engine::World>();
        auto* spotObject = engine::GameObject::Create("Spot");
        spotObject->AddComponent<SaveableEntity>()->_id.Value = kSpotId;
        spot = spotObject->AddComponent<fixture::TilePurchase>();
        auto* penObject = engine::GameObject::Create("Pen");
        penObject->AddComponent<SaveableEntity>()->_id.Value = kPenId;
        pen = penObject->AddComponent<fixture::Enclosure>();
        saves = engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        Step();
    }
    // SIGKILL, as far as the files go: nothing more is written, and what the
    // preference store held in memory is gone.
    void Kill() {
        world.reset();
        engine::Preferences::UseMemory();
    }
    void Restart() {
        Kill();
        Boot();
    }

public:
    // The spot paid `amount` from the cash, as a payment step does it.
    void PaySpot(int amount) {
        ProgressJournal::Hold hold;
        spot->data.currentCost -= amount;
        PlayerData::SetCash(PlayerData::Cash() - amount);
    }
    // Coins picked up from the pen's pile, their value in the cash.
    void PickUp(int coins) {
        ProgressJournal::Hold hold;
        pen->data.coinAmount -= coins;
        PlayerData::SetCash(PlayerData::Cash() + 5 * coins);
    }
    struct State {
        int cash, spotCost, pile;
        bool operator==(const State&) const = default;
    };
    State Now() const { return {PlayerData::Cash(), spot->data.currentCost, pen->data.coinAmount}; }

protected:

    fixture::TilePurchase* spot = nullptr;
    fixture::Enclosure* pen = nullptr;
    SavingLoadingManager* saves = nullptr;
};

void PrintTo(const ProgressJournalTest::State& s, std::ostream* os) {
    *os << "cash " << s.cash << ", spot " << s.spotCost << " to pay, " << s.pile << " coins on the pile";
}

TEST_F(ProgressJournalTest, AKillFindsTheCashAndWhatItPaidOrCollectedTogether) {
    ASSERT_EQ(Now(), (State{200, 500, 37}));
    struct Case {
        const char* what;
        std::function<void(ProgressJournalTest&)> change;
        State after;
    } cases[] = {
        {"a spot paid", [](ProgressJournalTest& t) { t.PaySpot(30); }, {170, 470, 37}},
        {"coins picked up from a pile", [](ProgressJournalTest& t) { t.PickUp(20); }, {300, 500, 17}},
        {"coins picked up and a spot paid", [](ProgressJournalTest& t) { t.PickUp(4); t.PaySpot(120); }, {100, 380, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const State before = Now();
        c.change(*this);
        // Killed within the half second after the last record: the change is
        // taken back whole.
        Step(5);
        Restart();
        EXPECT_EQ(Now(), before);
        // Killed later: the change is kept whole.
        c.change(*this);
        Step(30);
        Restart();
        EXPECT_EQ(Now(), c.after);
        // And it stays kept after a clean start and save.
        saves->OnApplicationQuit();
        Restart();
        EXPECT_EQ(Now(), c.after);
        EXPECT_FALSE(fs::exists(Journal())) << "a full save empties the journal";
        // Back to the start for the next case.
        spot->data.currentCost = 500;
        pen->data.coinAmount = 37;
        PlayerData::SetCash(200);
        saves->OnApplicationQuit();
        Restart();
        ASSERT_EQ(Now(), (State{200, 500, 37}));
    }
}

// Any preference flush (a level number, a tutorial flag) also writes the
// cash: the record of the same instant goes first, so the preference file
// is never ahead of the save.
TEST_F(ProgressJournalTest, APreferenceFlushIsPrecededByARecordOfTheSameInstant) {
    Step(30);  // past the first record's interval
    PickUp(10);
    PlayerData::SetCurrentLevel(0);  // flushes the store
    Restart();
    EXPECT_EQ(Now(), (State{250, 500, 27}));
}

// A flush asked for in the middle of a change of money (the spot paid, the
// cash not yet lowered) waits for the change to be whole.
TEST_F(ProgressJournalTest, AFlushInTheMiddleOfAChangeWaitsForItsEnd) {
    Step(30);
    const std::string prefsBefore = Bytes(Prefs());
    {
        ProgressJournal::Hold hold;
        spot->data.currentCost -= 40;
        PlayerData::SetCurrentLevel(0);
        EXPECT_EQ(Bytes(Prefs()), prefsBefore) << "not now";
        PlayerData::SetCash(PlayerData::Cash() - 40);
    }
    EXPECT_NE(Bytes(Prefs()), prefsBefore) << "at the end of the change";
    Restart();
    EXPECT_EQ(Now(), (State{160, 460, 37}));
}

// Every coin used to cost an SQLite commit with a full sync. Now the cash is
// not flushed on its own: changes within the commit interval are one record.
TEST_F(ProgressJournalTest, ManyCoinsInHalfASecondAreOneRecordAndNoPreferenceFlush) {
    Step(30);
    const std::string prefsBefore = Bytes(Prefs());
    const int recordsBefore = saves->Journal()->Records();
    for (int coin = 0; coin < 20; ++coin) {
        PickUp(1);
        Step(1);
    }
    EXPECT_EQ(Bytes(Prefs()), prefsBefore) << "the cash went out with the journal only";
    EXPECT_LE(saves->Journal()->Records() - recordsBefore, 1) << "20 coins in 0.4 s";
    Step(30);
    EXPECT_LE(saves->Journal()->Records() - recordsBefore, 2);
    Restart();
    EXPECT_EQ(Now(), (State{300, 500, 17}));
}

// A kill in the middle of an append leaves the record before it, which is a
// whole earlier state.
TEST_F(ProgressJournalTest, ARecordCutShortLeavesTheStateOfTheOneBefore) {
    Step(30);
    PickUp(2);
    Step(30);
    const uintmax_t firstRecordEnd = fs::file_size(Journal());
    PaySpot(100);
    Step(30);
    const uintmax_t secondRecordEnd = fs::file_size(Journal());
    ASSERT_GT(secondRecordEnd, firstRecordEnd);
    Kill();
    fs::resize_file(Journal(), firstRecordEnd + (secondRecordEnd - firstRecordEnd) / 2);
    Boot();
    EXPECT_EQ(Now(), (State{210, 500, 35}));
}

// A journal that could not be written (a full disk) keeps the records it had;
// the full saves after it must not leave them behind, or the next start folds
// that older state back over the newer save.
TEST_F(ProgressJournalTest, AFullSaveAfterAFailedAppendLeavesNoOldRecords) {
    Step(30);
    PickUp(2);
    Step(30);
    ASSERT_TRUE(fs::exists(Journal()));
    engine::LogCapture log;
    {
        // The journal may not grow from here: the next append fails.
        struct sigaction ignore {}, before {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &before);
        rlimit limit{}, was{};
        ::getrlimit(RLIMIT_FSIZE, &was);
        limit = was;
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(Journal()));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PaySpot(100);
        Step(30);
        ::setrlimit(RLIMIT_FSIZE, &was);
        ::sigaction(SIGXFSZ, &before, nullptr);
    }
    bool failed = false;
    for (const auto& text : log.Texts(engine::LogLevel::Error))
        failed = failed || text.rfind("The progress journal cannot be written", 0) == 0;
    ASSERT_TRUE(failed) << "the append failed as meant";
    saves->OnApplicationQuit();
    EXPECT_FALSE(fs::exists(Journal())) << "the full save emptied it";
    Restart();
    EXPECT_EQ(Now(), (State{110, 400, 35}));
}

TEST_F(ProgressJournalTest, ClearingTheSavesLeavesNoJournalBehind) {
    Step(30);
    PickUp(3);
    Step(30);
    ASSERT_TRUE(fs::exists(Journal()));
    saves->ClearSaves();
    EXPECT_FALSE(fs::exists(Journal()));
    Restart();
    EXPECT_EQ(PlayerData::Cash(), 0);
    EXPECT_EQ(pen->restores, 0) << "nothing saved to restore";
}

}  // namespace
