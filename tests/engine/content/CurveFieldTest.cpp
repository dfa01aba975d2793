// Curves as authored fields: keys with tangents evaluated as cubic segments,
// held flat outside the keys; bad keys are load errors at their path. And
// bindings whose target is a data asset (an event channel any template may
// raise) named by its file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/AnimationCurve.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Layers.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class CurveAsset : public DataAsset {
public:
    AnimationCurve curve;
};

class Bell : public DataAsset {
public:
    int rings = 0;
    void Ring() { ++rings; }
};

class Holder : public Component {
public:
    CallbackList onUse;
};

struct CurveCase {
    const char* name;
    float time;
    float expected;
};

// Flat keys at 0 and 1 make the smooth step 3t² - 2t³; from 1 to 3 the value
// stays at 1; the last key arrives with a slope of 2.
const char* kCurveAsset = R"({"type": "CurveAsset", "curve": [
    {"time": 0, "value": 0},
    {"time": 1, "value": 1},
    [3, 1, 0, 0],
    {"time": 4, "value": 3, "inTangent": 2, "outTangent": 2}]})";

class CurveContent : public ::testing::Test {
protected:
    void SetUp() override {
        Layers::Reset();
        registry.Asset<CurveAsset>("CurveAsset").Field("curve", &CurveAsset::curve);
        registry.Asset<Bell>("Bell");
        registry.Component<Holder>("Holder").Field("onUse", &Holder::onUse);
        MethodRegistry::Register("Bell.Ring", MethodRegistry::ArgKind::None,
                                 [](Object& target, const BindingArg&) { dynamic_cast<Bell&>(target).Ring(); });
    }
    void TearDown() override { Layers::Reset(); }
    ComponentRegistry registry;
};

class CurveFieldTest : public CurveContent, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(CurveFieldTest, EvaluatesLikeAnAnimationCurve) {
    testsupport::TempContent content(std::map<std::string, std::string>{{"data/Curve.json", kCurveAsset}});
    ContentLoader loader(content.root(), registry);
    Ref<CurveAsset> asset = loader.LoadAsset<CurveAsset>("data/Curve.json");
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->curve.keys.size(), 4u);
    EXPECT_NEAR(asset->curve.Evaluate(GetParam().time), GetParam().expected, 1e-5f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CurveFieldTest,
    ::testing::Values(CurveCase{"BeforeTheFirstKeyHoldsItsValue", -5.0f, 0.0f},
                      CurveCase{"AtAKey", 1.0f, 1.0f},
                      // 3t² - 2t³ at t = 0.25: flat tangents ease in.
                      CurveCase{"FlatTangentsEaseIn", 0.25f, 0.15625f},
                      CurveCase{"Halfway", 0.5f, 0.5f},
                      CurveCase{"EqualValuesWithFlatTangentsStayFlat", 2.0f, 1.0f},
                      // From (3, 1, out 0) to (4, 3, in 2), span 1, t = 0.5:
                      // h00·1 + h10·0 + h01·3 + h11·2 = 0.5 + 1.5 - 0.25.
                      CurveCase{"ArrivingTangentBends", 3.5f, 1.75f},
                      CurveCase{"AfterTheLastKeyHoldsItsValue", 9.0f, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurveTest, NoKeysIsZeroAndOneKeyIsItsValueEverywhere) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(2.5f).Evaluate(-1.0f), 2.5f);
    EXPECT_EQ(AnimationCurve::Constant(2.5f).Evaluate(7.0f), 2.5f);
    EXPECT_NEAR(AnimationCurve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1.0f, 1e-6f) << "a line's tangents are its slope";
}

struct BadCurve {
    const char* name;
    const char* curve;
    const char* jsonPath;
    const char* message;
};

class BadCurveTest : public CurveContent, public ::testing::WithParamInterface<BadCurve> {};

TEST_P(BadCurveTest, IsALoadErrorAtTheKey) {
    const BadCurve& c = GetParam();
    testsupport::TempContent content(std::map<std::string, std::string>{{"data/Curve.json", std::string(R"({"type": "CurveAsset", "curve": )") + c.curve + "}"}});
    ContentLoader loader(content.root(), registry);
    try {
        loader.LoadAsset("data/Curve.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        bool found = false;
        for (auto& p : e.problems())
            found = found || (p.file == "data/Curve.json" && p.jsonPath == c.jsonPath &&
                              p.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "got:\n" << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCurveTest,
    ::testing::Values(
        BadCurve{"NotAList", R"({"time": 0})", "/curve", "expected a curve"},
        BadCurve{"TimesNotRising", R"([[0, 0], [1, 1], [1, 2]])", "/curve/2", "key times must rise"},
        BadCurve{"KeyWithoutValue", R"([{"time": 0}])", "/curve/0", "a key with \"value\""},
        BadCurve{"UnknownKeyField", R"([{"time": 0, "value": 1, "slope": 2}])", "/curve/0/slope", "no such key field"},
        BadCurve{"ThreeNumbers", R"([[0, 1, 2]])", "/curve/0", "a key [time, value]"},
        BadCurve{"ValueBeyondTheFloats", R"([[0, 1e9]])", "/curve/0/1", "expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveContent, ABindingMayTargetADataAssetByItsFile) {
    testsupport::TempContent content(std::map<std::string, std::string>{
        {"data/Bell.json", R"({"type": "Bell"})"},
        {"templates/T.json", R"({"name": "T", "components": [{"type": "Holder", "onUse": [
            {"target": "data/Bell.json", "method": "Bell.Ring"}, {"target": "data/Bell.json", "method": "Bell.Ring"}]}]})"},
        {"templates/Missing.json", R"({"name": "M", "components": [{"type": "Holder", "onUse": [
            {"target": "data/NoSuch.json", "method": "Bell.Ring"}]}]})"},
    });
    ContentLoader loader(content.root(), registry);
    TemplateRef t = loader.LoadTemplate("templates/T.json");
    Ref<Bell> bell = loader.LoadAsset<Bell>("data/Bell.json");
    ASSERT_TRUE(t && bell);
    t->GetComponent<Holder>()->onUse.Invoke();
    EXPECT_EQ(bell->rings, 2) << "both bindings reach the one shared asset";
    try {
        loader.LoadTemplate("templates/Missing.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("data/NoSuch.json"), std::string::npos) << e.what();
    }
}

}  // namespace
