// The folders tests write in sit one level under their root, whatever the
// test's name, and go when their holder does: a parameterised test's name
// holds a "/", which used to leave a parent folder behind after every run.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "support/TestDataFolder.h"

namespace {

namespace fs = std::filesystem;

class TestFolders : public ::testing::TestWithParam<int> {};

TEST_P(TestFolders, SitOneLevelUnderTheirRootAndGoWithTheirHolder) {
    fs::path temp, data;
    {
        const testsupport::TempFolder t;
        const testsupport::TestDataFolder d("folders");
        temp = t.Path();
        data = d.Path();
        EXPECT_TRUE(fs::is_directory(temp));
        EXPECT_TRUE(fs::is_directory(data));
        EXPECT_EQ((temp.parent_path() / "").string(), (fs::path(::testing::TempDir()) / "").string()) << temp;
        EXPECT_EQ(data.parent_path(), fs::path(SAURPARK_BINARY_DIR) / "test-data") << data;
        EXPECT_EQ(data.filename(), "folders-SitOneLevelUnderTheirRootAndGoWithTheirHolder." +
                                       std::to_string(GetParam()));
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(data));
}

INSTANTIATE_TEST_SUITE_P(Any, TestFolders, ::testing::Values(0, 1));

}  // namespace
