// Authored numbers within their ranges, and the checks a type names for its
// whole objects, against small fixtures: every number kind keeps a default
// range, a registered range applies to numbers, vectors and lists alike, and
// a check's problems land at the place that wrote the field (an override of a
// copy included), in records, components and data assets.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Layers.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testsupport::TempContent;

struct Step {
    float amount = 0.0f;  // within 0-10
    int cost = 0;
};

struct Ladder {
    std::vector<Step> steps;  // each step costs more than the one before
};

std::vector<FieldProblem> LadderProblems(const Ladder& l) {
    for (size_t i = 1; i < l.steps.size(); ++i)
        if (l.steps[i].cost <= l.steps[i - 1].cost)
            return {{"steps/" + std::to_string(i) + "/cost", "must be above the step before"}};
    return {};
}

class Gauge : public Component {
public:
    int count = 0;               // default range
    float ratio = 0.0f;          // default range
    int64_t wide = 0;            // default range
    uint8_t small = 0;           // its type's range
    double precise = 0.0;        // default range
    int price = 1;               // 1 or more
    float speed = 1.0f;          // above 0
    glm::vec3 size{1.0f};        // each 0-50
    std::vector<int> levels;     // each 1-100; at least two, rising
    std::array<float, 2> pair{}; // each 0-1
    int mask = 0;                // every bit
    Ladder ladder;
    CallbackList onFull;
};

class Table : public DataAsset {
public:
    std::vector<int> rows;  // at least one
};

std::vector<FieldProblem> GaugeProblems(const Gauge& g) {
    std::vector<FieldProblem> out;
    if (g.levels.size() < 2) out.push_back({"levels", "needs at least two thresholds"});
    return out;
}

void Register(ComponentRegistry& r) {
    r.Record<Step>("Step").Field("amount", &Step::amount, {0, 10}).Field("cost", &Step::cost);
    r.Record<Ladder>("Ladder").Field("steps", &Ladder::steps).Check(&LadderProblems);
    r.Component<Gauge>("Gauge")
        .Field("count", &Gauge::count)
        .Field("ratio", &Gauge::ratio)
        .Field("wide", &Gauge::wide)
        .Field("small", &Gauge::small)
        .Field("precise", &Gauge::precise)
        .Field("price", &Gauge::price, {1, 1e9})
        .Field("speed", &Gauge::speed, ValueRange::Above(0, 100))
        .Field("size", &Gauge::size, {0, 50})
        .Field("levels", &Gauge::levels, {1, 100})
        .Field("pair", &Gauge::pair, {0, 1})
        .Field("mask", &Gauge::mask, ValueRange::Mask())
        .Field("ladder", &Gauge::ladder)
        .Field("onFull", &Gauge::onFull)
        .Check(&GaugeProblems);
    MethodRegistry::Register("Gauge.Add", MethodRegistry::ArgKind::Int,
                             [](Object& target, const BindingArg& arg) { dynamic_cast<Gauge&>(target).count += std::get<int>(arg); });
    r.Asset<Table>("Table").Field("rows", &Table::rows).Check([](const Table& t) {
        return t.rows.empty() ? std::vector<FieldProblem>{{"rows", "needs at least one row"}} : std::vector<FieldProblem>{};
    });
}

class FieldRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Layers::Reset();
        Register(registry);
    }
    void TearDown() override { Layers::Reset(); }

    // The problems of loading templates/T.json (a template or a data asset),
    // given the extra files.
    std::vector<ContentProblem> Problems(const std::string& text, std::map<std::string, std::string> files = {}) {
        files["templates/T.json"] = text;
        TempContent content(files);
        ContentLoader loader(content.root(), registry);
        try {
            if (ContentLoader::KindOf(nlohmann::json::parse(text)) == ContentLoader::FileKind::Asset)
                loader.LoadAsset("templates/T.json");
            else
                loader.LoadTemplate("templates/T.json");
        } catch (const ContentError& e) {
            return e.problems();
        }
        return {};
    }
    ComponentRegistry registry;
};

std::string All(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (auto& p : problems) text += p.Text() + "\n";
    return text;
}

// A valid gauge entry with one field replaced.
std::string GaugeWith(const std::string& field, const std::string& value) {
    std::string text = R"({"components": [{"type": "Gauge", "levels": [1, 5])";
    if (field != "levels") text += ", \"" + field + "\": " + value;
    else text = R"({"components": [{"type": "Gauge", "levels": )" + value;
    return text + "}]}";
}

TEST_F(FieldRangeTest, ANumberOutsideItsRangeIsALoadErrorAtItsPath) {
    struct Case {
        const char* field;
        const char* value;
        const char* path;     // below /components/0
        const char* message;  // part of it
    } cases[] = {
        {"count", "2000000000", "/count", "expected an integer from -1000000000 to 1000000000, got 2000000000"},
        {"count", "-1000000001", "/count", "from -1000000000 to 1000000000"},
        {"ratio", "1e12", "/ratio", "expected a number from -1000000 to 1000000, got 1000000000000.0"},
        {"wide", "5000000000", "/wide", "from -1000000000 to 1000000000"},
        {"small", "300", "/small", "from 0 to 255"},
        {"precise", "-1e30", "/precise", "from -1000000 to 1000000"},
        {"price", "0", "/price", "expected an integer from 1 to 1000000000, got 0"},
        {"price", "-5000", "/price", "from 1 to 1000000000"},
        {"speed", "0", "/speed", "expected a number above 0 and at most 100, got 0"},
        {"size", "[3e9, 1, 1]", "/size/0", "expected a number from 0 to 50, got 3000000000.0"},
        {"size", R"({"x": 1, "y": 1, "z": 1e5})", "/size/z", "from 0 to 50"},
        {"levels", "[1, 2147483647]", "/levels/1", "from 1 to 100"},
        {"pair", "[0.5, 2]", "/pair/1", "from 0 to 1"},
        {"ladder", R"({"steps": [{"amount": 1e10}]})", "/ladder/steps/0/amount", "from 0 to 10"},
        {"ladder", R"({"steps": [{"cost": 5000000000}]})", "/ladder/steps/0/cost", "from -1000000000 to 1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        auto problems = Problems(GaugeWith(c.field, c.value));
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        EXPECT_EQ(problems[0].file, "templates/T.json");
        EXPECT_EQ(problems[0].jsonPath, std::string("/components/0") + c.path);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST_F(FieldRangeTest, NumbersAtTheEndsOfTheirRangesLoad) {
    for (auto [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"count", "-1000000000"}, {"count", "1000000000"}, {"ratio", "1000000"}, {"price", "1"}, {"speed", "0.001"},
             {"size", "[0, 50, 25]"}, {"mask", "-257"}, {"mask", "2147483647"}, {"mask", "-1"}, {"small", "255"}})
        EXPECT_TRUE(Problems(GaugeWith(field, value)).empty()) << field << " = " << value;
}

// Positions, scales and binding arguments are numbers too.
TEST_F(FieldRangeTest, ObjectValuesAndBindingArgumentsKeepTheDefaultRanges) {
    auto position = Problems(R"({"transform": {"position": [0, 2e6, 0]}})");
    ASSERT_EQ(position.size(), 1u) << All(position);
    EXPECT_EQ(position[0].jsonPath, "/transform/position/1");
    auto scale = Problems(R"({"transform": {"scale": 1e7}})");
    ASSERT_EQ(scale.size(), 1u) << All(scale);
    EXPECT_EQ(scale[0].jsonPath, "/transform/scale");
    EXPECT_NE(scale[0].message.find("from -1000000 to 1000000"), std::string::npos) << scale[0].message;
    auto argument = Problems(GaugeWith("onFull", R"([{"target": "#Gauge", "method": "Gauge.Add", "argument": 2000000000}])"));
    ASSERT_EQ(argument.size(), 1u) << All(argument);
    EXPECT_EQ(argument[0].jsonPath, "/components/0/onFull/0/argument");
    EXPECT_NE(argument[0].message.find("from -1000000000 to 1000000000"), std::string::npos) << argument[0].message;
}

TEST_F(FieldRangeTest, AChecksProblemIsReportedAtTheFieldThatItNames) {
    // In the entry itself, at the field written there.
    auto written = Problems(R"({"children": [{"components": [{"type": "Gauge", "levels": [2]}]}]})");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].Text(), "templates/T.json: /children/0/components/0/levels: levels needs at least two thresholds");

    // Not written: where it would be in the entry.
    auto missing = Problems(R"({"components": [{"type": "Gauge"}]})");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].jsonPath, "/components/0/levels");

    // Written by an override of a copy: at the override, in the copying file.
    auto overridden = Problems(
        R"({"children": [{"template": "templates/G.json",
            "overrides": [{"component": "Gauge", "values": {"levels": []}}]}]})",
        {{"templates/G.json", R"({"components": [{"type": "Gauge", "levels": [1, 2]}]})"}});
    ASSERT_EQ(overridden.size(), 1u);
    EXPECT_EQ(overridden[0].Text(), "templates/T.json: /children/0/overrides/0/values/levels: levels needs at least two thresholds");

    // And mended by one: the copy is what is checked, once it is whole.
    auto mended = Problems(R"({"children": [{"template": "templates/G.json",
            "overrides": [{"component": "Gauge", "values": {"levels": [1, 2]}}]}]})",
                           {{"templates/G.json", R"({"components": [{"type": "Gauge", "levels": [3]}]})"}});
    EXPECT_TRUE(mended.empty()) << All(mended);

    // A record's check, at the path inside the field it names.
    auto ladder = Problems(GaugeWith("ladder", R"({"steps": [{"cost": 5}, {"cost": 5}]})"));
    ASSERT_EQ(ladder.size(), 1u);
    EXPECT_EQ(ladder[0].jsonPath, "/components/0/ladder/steps/1/cost");
    EXPECT_EQ(ladder[0].message, "steps/1/cost must be above the step before");

    // A data asset's.
    auto table = Problems(R"({"type": "Table", "rows": []})");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].Text(), "templates/T.json: /rows: rows needs at least one row");
}

// A field that cannot be read is reported once; what the check would then
// say about its object is not added.
TEST_F(FieldRangeTest, AnObjectWithAnUnreadableFieldIsNotCheckedAsWell) {
    auto problems = Problems(R"({"components": [{"type": "Gauge", "levels": [1, 500]}]})");
    ASSERT_EQ(problems.size(), 1u) << problems.back().Text();
    EXPECT_EQ(problems[0].jsonPath, "/components/0/levels/1");
}

}  // namespace
}  // namespace engine
