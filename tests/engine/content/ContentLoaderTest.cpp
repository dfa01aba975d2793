// The content loader against small fixtures: every field kind, nested
// templates with overrides, forward references, copies with internal
// references, bindings, scenes, and every kind of bad input.
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/base/Log.h"
#include "engine/content/Layers.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// The gap between 1 and 5 matters: 3 lies inside the range but has no name, and a bad-input case
// below expects it to be refused.
enum class Species { Brachiosaurus = 0, Trex = 1, Raptor = 5 };

struct UpgradeInfo {
    float amount = 0.0f;
    // Starts at -1 so that a cost of 0 read from a file can be told from a field that was never
    // set.
    int cost = -1;
};

// Holds a reference to its own type, so two asset files can point at each other, and a template
// reference, so loading an asset can lead on to loading a template.
class TestAsset : public DataAsset {
public:
    int level = 0;
    std::string title;
    Ref<TestAsset> next;
    TemplateRef prefab;
    std::vector<UpgradeInfo> upgrades;
};

// An asset with a field called "type": its file names the asset type under "asset".
class KindAsset : public DataAsset {
public:
    Species type = Species::Brachiosaurus;
    int level = 0;
};

// The log that Probe.Note writes to. It is shared by the whole process, so the fixture clears it
// before each test.
std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

// One field for each kind the loader can fill, plus records of when things happened: whether the
// target was already there when the speed was set, and how often Awake ran and what it saw. The
// tests read these records to check the order in which the loader works.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float ratio = 0.0f;
    std::string title;
    Species species = Species::Brachiosaurus;
    Species otherSpecies = Species::Brachiosaurus;
    glm::vec2 size2{0.0f};
    glm::vec3 offset{0.0f};
    // All zeros rather than the identity, so that reading the identity (1, 0, 0, 0) from a file
    // visibly changes it.
    glm::quat spin{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 tint{0.0f};
    glm::vec4 shade{0.0f};
    std::vector<int> numbers;
    std::array<float, 3> triple{};
    std::vector<bool> flags;
    UpgradeInfo upgrade;
    std::vector<UpgradeInfo> upgrades;
    Ref<GameObject> target;
    Ref<GameObject> deep;
    Ref<Probe> other;
    Ref<const TestAsset> data;
    TemplateRef prefab;
    std::string sprite;
    CallbackList onClick;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<GameObject>> watched;  // set through a setter

    int speed() const { return speed_; }
    void SetSpeed(int value) {
        speed_ = value;
        // Looks at target at the moment of the call. It ends up true only if the loader resolved
        // references before it called this setter.
        speedSetterSawTarget = static_cast<bool>(target);
    }
    bool speedSetterSawTarget = false;
    int awakeCount = 0;
    bool otherSetAtAwake = false;
    void Awake() override {
        ++awakeCount;
        // Remembers whether the reference was in place when Awake ran. Checking it after the load
        // would not show the order.
        otherSetAtAwake = static_cast<bool>(other);
    }

private:
    int speed_ = 0;
};

// A base that is not the first: its fields sit at an offset inside the component.
struct Tuning {
    int baseValue = 0;
    float baseScale = 1.0f;
};
// Component comes first, so the fields of Tuning do not begin where the object does. Writing them
// through a pointer to the start of the component, without converting it to Tuning, would hit the
// wrong bytes.
class TunedProbe : public Component, public Tuning {
public:
    int own = 0;
};

// Tells the registry which JSON names belong to which members. A name not listed here is an
// unknown field to the loader, so a field added to Probe has to be added here too before a file
// can use it.
void Register(ComponentRegistry& r) {
    r.Record<Tuning>("Tuning").Field("baseValue", &Tuning::baseValue).Field("baseScale", &Tuning::baseScale);
    // Inherit brings in the fields described for Tuning, so a file writes baseValue next to own,
    // with no nesting.
    r.Component<TunedProbe>("TunedProbe").Inherit<Tuning>().Field("own", &TunedProbe::own);
    r.Enum<Species>("Species", {{"Brachiosaurus", 0}, {"Trex", 1}, {"Raptor", 5}});
    r.Record<UpgradeInfo>("UpgradeInfo").Field("amount", &UpgradeInfo::amount).Field("cost", &UpgradeInfo::cost);
    r.Asset<TestAsset>("TestAsset")
        .Field("level", &TestAsset::level)
        .Field("title", &TestAsset::title)
        .Field("next", &TestAsset::next)
        .Field("prefab", &TestAsset::prefab)
        .Field("upgrades", &TestAsset::upgrades);
    // Here "type" is an ordinary field, so files of this asset must give their asset type under
    // "asset".
    r.Asset<KindAsset>("KindAsset").Field("type", &KindAsset::type).Field("level", &KindAsset::level);
    // Most entries are plain members the loader can write to directly. The last two differ:
    // "watched" hands a finished list to a function, and "speed" goes through a getter and a
    // setter, so their values first exist outside the component.
    r.Component<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("ratio", &Probe::ratio)
        .Field("title", &Probe::title)
        .Field("species", &Probe::species)
        .Field("otherSpecies", &Probe::otherSpecies)
        .Field("size2", &Probe::size2)
        .Field("offset", &Probe::offset)
        .Field("spin", &Probe::spin)
        .Field("tint", &Probe::tint)
        .Field("shade", &Probe::shade)
        .Field("numbers", &Probe::numbers)
        .Field("triple", &Probe::triple)
        .Field("flags", &Probe::flags)
        .Field("upgrade", &Probe::upgrade)
        .Field("upgrades", &Probe::upgrades)
        .Field("target", &Probe::target)
        .Field("deep", &Probe::deep)
        .Field("other", &Probe::other)
        .Field("data", &Probe::data)
        .Field("prefab", &Probe::prefab)
        .Field("sprite", &Probe::sprite)
        .Field("onClick", &Probe::onClick)
        .Field("targets", &Probe::targets)
        .Setter<std::vector<Ref<GameObject>>>("watched",
                                              [](Probe& p, const std::vector<Ref<GameObject>>& v) { p.watched = v; })
        .Property("speed", &Probe::speed, &Probe::SetSpeed);
    // The method registry is static, unlike the component registry passed in, so this name is
    // registered again for each test. The note has the form "object:argument", such as
    // "Inner:second".
    MethodRegistry::Register("Probe.Note", MethodRegistry::ArgKind::String, [](Object& target, const BindingArg& arg) {
        // The cast to a reference throws std::bad_cast when the target is not a Probe, so there is
        // no null to check.
        Notes().push_back(dynamic_cast<Probe&>(target).gameObject().name() + ":" + std::get<std::string>(arg));
    });
}

const std::filesystem::path kFixtures = std::filesystem::path(SAURPARK_SOURCE_DIR) / "tests/fixtures/content";

// Gives each test a fresh component registry, and clears the state that outlives a test: the layer
// names and the notes.
class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layer names are global and a loader fills them from layers.json, so names from one test
        // would otherwise be visible in the next.
        Layers::Reset();
        Register(registry);
        Notes().clear();
    }
    // Resets once more, so that tests outside this fixture do not see the layer names of the last
    // loader.
    void TearDown() override { Layers::Reset(); }
    ComponentRegistry registry;
};

// Loads one template that uses each kind of value, then compares the fields one by one. The
// expected values differ from the members' defaults almost everywhere, so a field that was skipped
// shows up.
TEST_F(ContentLoaderTest, ReadsEveryFieldKindAndObjectValue) {
    ContentLoader loader(kFixtures, registry);
    TemplateRef t = loader.LoadTemplate("templates/AllKinds.json");
    ASSERT_TRUE(t);
    const GameObject& root = *t;
    EXPECT_EQ(root.name(), "AllKinds");
    EXPECT_EQ(root.tag(), "Purchasable");
    EXPECT_EQ(root.layer(), 3);  // "Wild" from the fixture's layers.json
    EXPECT_EQ(root.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(root.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(root.transform().localScale(), glm::vec3(2.0f));

    auto* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->ratio, 0.25f);
    EXPECT_EQ(p->title, "Big Spot");
    EXPECT_EQ(p->species, Species::Trex);
    // Raptor is 5, not the third position, so this also shows that the enum's own number is
    // stored, not its place in the list.
    EXPECT_EQ(p->otherSpecies, Species::Raptor);
    EXPECT_EQ(p->size2, glm::vec2(1, 2));
    EXPECT_EQ(p->offset, glm::vec3(4, 5, 6));
    // glm takes w first, so this is the identity rotation and differs from the all-zero start
    // value.
    EXPECT_EQ(p->spin, glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
    // An 8-bit alpha of 128 scales to 128 / 255, about 0.502, and not to exactly one half.
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->shade, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->triple, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
    EXPECT_FLOAT_EQ(p->upgrade.amount, 1.5f);
    // Was -1 before the load, so 0 shows that the value came from the file.
    EXPECT_EQ(p->upgrade.cost, 0);
    ASSERT_EQ(p->upgrades.size(), 2u);
    EXPECT_EQ(p->upgrades[1].cost, 250);
    EXPECT_EQ(p->sprite, "coin_icon");

    // References, including forward ones to children listed after the component.
    EXPECT_EQ(p->target.Get(), root.FindChild("Marker"));
    EXPECT_EQ(p->deep.Get(), root.FindChild("Holder/Inner"));
    GameObject* inner = root.FindChild("Holder/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(p->other.Get(), inner->GetComponent<Probe>());
    EXPECT_EQ(inner->GetComponent<Probe>()->other.Get(), p);  // "../..#Probe"
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_FALSE(inner->GetComponent<Probe>()->enabled());

    // Data assets: loaded once, shared, cycles allowed.
    ASSERT_TRUE(p->data);
    EXPECT_EQ(p->data->title, "first");
    EXPECT_EQ(p->data->typeName(), "TestAsset");
    ASSERT_TRUE(p->data->next);
    // Two steps along next lead back to the first asset. A loader that finished each asset before
    // making it known to others would recurse without end here.
    EXPECT_EQ(p->data->next->next.Get(), p->data.Get());
    // Compares addresses, not contents: loading the same file again must return the same asset.
    EXPECT_EQ(&loader.LoadAsset("data/First.json"), p->data.Get());
    EXPECT_EQ(p->data->upgrades.at(0).cost, 10);

    // Template references are the cached templates.
    EXPECT_EQ(p->prefab.Get(), loader.LoadTemplate("templates/Spot.json").Get());
    EXPECT_EQ(p->data->prefab.Get(), p->prefab.Get());

    // Properties go through their setter after the references are resolved.
    EXPECT_EQ(p->speed(), 12);
    EXPECT_TRUE(p->speedSetterSawTarget);
    EXPECT_EQ(p->onClick.Count(), 2u);
}

// The level holds the same template twice, once as it is and once with overrides. Comparing the
// two copies shows both what an override changes and that it does not leak into the other copy.
TEST_F(ContentLoaderTest, NestedTemplatesAreCopiesWithTheirOwnReferencesAndOverrides) {
    ContentLoader loader(kFixtures, registry);
    TemplateRef level = loader.LoadTemplate("templates/Level.json");
    const GameObject& root = *level;
    ASSERT_EQ(root.childCount(), 3u);
    GameObject* a = root.GetChild(0);
    GameObject* b = root.GetChild(1);
    GameObject* gate = root.GetChild(2);
    EXPECT_EQ(a->name(), "Spot");
    EXPECT_EQ(b->name(), "SpotB");
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(10, 0, 0));

    // Each copy's internal references point into that copy.
    for (GameObject* spot : {a, b}) {
        auto* probe = spot->GetComponent<Probe>();
        GameObject* ring = spot->FindChild("Ring");
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(probe->target.Get(), ring);
        EXPECT_EQ(probe->other.Get(), probe);  // "/#Probe": the copy's root
        EXPECT_EQ(ring->GetComponent<Probe>()->other.Get(), probe);
    }
    // Overrides change only the second copy; their references are the level's.
    EXPECT_EQ(a->GetComponent<Probe>()->count, 10);
    EXPECT_EQ(b->GetComponent<Probe>()->count, 99);
    // The template knows nothing of the gate, which belongs to the level. The reference therefore
    // has to be resolved from the file that wrote the override.
    EXPECT_EQ(b->GetComponent<Probe>()->deep.Get(), gate);
    EXPECT_TRUE(a->FindChild("Ring")->activeSelf());
    EXPECT_FALSE(b->FindChild("Ring")->activeSelf());
    // Layer 6 is called "Floor" in the fixtures' layers.json.
    EXPECT_EQ(b->FindChild("Ring")->layer(), 6);
    EXPECT_EQ(b->FindChild("Ring")->GetComponent<Probe>()->title, "changed");
    // The override of this probe names other fields, so count keeps the value from the template.
    EXPECT_EQ(b->FindChild("Ring")->GetComponent<Probe>()->count, 1);
    EXPECT_NE(b->FindChild("Extra"), nullptr);
    // The level's own forward reference into the second copy.
    EXPECT_EQ(root.GetComponent<Probe>()->target.Get(), b->FindChild("Ring"));
}

TEST_F(ContentLoaderTest, InstantiatedCopiesKeepInternalReferencesAndBindingsRunInOrder) {
    World world;
    ContentLoader loader(kFixtures, registry);
    TemplateRef t = loader.LoadTemplate("templates/AllKinds.json");
    // Copies the loaded template into the world. References to objects inside the template must
    // move to the copy, while those to assets and other templates must stay shared.
    GameObject* copy = world.Instantiate(*t);
    auto* p = copy->GetComponent<Probe>();
    GameObject* marker = copy->FindChild("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(p->target.Get(), marker);
    EXPECT_EQ(p->prefab.Get(), loader.LoadTemplate("templates/Spot.json").Get());
    EXPECT_EQ(p->data.Get(), &loader.LoadAsset("data/First.json"));

    // Runs two bindings: one switches Marker off and the other notes "second" on Inner.
    p->onClick.Invoke();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(t->FindChild("Marker")->activeSelf());  // the template is untouched
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Inner:second"}));

    // A binding whose target is gone is skipped; the others still run.
    marker->SetActive(true);
    world.Destroy(copy->FindChild("Holder"));
    // Holder takes its child Inner with it, which is the target of the second binding. The step
    // completes the destruction before the list is invoked.
    world.Step(0.02f);
    p->onClick.Invoke();
    EXPECT_FALSE(marker->activeSelf());
    // Still the one note from the first Invoke: the binding to Inner added nothing.
    EXPECT_EQ(Notes().size(), 1u);
}

TEST_F(ContentLoaderTest, SceneFileBuildsEveryRootBeforeAnyWakesUp) {
    World world;
    ContentLoader loader(kFixtures, registry);
    // From here on the world asks this loader for scenes by name, so "Game" stands for
    // scenes/Game.json.
    loader.InstallSceneLoader(world);
    auto op = world.LoadSceneAsync("Game");
    // The load is asynchronous and advances with the world's steps, so the result is looked at
    // only after stepping.
    world.Step(0.02f);
    world.Step(0.02f);
    ASSERT_TRUE(op->isDone);
    ASSERT_FALSE(op->failed) << op->error;
    Scene* scene = world.FindScene("Game");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->roots().size(), 3u);
    GameObject* manager = scene->roots()[0].get();
    GameObject* keeper = scene->roots()[1].get();
    // This setting belongs to the world and not to an object, so the scene file reaches beyond its
    // own roots.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.05f);
    // The manager is the first root and refers to a child of the second, so references can only be
    // resolved once all the roots exist.
    EXPECT_EQ(manager->GetComponent<Probe>()->target.Get(), keeper->FindChild("Hand"));
    auto* keeperProbe = keeper->GetComponent<Probe>();
    EXPECT_EQ(keeperProbe->other.Get(), manager->GetComponent<Probe>());
    EXPECT_EQ(keeperProbe->awakeCount, 1);
    // Awake saw the reference already set. Had each root woken as soon as it was built, a
    // reference to a later root would still be empty.
    EXPECT_TRUE(keeperProbe->otherSetAtAwake);
    EXPECT_FALSE(scene->roots()[2]->activeSelf());
    // An inactive root is built and kept in the scene, but its components do not wake up.
    EXPECT_EQ(scene->roots()[2]->GetComponent<Probe>()->awakeCount, 0);
    manager->GetComponent<Probe>()->onClick.Invoke();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Keeper:hello"}));
}

TEST_F(ContentLoaderTest, TheFixturesCheckClean) {
    ContentLoader loader(kFixtures, registry);
    // Checks the whole folder without a world. An empty list means no problem was found, and each
    // one that was is reported with its own text.
    auto problems = loader.CheckAll();
    for (auto& p : problems) ADD_FAILURE() << p.Text();
}

TEST_F(ContentLoaderTest, MissingContentFolderSaysWhereItLooked) {
    std::filesystem::path nowhere = std::filesystem::temp_directory_path() / "saurpark-no-such-content";
    try {
        // The constructor itself throws, so no loader exists that could be used with a missing
        // folder.
        ContentLoader loader(nowhere, registry);
        // FAIL records a failure and returns from the test. It does not throw a ContentError, so
        // the handler below cannot mistake it for the expected one.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("content folder not found"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------- bad input

using testsupport::TempContent;

// Both files have a "type" that is a species. The good one must fill the field with it, and the
// bad one must be refused for its "asset" and not for its "type".
TEST_F(ContentLoaderTest, AnAssetWithATypeFieldNamesItsOwnTypeUnderAsset) {
    TempContent content({{"data/Kind.json", R"({"asset": "KindAsset", "type": "Raptor", "level": 4})"},
                         {"data/Bad.json", R"({"asset": "Nothing", "type": "Raptor"})"}});
    ContentLoader loader(content.root(), registry);
    Ref<KindAsset> kind = loader.LoadAsset<KindAsset>("data/Kind.json");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->type, Species::Raptor);
    EXPECT_EQ(kind->level, 4);
    try {
        loader.LoadAsset("data/Bad.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.problems().front().jsonPath, "/asset");
    }
}

struct BadCase {
    const char* name;
    std::string text;             // templates/T.json
    std::string file;             // where the problem is
    std::string jsonPath;
    std::string message;          // part of the message
};

// Written next to T.json in each case. Some of them are broken on purpose, which does no harm to
// the other cases: a load reads only the files that T.json leads to.
const std::map<std::string, std::string> kHelpers = {
    {"templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Probe", "bogus": 1}]})"},
    {"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "templates/Loop.json"}]})"},
    {"data/Wrong.json", R"({"type": "Nothing"})"},
    {"templates/S.json", R"({"name": "S", "components": [{"type": "Probe"}], "children": [{"name": "A"}]})"},
};

// Combines the fixture's registry and resets with one BadCase per test.
class BadContentTest : public ContentLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, IsALoadErrorNamingFilePathAndExpectation) {
    const BadCase& c = GetParam();
    // A copy, because T.json is added to it and the shared map is const.
    auto files = kHelpers;
    files["templates/T.json"] = c.text;
    TempContent content(files);
    ContentLoader loader(content.root(), registry);
    try {
        loader.LoadTemplate("templates/T.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        // One match among the reported problems is enough, as a broken file may report several.
        // File and path must be equal, while the message only has to contain the expected part.
        bool found = false;
        for (auto& p : e.problems())
            found = found || (p.file == c.file && p.jsonPath == c.jsonPath && p.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "got:\n" << e.what();
        std::string first = e.problems().front().Text();
        EXPECT_NE(first.find(e.problems().front().file), std::string::npos);
    }
    // Nothing of the failed load is kept: the next attempt fails the same way.
    EXPECT_THROW(loader.LoadTemplate("templates/T.json"), ContentError);
}

// Files no one writes by hand, which must still fail cleanly.
std::string Nested(int depth) {
    // Puts a leaf inside the given number of objects: a depth of 2 gives N, N, Leaf. The text is
    // made in loops, so even a depth of 30000 needs no recursion in the test.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

std::string NestedPath(int depth) {
    // The JSON path of the object that many levels below the root: 2 gives
    // "/children/0/children/0". With 100 it names the 101st object counting the root, where the
    // depth error is expected.
    std::string path;
    for (int i = 0; i < depth; ++i) path += "/children/0";
    return path;
}

std::string DeepList(int depth) {
    // Puts nested empty lists where a number belongs: a depth of 2 gives "count": [[]]. The
    // expected message says just "a list", so it does not grow with the depth.
    return R"({"components": [{"type": "Probe", "count": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

// Three good children to stand in front of a bad one, which then gets index 3 in the path.
const std::string kChildren = R"("children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, )";

// The numbers are picked to catch silent conversions. An index of 4294967296 is 2 to the 32nd and
// would become 0 in a 32-bit int, which finds the first Probe instead of failing. 1e39 fits a
// double but not a float, whose largest value is about 3.4e38, while 1e400 does not even fit a
// double and so already fails in the parser. Each name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadCase{"MalformedJson", "{\"name\": \"T\",\n \"components\": [}", "templates/T.json", "", "malformed JSON at line 2"},
        BadCase{"NumberBeyondTheDoubleRange", "{\"components\": [{\"type\": \"Probe\",\n  \"ratio\": 1e400}]}",
                "templates/T.json", "", "malformed JSON at line 2, column 12: number overflow parsing '1e400'"},
        BadCase{"JunkAfterANulByte", [] {
                    // An array, so that sizeof counts the characters after the inner NUL too.
                    // Thirteen characters stand before it, which puts it at column 14.
                    const char text[] = "{\"name\": \"T\"}\0{\"more\"";
                    // The length is passed because a string made from the pointer alone would end
                    // at the inner NUL. The 1 takes off the literal's own terminator.
                    return std::string(text, sizeof text - 1);
                }(), "templates/T.json", "",
                "malformed JSON at line 1, column 14: a NUL byte"},
        BadCase{"UnknownComponent", R"({"components": [{"type": "Nope"}]})", "templates/T.json", "/components/0/type",
                "unknown component type \"Nope\""},
        BadCase{"UnknownField", R"({"components": [{"type": "Probe", "cots": 3}]})", "templates/T.json",
                "/components/0/cots", "unknown field \"cots\" of Probe"},
        BadCase{"WrongKind", "{" + kChildren + R"({"components": [{"type": "Probe", "count": "abc"}]}]})",
                "templates/T.json", "/children/3/components/0/count", "expected an integer, got \"abc\""},
        BadCase{"WrongKindInList", R"({"components": [{"type": "Probe", "upgrades": [{"cost": 1}, {"cost": 1.5}]}]})",
                "templates/T.json", "/components/0/upgrades/1/cost", "expected an integer, got 1.5"},
        BadCase{"FixedArraySize", R"({"components": [{"type": "Probe", "triple": [1, 2]}]})", "templates/T.json",
                "/components/0/triple", "expected a list of 3"},
        BadCase{"UnknownEnumName", R"({"components": [{"type": "Probe", "species": "Dodo"}]})", "templates/T.json",
                "/components/0/species", "expected one of Species Brachiosaurus, Trex, Raptor"},
        BadCase{"ReferenceToNothing", R"({"components": [{"type": "Probe", "target": "Missing"}]})", "templates/T.json",
                "/components/0/target", "reference \"Missing\" names no object"},
        BadCase{"ReferenceWithoutTheComponent",
                R"({"components": [{"type": "Probe", "other": "A"}], "children": [{"name": "A"}]})", "templates/T.json",
                "/components/0/other", "A has no a component of the field's type"},
        BadCase{"ReferenceLeavingTheTemplate", R"({"components": [{"type": "Probe", "target": ".."}]})",
                "templates/T.json", "/components/0/target", "names no object"},
        BadCase{"UnknownMethod",
                R"({"components": [{"type": "Probe", "onClick": [{"target": ".", "method": "Nope.Do"}]}]})",
                "templates/T.json", "/components/0/onClick/0/method", "unknown method \"Nope.Do\""},
        BadCase{"WrongArgumentKind",
                R"({"components": [{"type": "Probe", "onClick": [{"target": ".", "method": "GameObject.SetActive", "argument": 1}]}]})",
                "templates/T.json", "/components/0/onClick/0/argument", "expected true or false"},
        BadCase{"MissingAssetFile", R"({"components": [{"type": "Probe", "data": "data/None.json"}]})",
                "templates/T.json", "/components/0/data", "no such file data/None.json"},
        BadCase{"UnknownAssetType", R"({"components": [{"type": "Probe", "data": "data/Wrong.json"}]})",
                "data/Wrong.json", "/type", "unknown data asset type \"Nothing\""},
        BadCase{"BrokenNestedTemplate", R"({"children": [{"template": "templates/Broken.json"}]})",
                "templates/Broken.json", "/components/0/bogus", "unknown field \"bogus\""},
        BadCase{"TemplateContainingItself", R"({"children": [{"template": "templates/Loop.json"}]})",
                "templates/Loop.json", "/children/0/template", "contains itself"},
        BadCase{"OverrideOfNothing",
                R"({"children": [{"template": "templates/Broken.json", "overrides": [{"path": "Nope", "values": {}}]}]})",
                "templates/T.json", "/children/0/overrides/0/path", "no object \"Nope\""},
        BadCase{"OverrideIndexNotANumber",
                R"({"children": [{"template": "templates/Broken.json", "overrides": [{"component": "Probe", "index": "first", "values": {}}]}]})",
                "templates/T.json", "/children/0/overrides/0/values", "\"index\""},
        BadCase{"UnknownLayer", R"({"layer": "Lava"})", "templates/T.json", "/layer", "expected a layer number or a layer name"},
        BadCase{"LayerOutOfRange", R"({"layer": 40})", "templates/T.json", "/layer", "from 0 to 31"},
        BadCase{"UnknownObjectKey", R"({"name": "T", "colour": 1})", "templates/T.json", "/colour",
                "unknown key \"colour\" of an object entry"},
        BadCase{"FileOutsideTheContent", R"({"components": [{"type": "Probe", "prefab": "../x.json"}]})",
                "templates/T.json", "/components/0/prefab", "outside the content folder"},
        // A setter's value that fails halfway must not leave its references pending.
        BadCase{"SetterValueFailingAfterAReference",
                R"({"components": [{"type": "Probe", "watched": ["A", 5]}], "children": [{"name": "A"}]})", "templates/T.json",
                "/components/0/watched/1", "expected"},
        BadCase{"EnumNumberOutsideItsNames", R"({"components": [{"type": "Probe", "species": 3}]})", "templates/T.json",
                "/components/0/species", "expected one of Species"},
        BadCase{"FloatBeyondItsRange", R"({"components": [{"type": "Probe", "ratio": 1e39}]})", "templates/T.json",
                "/components/0/ratio", "expected a number within the range of a float"},
        BadCase{"VectorPartBeyondFloatRange", R"({"components": [{"type": "Probe", "offset": [0, -1e300, 0]}]})", "templates/T.json",
                "/components/0/offset/1", "expected a number within the range of a float, got -1e+300"},
        BadCase{"ScaleBeyondFloatRange", R"({"transform": {"scale": 1e40}})", "templates/T.json", "/transform/scale",
                "within the range of a float"},
        BadCase{"OverrideIndexPastTheInts",
                R"({"children": [{"template": "templates/S.json", "overrides": [{"component": "Probe", "index": 4294967296, "values": {"count": 1}}]}]})",
                "templates/T.json", "/children/0/overrides/0/values", "no Probe component"},
        BadCase{"ObjectsNestedTooDeep", Nested(30000), "templates/T.json", NestedPath(100), "objects nested deeper than 100 levels"},
        BadCase{"DeeplyNestedWrongValue", DeepList(100000), "templates/T.json", "/components/0/count", "expected an integer, got a list"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// One load must report all four mistakes, so that an author can mend a file in one go and not one
// error at a time.
TEST_F(ContentLoaderTest, EveryProblemOfAFileIsReported) {
    TempContent content(std::map<std::string, std::string>{{"templates/T.json",
                          R"({"components": [{"type": "Probe", "count": "x", "ratio": "y", "target": "Gone"}, {"type": "Nope"}]})"}});
    ContentLoader loader(content.root(), registry);
    try {
        loader.LoadTemplate("templates/T.json");
        FAIL();
    } catch (const ContentError& e) {
        std::vector<std::string> paths;
        for (auto& p : e.problems()) paths.push_back(p.jsonPath);
        // The missing target comes last although it stands in the first component: references are
        // resolved after the whole file has been read, when all its objects are known.
        EXPECT_EQ(paths, (std::vector<std::string>{"/components/0/count", "/components/0/ratio", "/components/1/type",
                                                   "/components/0/target"}));
    }
}

TEST_F(ContentLoaderTest, AFailedSceneLeavesNothingBehindAndKeepsNoHalfLoadedAssets) {
    // The first object is good and loads an asset, and the second refers to nothing. The failure
    // therefore comes when there is already something to undo.
    TempContent content({{"scenes/Bad.json", R"({"objects": [{"name": "Ok", "components": [{"type": "Probe", "data": "data/A.json"}]},
                                                    {"name": "Bad", "components": [{"type": "Probe", "target": "/Nobody"}]}]})"},
                         {"data/A.json", R"({"type": "TestAsset", "title": "a"})"}});
    World world;
    ContentLoader loader(content.root(), registry);
    loader.InstallSceneLoader(world);
    LogCapture log;
    auto op = world.LoadSceneAsync("Bad");
    world.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    // The message carries the file and the JSON path, so a failed asynchronous load can be traced
    // without an exception.
    EXPECT_NE(op->error.find("scenes/Bad.json: /objects/1/components/0/target"), std::string::npos) << op->error;
    EXPECT_EQ(world.FindScene("Bad"), nullptr);
    // Not even the good object of the failed scene may remain in the world.
    EXPECT_EQ(world.Find("Ok"), nullptr);

    // Direct loads into an open scene add nothing on failure either.
    Scene& main = world.ActiveScene();
    // Counted first, because the active scene was not made by this test and could already have
    // roots.
    size_t before = main.roots().size();
    EXPECT_THROW(loader.LoadScene(main, "scenes/Bad.json"), ContentError);
    EXPECT_EQ(main.roots().size(), before);
    // The asset loaded during the failed load was dropped with it and loads afresh.
    EXPECT_EQ(loader.LoadAsset<TestAsset>("data/A.json")->title, "a");
}

// Three of the five files have a mistake. The good template adds no problem, and notes.txt is not
// read as content.
TEST_F(ContentLoaderTest, CheckAllReportsEveryBrokenFile) {
    TempContent content({{"templates/Good.json", R"({"name": "Good"})"},
                         {"templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})"},
                         {"data/Bad.json", R"({"type": "TestAsset", "level": true})"},
                         {"scenes/Bad.json", R"({"objects": [{"template": "templates/Missing.json"}]})"},
                         {"notes.txt", "not content"}});
    ContentLoader loader(content.root(), registry);
    auto problems = loader.CheckAll();
    std::vector<std::string> texts;
    for (auto& p : problems) texts.push_back(p.Text());
    // An ASSERT, since the lines below index the list. The expected order goes by folder: data,
    // scenes, templates.
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("data/Bad.json: /level: expected an integer, got true"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("scenes/Bad.json: /objects/0/template: no such file templates/Missing.json"), std::string::npos)
        << texts[1];
    EXPECT_NE(texts[2].find("templates/Bad.json: /components/0/type: unknown component type"), std::string::npos) << texts[2];
}

TEST_F(ContentLoaderTest, InheritedFieldsLandInTheBaseOfTheComponent) {
    TempContent content(std::map<std::string, std::string>{
        {"templates/T.json", R"({"components": [{"type": "TunedProbe", "baseValue": 4, "baseScale": 0.5, "own": 9}]})"}});
    ContentLoader loader(content.root(), registry);
    // TunedProbe has its fields in two classes. A wrong offset would put baseValue or baseScale
    // somewhere else in the object, and the values below would not match.
    auto* p = loader.LoadTemplate("templates/T.json")->GetComponent<TunedProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->baseValue, 4);
    EXPECT_FLOAT_EQ(p->baseScale, 0.5f);
    EXPECT_EQ(p->own, 9);
}

TEST_F(ContentLoaderTest, LayerNamesComeFromLayersJson) {
    // The loader is not used again: constructing it is what reads layers.json into the global
    // layer names.
    ContentLoader loader(kFixtures, registry);
    EXPECT_EQ(Layers::NameToLayer("Floor"), 6);
    EXPECT_EQ(Layers::LayerToName(3), "Wild");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // An unknown name gives -1, which is not a valid layer, so it must not be used as a bit
    // position.
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
    // One bit per layer: 3 and 6 give 8 + 64 = 72.
    EXPECT_EQ(Layers::Mask({"Wild", "Floor"}), (1 << 3) | (1 << 6));
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first number
    // refused.
    EXPECT_THROW(Layers::Set(32, "Far"), std::out_of_range);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// An override replaces a field the template (or an earlier override) already
// set, references included: the earlier references must not come back.
TEST_F(ContentLoaderTest, OverridesReplaceReferenceFieldsOfTheCopy) {
    // The template sets three reference fields, and two overrides of the same Probe follow. The
    // second must win over both: its target is null after "B", and its lists are longer than those
    // it replaces.
    TempContent content(std::map<std::string, std::string>{
        {"templates/S.json", R"({"name": "S", "components": [{"type": "Probe", "targets": ["A"], "target": "A",
                                  "onClick": [{"target": "A", "method": "GameObject.SetActive", "argument": false}]}],
                                  "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})"},
        {"templates/T.json", R"({"name": "T", "children": [{"template": "templates/S.json", "overrides": [
                                  {"component": "Probe", "values": {"targets": ["A"], "target": "B"}},
                                  {"component": "Probe", "values": {"targets": ["B", "C", "A", "B", "C", "A", "B"],
                                   "target": null,
                                   "onClick": [{"target": "B", "method": "GameObject.SetActive", "argument": false},
                                               {"target": "C", "method": "GameObject.SetActive", "argument": false},
                                               {"target": ".", "method": "GameObject.SetActive", "argument": false}]}}]}]})"}});
    ContentLoader loader(content.root(), registry);
    TemplateRef t = loader.LoadTemplate("templates/T.json");
    const GameObject& copy = *t->GetChild(0);
    auto* p = copy.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    std::vector<std::string> names;
    for (auto& r : p->targets) names.push_back(r ? r->name() : "null");
    // All seven entries in order, repeats included. If the template's own reference "A" were still
    // waiting to be resolved, it would overwrite the "B" at index 0.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A", "B", "C", "A", "B"}));
    EXPECT_FALSE(p->target) << "the override's null was undone by the template's reference";
    ASSERT_EQ(p->onClick.Count(), 3u);
    EXPECT_EQ(p->onClick.bindings[0].target.Get(), copy.FindChild("B"));
    EXPECT_EQ(p->onClick.bindings[1].target.Get(), copy.FindChild("C"));
    // "." names the object that holds the component, so it must be the root of the copy and not of
    // the level.
    EXPECT_EQ(p->onClick.bindings[2].target.Get(), &copy);
    // The template file itself is untouched by the overrides of its copy.
    const GameObject& s = *loader.LoadTemplate("templates/S.json");
    // Still one entry here, while the copy has seven: overrides are applied to the copy alone.
    ASSERT_EQ(s.GetComponent<Probe>()->targets.size(), 1u);
    EXPECT_EQ(s.GetComponent<Probe>()->target.Get(), s.FindChild("A"));
}

// A template holding ten copies of one holding ten copies of ... nine files
// of a few hundred bytes that would make a billion objects. The load stops
// past its bound with one problem naming the chain of copies.
TEST_F(ContentLoaderTest, ATemplateExpansionBombStopsAtTheObjectBound) {
    std::map<std::string, std::string> files = {{"templates/B0.json", R"({"name": "Leaf"})"}};
    // Each level holds ten copies of the one below plus its own root: B1 makes 11 objects, B2 111,
    // B5 111111 and B6 1111111. The bound of 200000 is therefore first passed at B6.
    for (int k = 1; k <= 9; ++k) {
        std::string copies;
        for (int i = 0; i < 10; ++i)
            copies += std::string(i ? ", " : "") + "{\"template\": \"templates/B" + std::to_string(k - 1) + ".json\"}";
        // The file for level k only names level k - 1, so the text stays small while the number of
        // objects grows tenfold with each level.
        files["templates/B" + std::to_string(k) + ".json"] = "{\"name\": \"B\", \"children\": [" + copies + "]}";
    }
    files["scenes/Bomb.json"] = R"({"objects": [{"template": "templates/B9.json"}]})";
    TempContent content(files);
    ContentLoader loader(content.root(), registry);
    // The same templates are entered once directly and once through a scene, as both ways of
    // loading must respect the bound.
    for (const char* file : {"templates/B9.json", "scenes/Bomb.json"}) {
        SCOPED_TRACE(file);
        try {
            if (std::string(file).rfind("scenes/", 0) == 0) {
                // The world lives only inside this branch, so the scene's load starts from an
                // empty one.
                World world;
                loader.LoadScene(world.ActiveScene(), file);
            } else {
                loader.LoadTemplate(file);
            }
            FAIL() << "expected a ContentError";
        } catch (const ContentError& e) {
            // The load must stop at the first object too many. Reporting the same problem again
            // for each enclosing copy would fill the list.
            ASSERT_EQ(e.problems().size(), 1u) << e.what();
            const std::string message = e.problems()[0].message;
            EXPECT_NE(message.find("more than 200000 objects"), std::string::npos) << message;
            // The chain begins with the file that was asked for, so for the scene it reads
            // scenes/Bomb.json before templates/B9.json.
            EXPECT_NE(message.find("building " + std::string(file) + " -> "), std::string::npos) << message;
            EXPECT_NE(message.find("templates/B9.json -> templates/B8.json -> templates/B7.json"), std::string::npos)
                << message;
        }
    }
    // The check of the whole folder reports it once per file it stops, and ends.
    auto problems = loader.CheckAll();
    EXPECT_FALSE(problems.empty());
    // Files up to B5 stay under the bound and add nothing, so each problem listed has to be this
    // one.
    for (auto& p : problems) EXPECT_NE(p.message.find("more than 200000 objects"), std::string::npos) << p.Text();
}

TEST_F(ContentLoaderTest, LayersJsonParseErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"layers\": {\"Far\": 1e999}}", "malformed JSON at line 1, column 20: number overflow"},
        {"{\"layers\":\n {\"Far\": 3,}}", "malformed JSON at line 2, column 12"},
    };
    // A folder in the file's place (found by the content loader's fuzz target:
    // the loader's own failure escaped instead of a content error).
    {
        // The key has a file inside "layers.json", so the helper creates a folder of that name.
        TempContent content(std::map<std::string, std::string>{{"layers.json/inside.json", "{}"}});
        try {
            ContentLoader loader(content.root(), registry);
            // ADD_FAILURE does not leave the test, so the cases after this one still run.
            ADD_FAILURE() << "expected a ContentError for a folder named layers.json";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.problems().at(0).file, "layers.json") << e.what();
            EXPECT_NE(e.problems().at(0).message.find("not a regular file"), std::string::npos) << e.what();
        }
    }
    for (const auto& c : cases) {
        TempContent content(std::map<std::string, std::string>{{"layers.json", c.text}});
        try {
            ContentLoader loader(content.root(), registry);
            ADD_FAILURE() << "expected a ContentError for " << c.text;
        } catch (const ContentError& e) {
            // Stops the test before problems()[0] would read from an empty list.
            ASSERT_FALSE(e.problems().empty());
            EXPECT_EQ(e.problems()[0].file, "layers.json");
            EXPECT_NE(e.problems()[0].message.find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ContentLoaderTest, LayerNumberPastTheIntsIsAnError) {
    // 4294967296 is 2 to the 32nd. Cut down to 32 bits it would be 0, and "Far" would silently
    // take the place of layer 0.
    TempContent content(std::map<std::string, std::string>{{"layers.json", R"({"layers": {"Far": 4294967296}})"}});
    try {
        ContentLoader loader(content.root(), registry);
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.problems().at(0).jsonPath, "/layers/Far") << e.what();
    }
    // The refused entry must not have touched layer 0, which keeps its name.
    EXPECT_EQ(Layers::LayerToName(0), "Default");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The copy's own references are to its objects, not to their names: an
// override that renames one of them keeps them pointing at it.
TEST_F(ContentLoaderTest, RenamingAnObjectOfACopyKeepsTheCopysReferencesToIt) {
    // Inside the template, Spot refers to "Ring" and Ring refers back to its parent. The override
    // renames Ring to Halo, and the outer file already uses the new name.
    TempContent content(std::map<std::string, std::string>{
        {"templates/T.json", R"({"name": "T", "components": [{"type": "Probe", "target": "Spot/Halo"}],
                                  "children": [{"template": "templates/Spot.json", "overrides": [
                                      {"path": "Ring", "values": {"name": "Halo"}}]}]})"},
        {"templates/Spot.json", R"({"name": "Spot", "components": [{"type": "Probe", "target": "Ring"}],
                                    "children": [{"name": "Ring", "components": [{"type": "Probe", "other": "..#Probe"}]}]})"}});
    ContentLoader loader(content.root(), registry);
    TemplateRef t = loader.LoadTemplate("templates/T.json");
    GameObject* spot = t->GetChild(0);
    GameObject* halo = spot->FindChild("Halo");
    ASSERT_NE(halo, nullptr);
    // Spot's file still says "Ring", a name that no longer exists in this copy. Looking it up only
    // after the rename would find nothing.
    EXPECT_EQ(spot->GetComponent<Probe>()->target.Get(), halo);
    EXPECT_EQ(halo->GetComponent<Probe>()->other.Get(), spot->GetComponent<Probe>());
    EXPECT_EQ(t->GetComponent<Probe>()->target.Get(), halo);  // the outer file sees the new name
}

}  // namespace
}  // namespace engine
