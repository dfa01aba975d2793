// Our save files against the reference runtime's serializer (Mono): it reads
// what we write, we read what it writes, and both write the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/StringMap.h"
#include "interop/SaveRecords.h"
#include "support/RunCommand.h"

using namespace engine::nrbf;
namespace fs = std::filesystem;

namespace {

// The shell's own lookup decides: "command -v" exits 0 when the name resolves. Its output is
// discarded, so the exit status alone is the answer. The tool name is pasted into the command line
// as it stands, so pass a single plain word.
bool OnPath(const char* tool) {
    return testsupport::RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1").first == 0;
}

struct Shelled {
    int code;
    std::string output;
};

// Folds stderr into stdout, so compiler errors and runtime exception traces land in output, which
// the tests print when a step fails.
Shelled Shell(const std::string& command) {
    auto [code, output] = testsupport::RunCommand(command + " 2>&1");
    return {code, output};
}

// Binary mode matters because the result is compared byte for byte. A file that can't be opened
// gives an empty vector rather than an error, so callers first check that the program writing it
// succeeded.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

// Replaces any existing content. The stream closes on return, which flushes the bytes before a
// test starts the program that reads them.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Indexed by the same e that Expected takes. The reading test looks these strings up in the file
// written by the interop program, so they must match its ids exactly.
const char* kIds[] = {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "a1b2c3d4-e5f6-4789-9abc-def012345678",
                      "5e4d3c2b-1a09-4876-b543-210fedcba987"};

// The same map the interop program builds, entry for entry.
struct MainEntity {
    interop::TilePurchaseSave tile;
    interop::EnclosurePurchaseSave enclosurePurchase;
    interop::EnclosureSave enclosure;
    interop::EnclosureFeedSave feed;
    interop::VisitorManagerSave visitors;
    interop::FeederBuildingUpgradesSave feeder;
    interop::UpgradeHouseSave upgrades;
    interop::PassiveIncomeDataSave income;
    interop::PassiveIncomeTimerManagerSave timers;
    interop::RewardChestSave chest;
    interop::SpecialDinoLairSave lair;
    interop::WorldLevelBuildingSave world;
    interop::TutorialMoneySave tutorial;
    // These three are saved as whole arrays through ToArray; the members above are each saved as a
    // single record.
    std::vector<interop::EnclosurePurchaseData> enclosures;
    std::vector<interop::DinosaurCaptureData> captures;
    std::vector<interop::SpecialDinosaurCaptureData> specials;
};

// Several values depend on e, so data landing under the wrong entity shows up as a mismatch. The
// tile, for example, is {true, 0}, {false, 150} and {true, 300} for e = 0, 1 and 2. A change here
// needs the same change in the interop program.
MainEntity Expected(int e) {
    MainEntity m;
    // Braces fill the record by position, so these lists follow the field order declared in
    // SaveRecords.h.
    m.tile = {e != 1, 150 * e};
    m.enclosurePurchase = {false, 2500 + e};
    m.enclosure = {35, 4 + e, 2};
    m.feed = {9};
    m.visitors = {12};
    m.feeder = {1, 2, 3, 4, 5};
    m.upgrades = {5, 4, 3, 2, 1};
    // Each of these floats, including 0, 0.25 and 0.5 for the middle entry, is exact in binary, so
    // the tests can compare with == and need no tolerance.
    m.income.data = {{"0", 1.5f}, {"1", 0.25f * e}, {"2", -3.0f}};
    m.timers.timers = {"638412345678901234", "0"};
    // Gives the last entity five timers where the others have two, the final three being equal
    // strings. Both the length and the repeats have to survive the trip.
    if (e == 2) m.timers.timers.insert(m.timers.timers.end(), 3, "9223372036854775807");
    m.chest = {true, "5249112345678901234", false, true, e == 0};
    m.lair = {"0", false, true, e == 2};
    m.world = {true};
    m.tutorial = {e == 1};
    m.enclosures = {{0, true}, {4, false}};
    m.captures = {{16, true}, {3, false}, {7, e == 0}};
    m.specials = {{1, true}, {5, false}};
    return m;
}

// Builds two levels: entity id to entity map, then component name to record or array. The
// component names are spelled out again in the reading test, so rename them in both places.
Value BuildMainSet() {
    StringMap root;
    for (int e = 0; e < 3; ++e) {
        MainEntity m = Expected(e);
        StringMap entity;
        entity.Set("TilePurchase", ToRecord(m.tile));
        entity.Set("EnclosurePurchase", ToRecord(m.enclosurePurchase));
        entity.Set("Enclosure", ToRecord(m.enclosure));
        entity.Set("EnclosureFeed", ToRecord(m.feed));
        entity.Set("VisitorManager", ToRecord(m.visitors));
        entity.Set("FeederBuildingUpgrades", ToRecord(m.feeder));
        entity.Set("UpgradeHouse", ToRecord(m.upgrades));
        entity.Set("PassiveIncomeData", ToRecord(m.income));
        entity.Set("PassiveIncomeTimerManager", ToRecord(m.timers));
        entity.Set("RewardChest", ToRecord(m.chest));
        entity.Set("SpecialDinoLair", ToRecord(m.lair));
        entity.Set("WorldLevelBuilding", ToRecord(m.world));
        entity.Set("TutorialMoney", ToRecord(m.tutorial));
        entity.Set("EnclosureDataManager", ToArray(m.enclosures));
        entity.Set("CollectionManager", ToArray(m.captures));
        entity.Set("SpecialDinosaurCaptureManager", ToArray(m.specials));
        root.Set(kIds[e], entity.ToValue());
    }
    // A fourth entity with no components covers the empty map, and is why the reading test expects
    // a root size of 4.
    root.Set("00000000-0000-4000-8000-000000000000", StringMap().ToValue());
    return root.ToValue();
}

// Both enum values are nonzero (16 and 4), so a field that was missed and left at its default of 0
// can't pass as correct.
std::vector<interop::EnumCaptureData> EnumCaptures() {
    return {{interop::DinosaurType::Kentrosaurus, true}, {interop::DinosaurType::Stegosaurus, false}};
}

// Kept apart from the main set because the two sides encode enum fields differently, which would
// defeat that set's byte-for-byte comparison.
Value BuildEnumSet() {
    StringMap entity;
    entity.Set("CollectionManager", ToArray(EnumCaptures()));
    StringMap root;
    root.Set("enum-entity", entity.ToValue());
    return root.ToValue();
}

// Compiles the interop program once for the suite, then each test runs it on files in a shared
// scratch directory. An empty dir_ means the tools are absent; compiled_ and compileLog_ carry the
// build result to each test.
class SaveInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnPath("mcs") || !OnPath("mono")) return;
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::path(SAURPARK_BINARY_DIR) / ("serial-interop-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        Shelled r = Shell("mcs -nologo -out:" + (dir_ / "Saurpark.exe").string() + " " SAURPARK_SOURCE_DIR
                      "/tests/interop/SaveInterop.cs");
        // The result is stored here and asserted in SetUp, so a failed build fails each test with
        // the compiler's log.
        compiled_ = r.code == 0;
        compileLog_ = r.output;
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The skip check comes first because compiled_ is also false when the tools are missing; in
    // the other order, a machine without Mono would report failures. Either outcome keeps the test
    // body from running.
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
        ASSERT_TRUE(compiled_) << compileLog_;
    }
    static Shelled Mono(const std::string& args) { return Shell("mono " + (dir_ / "Saurpark.exe").string() + " " + args); }

    // Static because the suite setup runs without a fixture object and each test gets a new one.
    static inline fs::path dir_;
    static inline bool compiled_ = false;
    static inline std::string compileLog_;
};

// The values are compared inside the interop program, so its exit code is the verdict and its
// output the explanation.
TEST_F(SaveInterop, ReferenceRuntimeReadsEveryValueWeWrite) {
    fs::path file = dir_ / "ours.txt";
    WriteFile(file, NrbfWriter::Write(BuildMainSet()));
    Shelled r = Mono("check " + file.string() + " main");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(SaveInterop, WeReadEveryValueTheReferenceRuntimeWritesAndWriteTheSameBytes) {
    fs::path file = dir_ / "reference.txt";
    Shelled r = Mono("write " + file.string() + " main");
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<uint8_t> reference = ReadFile(file);
    StringMap root = StringMap::FromValue(NrbfReader::Read(reference));
    ASSERT_EQ(root.Size(), 4u);
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(kIds[e]);
        MainEntity want = Expected(e);
        StringMap entity = StringMap::FromValue(root.At(kIds[e]));
        EXPECT_EQ(FromRecord<interop::TilePurchaseSave>(entity.At("TilePurchase")), want.tile);
        EXPECT_EQ(FromRecord<interop::EnclosurePurchaseSave>(entity.At("EnclosurePurchase")), want.enclosurePurchase);
        EXPECT_EQ(FromRecord<interop::EnclosureSave>(entity.At("Enclosure")), want.enclosure);
        EXPECT_EQ(FromRecord<interop::EnclosureFeedSave>(entity.At("EnclosureFeed")), want.feed);
        EXPECT_EQ(FromRecord<interop::VisitorManagerSave>(entity.At("VisitorManager")), want.visitors);
        EXPECT_EQ(FromRecord<interop::FeederBuildingUpgradesSave>(entity.At("FeederBuildingUpgrades")), want.feeder);
        EXPECT_EQ(FromRecord<interop::UpgradeHouseSave>(entity.At("UpgradeHouse")), want.upgrades);
        EXPECT_EQ(FromRecord<interop::PassiveIncomeDataSave>(entity.At("PassiveIncomeData")), want.income);
        EXPECT_EQ(FromRecord<interop::PassiveIncomeTimerManagerSave>(entity.At("PassiveIncomeTimerManager")), want.timers);
        EXPECT_EQ(FromRecord<interop::RewardChestSave>(entity.At("RewardChest")), want.chest);
        EXPECT_EQ(FromRecord<interop::SpecialDinoLairSave>(entity.At("SpecialDinoLair")), want.lair);
        EXPECT_EQ(FromRecord<interop::WorldLevelBuildingSave>(entity.At("WorldLevelBuilding")), want.world);
        EXPECT_EQ(FromRecord<interop::TutorialMoneySave>(entity.At("TutorialMoney")), want.tutorial);
        EXPECT_EQ(FromArray<interop::EnclosurePurchaseData>(entity.At("EnclosureDataManager")), want.enclosures);
        EXPECT_EQ(FromArray<interop::DinosaurCaptureData>(entity.At("CollectionManager")), want.captures);
        EXPECT_EQ(FromArray<interop::SpecialDinosaurCaptureData>(entity.At("SpecialDinosaurCaptureManager")), want.specials);
    }
    EXPECT_TRUE(StringMap::FromValue(root.At("00000000-0000-4000-8000-000000000000")).Empty());

    // Built from the expected values, not from the map just read, so a reader mistake can't carry
    // over into the writer's check.
    std::vector<uint8_t> ours = NrbfWriter::Write(BuildMainSet());
    EXPECT_EQ(ours.size(), reference.size());
    // Comparing inside EXPECT_TRUE keeps the byte vectors out of the failure message; the line
    // above already reports both sizes.
    EXPECT_TRUE(ours == reference) << "our writer lays the same map out differently";
}

// Every save after the first writes the map it read back, with the entities
// captured since replaced by new ones. The pairs read back state their
// values' types, the new ones Object; the file mixing both must still be one
// the reference runtime reads, and rewrites.
TEST_F(SaveInterop, ASaveReadBackAndWrittenAgainIsReadByTheReferenceRuntime) {
    StringMap root = StringMap::FromValue(NrbfReader::Read(NrbfWriter::Write(BuildMainSet())));
    root.Set(kIds[1], StringMap::FromValue(BuildMainSet()).At(kIds[1]));
    const std::vector<uint8_t> ours = NrbfWriter::Write(root.ToValue());
    fs::path file = dir_ / "rewritten.txt", theirs = dir_ / "rewritten-reference.txt";
    WriteFile(file, ours);
    Shelled r = Mono("rewrite " + file.string() + " " + theirs.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Mono("check " + file.string() + " main").code, 0);
}

TEST_F(SaveInterop, EnumFieldsCrossInBothForms) {
    // The reference runtime writes an enum field as a small struct with "value__"; we
    // write the 32-bit number. Each side reads the other's form.
    fs::path theirs = dir_ / "enum-reference.txt";
    ASSERT_EQ(Mono("write " + theirs.string() + " enum").code, 0);
    StringMap entity = StringMap::FromValue(StringMap::FromValue(NrbfReader::Read(ReadFile(theirs))).At("enum-entity"));
    EXPECT_EQ(FromArray<interop::EnumCaptureData>(entity.At("CollectionManager")), EnumCaptures());

    fs::path ours = dir_ / "enum-ours.txt";
    WriteFile(ours, NrbfWriter::Write(BuildEnumSet()));
    Shelled r = Mono("check " + ours.string() + " enum");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(SaveInterop, ReferenceRuntimeRefusesWhatOurReaderRefuses) {
    // A truncated file is an error on both sides, never a partial map.
    std::vector<uint8_t> bytes = NrbfWriter::Write(BuildMainSet());
    // Keeps the first half, so the file begins normally and ends before its data does.
    bytes.resize(bytes.size() / 2);
    fs::path file = dir_ / "truncated.txt";
    WriteFile(file, bytes);
    EXPECT_THROW(NrbfReader::Read(bytes), NrbfError);
    EXPECT_NE(Mono("check " + file.string() + " main").code, 0);
}

}  // namespace
