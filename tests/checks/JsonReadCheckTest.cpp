// No test reads a JSON value through ["key"]; the check itself finds what
// it must on small samples; and the tests' build makes a read the check
// cannot see (a key in a variable) fail loudly.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "checks/JsonReads.h"

namespace {

TEST(JsonReadCheck, NoTestReadsThroughAQuotedSubscript) {
    const auto findings = jsonreads::Check(std::filesystem::path(SAURPARK_SOURCE_DIR) / "tests");
    std::string all;
    for (const auto& f : findings) all += f + "\n";
    EXPECT_TRUE(findings.empty()) << "read these with at, value, contains or testsupport::At:\n" << all;
}

TEST(JsonAssert, AConstReadOfAMissingKeyThrowsInEveryBuildType) {
    const nlohmann::json dump = {{"cash", 5}};
    const std::string key = "dinosaurs";
    EXPECT_THROW(static_cast<void>(dump[key]), std::logic_error);
    EXPECT_EQ(dump[std::string("cash")], 5);
}

struct Sample {
    const char* code;
    std::vector<int> lines;  // the lines refused
};

class JsonReadRule : public ::testing::TestWithParam<Sample> {};

TEST_P(JsonReadRule, RefusesReadsAndAllowsWrites) {
    EXPECT_EQ(jsonreads::Reads(GetParam().code), GetParam().lines) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, JsonReadRule,
    ::testing::Values(
        // Reads, however they are used.
        Sample{"EXPECT_EQ(dump[\"cash\"], 5);", {1}}, Sample{"int c = dump[\"a\"][\"b\"].get<int>();", {1}},
        Sample{"x = f()[\"a\"];", {1}}, Sample{"if (s[\"visitors\"].is_object()) {}", {1}},
        Sample{"a[0][\"name\"] == b;", {1}}, Sample{"EXPECT_EQ(d [ \"k\" ] , 1);", {1}},
        Sample{"bool same = j[\"a\"] == 1;", {1}}, Sample{"j[\"list\"].push_back(1);", {1}},
        Sample{"ok();\nfoo(\n  j[\"a\"]);", {3}},
        // Writes, and what only looks like a subscript.
        Sample{"j[\"cash\"] = 5;", {}}, Sample{"j[\"a\"][\"b\"] = {1, 2};", {}}, Sample{"j[\"n\"] += 1;", {}},
        Sample{"j[\"a\"][i] <<= 1;", {}}, Sample{"j.at(\"cash\"); j.value(\"k\", 0); j.contains(\"k\");", {}},
        Sample{"auto s = \"x[\\\"cash\\\"]\";", {}}, Sample{"// dump[\"cash\"] in a comment", {}},
        Sample{"/* dump[\"cash\"]\n */ int x;", {}}, Sample{"auto t = R\"({\"list\": [\"A\"], \"b\": x[\"c\"]})\";", {}},
        Sample{"auto t = R\"z(a)\" x[\"c\"])z\";", {}}, Sample{"char q = '\"'; v[i];", {}},
        Sample{"int n = 1'000; auto l = [\"a\"]; ", {}}, Sample{"auto j = json::parse(R\"([\"a\"])\");", {}},
        Sample{"m[key]; v[0];", {}}));

}  // namespace
