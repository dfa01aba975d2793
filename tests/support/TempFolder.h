#pragma once
// A fresh folder under the test temp dir, removed when the test ends.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestDataFolder.h"

namespace testsupport {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // One level under the temp dir: a parameterised test's "/" would
        // leave a parent folder behind.
        const std::string test = TestName();
        std::string name = "saurpark-" + (test.empty() ? std::string("test") : test) + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(counter++);
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A content folder of the given files (name relative to the root -> text),
// removed when the test ends.
class TempContent {
public:
    explicit TempContent(const std::map<std::string, std::string>& files) {
        for (auto& [name, text] : files) {
            std::filesystem::create_directories((folder_ / name).parent_path());
            std::ofstream(folder_ / name) << text;
        }
    }
    const std::filesystem::path& root() const { return folder_.Path(); }

private:
    TempFolder folder_;
};

}  // namespace testsupport
