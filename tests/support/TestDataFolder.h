#pragma once
// A folder of one test's own under the build's test-data folder, for what a
// test wants to find again by name after a failure (a sim run's dumps, a
// command's data folder). It is test-data/<area>-<test name> (a
// parameterised test's "/" becomes "."), emptied when made and removed when
// the fixture holding it goes, unless the test failed: what is left then is
// there to look at. Made outside a test (a suite's shared folder) it is
// test-data/<area> and always removed. The folder is one level under
// test-data, so nothing is left around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// The running test's name with the "/" of a parameterised one as ".", or "".
inline std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "";
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

class TestDataFolder {
public:
    explicit TestDataFolder(const std::string& area)
        : inTest_(::testing::UnitTest::GetInstance()->current_test_info() != nullptr),
          path_(std::filesystem::path(SAURPARK_BINARY_DIR) / "test-data" /
                (inTest_ ? area + "-" + TestName() : area)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestDataFolder() {
        std::error_code ec;
        if (!(inTest_ && ::testing::Test::HasFailure())) std::filesystem::remove_all(path_, ec);
    }
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    bool inTest_;
    std::filesystem::path path_;
};

}  // namespace testsupport
