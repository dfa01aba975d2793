// The browser build played in headless Chromium as a player would on a
// phone: the page loads to the title, a touch starts play, the joystick is
// dragged under the finger to pick up the coins and reach the first purchase
// spot, standing still buys it; hiding the page pauses and saves, the save
// read back out of the page reads in `saurpark save dump`, and after a reload
// the purchase is still there. Screenshots are checked for what must show.
//
// Needs the web build (scripts/web, in build-web/ or $SAURPARK_WEB_BUILD),
// Chromium's headless shell (or Chromium) and python3 to serve the page;
// without them the program prints "skipped: ..." and exits with 77, which
// ctest reports as skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <glm/glm.hpp>

#include "DevToolsPipe.h"
#include "app/desktop/Screenshot.h"
#include "support/JsonRead.h"
#include "support/RunCommand.h"
#include "support/TestDataFolder.h"

extern char** environ;

namespace fs = std::filesystem;
using app::desktop::Image;
using testsupport::At;
using testsupport::DevToolsPipe;

namespace {

constexpr int kWidth = 360, kHeight = 640;  // a phone held upright, in CSS pixels

fs::path WebBuild() {
    if (const char* dir = std::getenv("SAURPARK_WEB_BUILD"); dir && *dir) return dir;
    return fs::path(SAURPARK_SOURCE_DIR) / "build-web";
}

std::optional<fs::path> Browser() {
    for (const char* name : {"/usr/bin/chromium-headless-shell", "/usr/bin/chromium"})
        if (::access(name, X_OK) == 0) return fs::path(name);
    return std::nullopt;
}

// Why the test cannot run here, or "" when it can.
std::string Missing() {
    if (!fs::exists(WebBuild() / "saurpark.html"))
        return "no web build at " + (WebBuild() / "saurpark.html").string() + " (run scripts/web --build-only)";
    if (!Browser()) return "no headless Chromium (apt-get install chromium-headless-shell; scripts/setup-web does)";
    if (::access("/usr/bin/python3", X_OK) != 0) return "no python3 to serve the page";
    return "";
}

// python3's file server on a free port of the loopback address, for the page's files.
class PageServer {
public:
    explicit PageServer(const fs::path& folder) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("no pipe for the page server");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string dir = folder.string();
        std::vector<std::string> args = {"/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                         "--directory", dir, "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) throw std::runtime_error("cannot start python3's http.server");
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        std::string line;
        char c;
        while (line.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) line.push_back(c);
        ::close(out[0]);
        const size_t at = line.find(" port ");
        if (at == std::string::npos) throw std::runtime_error("the page server said: " + line);
        port_ = std::stoi(line.substr(at + 6));
    }
    ~PageServer() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// What the screenshots must show: the portrait canvas filling the page, with
// a picture in it (not one flat colour).
size_t Colours(const Image& image) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7)
        seen.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    return seen.size();
}

double Difference(const Image& a, const Image& b) {
    if (a.rgba.size() != b.rgba.size()) return 1.0;
    size_t changed = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (std::abs(int(a.rgba[i]) - int(b.rgba[i])) + std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) +
                std::abs(int(a.rgba[i + 2]) - int(b.rgba[i + 2])) > 30)
            ++changed;
    return double(changed) / double(a.rgba.size() / 4);
}

class WebPage : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                                         "--window-size=" + std::to_string(kWidth) + "," + std::to_string(kHeight),
                                         "--autoplay-policy=no-user-gesture-required"};
        browser_.emplace(*Browser(), folder_ / "profile", args);
        browser_->Send("Emulation.setDeviceMetricsOverride",
                       {{"width", kWidth}, {"height", kHeight}, {"deviceScaleFactor", 1}, {"mobile", true}});
        browser_->Send("Emulation.setTouchEmulationEnabled", {{"enabled", true}, {"maxTouchPoints", 5}});
    }
    void TearDown() override {
        if (HasFailure() && browser_)
            for (const auto& line : browser_->console()) std::printf("page console: %s\n", line.c_str());
    }

    nlohmann::json Call(const std::string& function) {
        const nlohmann::json text = browser_->Evaluate("typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('" +
                                                       function + "', 'string', [], []) : 'null'");
        return nlohmann::json::parse(text.get<std::string>());
    }
    nlohmann::json Frames() { return Call("saurpark_frames"); }
    nlohmann::json State() { return Call("saurpark_state"); }
    std::optional<glm::vec3> Locate(const std::string& name) {
        const nlohmann::json text = browser_->Evaluate(
            "typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('saurpark_locate', 'string', ['string'], ['" +
            name + "']) : 'null'");
        const nlohmann::json p = nlohmann::json::parse(text.get<std::string>());
        if (!p.is_array()) return std::nullopt;
        return glm::vec3(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
    }
    double Played() {
        const nlohmann::json f = Frames();
        return f.is_object() ? f.value("played", 0.0) : 0.0;
    }
    // Waits (in real time, for the browser) until the game has played `seconds` more.
    void PlayFor(double seconds) {
        const double until = Played() + seconds;
        WaitFor("the game to play " + std::to_string(seconds) + " s", [&] { return Played() >= until; });
    }
    template <class Done>
    void WaitFor(const std::string& what, Done done, std::chrono::seconds limit = std::chrono::seconds(180)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("timed out waiting for " + what);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));  // the browser works meanwhile
        }
    }
    Image Screenshot(const std::string& name) {
        const std::string png = browser_->Screenshot();
        const fs::path file = folder_ / (name + ".png");
        std::ofstream(file, std::ios::binary) << png;
        return app::desktop::Screenshot::ReadPng(file);
    }
    void Touch(const std::string& type, glm::vec2 at) {
        nlohmann::json points = nlohmann::json::array();
        if (type != "touchEnd") points.push_back({{"x", at.x}, {"y", at.y}, {"id", 1}});
        browser_->Send("Input.dispatchTouchEvent", {{"type", type}, {"touchPoints", points}});
    }
    // The finger goes down on the lower screen, where the stick appears under
    // it, and drags towards the object until the keeper is that close.
    void WalkTo(const std::string& name, float within) {
        const glm::vec2 finger(kWidth * 0.5f, kHeight * 0.75f);
        Touch("touchStart", finger);
        WaitFor("the keeper to reach " + name, [&] {
            const auto target = Locate(name);
            const nlohmann::json state = State();
            const auto& p = At(state, "keeper/position");
            glm::vec2 d(target ? target->x - p.at(0).get<float>() : 0.0f, target ? target->z - p.at(2).get<float>() : 0.0f);
            if (!target || glm::length(d) <= within) return true;
            d = glm::normalize(d) * 40.0f;
            Touch("touchMove", finger + glm::vec2(d.x, -d.y));  // screen y runs down, the park's z up the screen
            PlayFor(0.1);
            return false;
        });
        Touch("touchEnd", finger);
    }
    nlohmann::json Purchase(const nlohmann::json& state, const std::string& spot) {
        for (const auto& p : At(state, "purchases"))
            if (p.value("name", "") == spot) return p;
        return nullptr;
    }
    // The park's title ("Touch to play") once the loading screen has gone.
    void WaitForTitle() {
        WaitFor("the title", [&] { return Locate("StartPress").has_value() && !Locate("ProgressBar").has_value(); });
    }
    void SetHidden(bool hidden) {
        const std::string v = hidden ? "true" : "false";
        browser_->Evaluate("Object.defineProperty(document, 'hidden', {value: " + v + ", configurable: true});"
                           "Object.defineProperty(document, 'visibilityState', {value: '" +
                           std::string(hidden ? "hidden" : "visible") +
                           "', configurable: true});"
                           "document.dispatchEvent(new Event('visibilitychange')); true");
    }

    testsupport::TestDataFolder folder_{"web"};
    PageServer server_{WebBuild()};
    std::optional<DevToolsPipe> browser_;
};

TEST_F(WebPage, PlaysFromTheTitleToTheFirstPurchaseAndKeepsItAfterAReload) {
    const auto started = std::chrono::steady_clock::now();
    browser_->Send("Page.navigate", {{"url", server_.Url("saurpark.html?fixedstep")}});
    WaitForTitle();
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Image title = Screenshot("title");
    ASSERT_EQ(title.width, kWidth);
    ASSERT_EQ(title.height, kHeight);
    EXPECT_GT(Colours(title), 20u) << "the title is drawn";

    // The first touch starts play.
    const glm::vec2 centre(kWidth * 0.5f, kHeight * 0.5f);
    Touch("touchStart", centre);
    PlayFor(0.1);
    Touch("touchEnd", centre);
    PlayFor(0.5);
    EXPECT_FALSE(Locate("StartPress").has_value()) << "the touch started play";

    // The coins beside the start pay for the entrance walk.
    const nlohmann::json before = State();
    const double frameStart = Played();
    const auto walkStarted = std::chrono::steady_clock::now();
    for (const char* coins : {"CoinsEast1", "CoinsWest1", "CoinsWest2", "CoinsEast2"}) WalkTo(coins, 0.3f);
    PlayFor(2.0);
    const nlohmann::json rich = State();
    EXPECT_GT(rich.value("cash", 0), before.value("cash", 0)) << "the coins were picked up";
    const double walkedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - walkStarted).count();
    const double msPerFrame = 1000.0 * walkedSeconds / ((Played() - frameStart) * 60.0);

    WalkTo("EntranceWalkSpot", 0.3f);
    WaitFor("the entrance walk to be bought", [&] {
        const nlohmann::json spot = Purchase(State(), "EntranceWalkSpot");
        return spot.is_object() && spot.value("isPurchased", false);
    });
    PlayFor(2.5);  // the tile rises
    const Image bought = Screenshot("bought");
    EXPECT_GT(Colours(bought), 20u);
    EXPECT_GT(Difference(title, bought), 0.05) << "the park shows instead of the title";

    // Hiding the page pauses the game and saves; the save goes to the browser's storage.
    SetHidden(true);
    WaitFor("the save to reach the browser's storage", [&] {
        const nlohmann::json f = Frames();
        return f.value("hidden", false) && !f.value("storing", true);
    });
    const double hiddenAt = Played();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Played(), hiddenAt) << "no game time passes while the page is hidden";
    EXPECT_EQ(Frames().value("syncError", "?"), "");

    // The save read out of the page is the desktop's format.
    const auto base64 = browser_->Evaluate(
        "(() => { const b = Module.FS.readFile('/data/save.txt'); let s = '';"
        " for (let i = 0; i < b.length; ++i) s += String.fromCharCode(b[i]); return btoa(s); })()").get<std::string>();
    const fs::path save = folder_ / "exported-save.txt";
    std::ofstream(save, std::ios::binary) << DevToolsPipe::Base64Decode(base64);
    auto [code, dump] = testsupport::RunCommand("'" + (fs::path(SAURPARK_BINARY_DIR) / "saurpark").string() +
                                                "' save dump '" + save.string() + "' 2>&1");
    ASSERT_EQ(code, 0) << dump;
    EXPECT_NE(dump.find("TilePurchase+SaveData"), std::string::npos) << dump.substr(0, 2000);

    SetHidden(false);
    PlayFor(0.2);

    // A reload finds the purchase kept.
    browser_->Send("Page.reload");
    WaitForTitle();
    PlayFor(0.5);
    const nlohmann::json spot = Purchase(State(), "EntranceWalkSpot");
    ASSERT_TRUE(spot.is_object());
    EXPECT_TRUE(spot.value("isPurchased", false)) << spot.dump();
    const Image again = Screenshot("reloaded");
    EXPECT_GT(Colours(again), 20u);

    std::printf("web: load to the title %.1f s, %.1f ms a frame (SwiftShader, %dx%d)\n", loadSeconds, msPerFrame, kWidth,
                kHeight);
    RecordProperty("loadSeconds", std::to_string(loadSeconds));
    RecordProperty("msPerFrame", std::to_string(msPerFrame));
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::string why = Missing(); !why.empty()) {
        std::printf("skipped: %s\n", why.c_str());
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
