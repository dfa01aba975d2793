#pragma once
// GameHost: the game as both front ends run it. It owns the world, the
// content loader and the platform services in the data folder, loads the
// start scene, and turns the front end's frames and application events into
// engine calls. `saurpark play` feeds it measured frame times; `saurpark sim`
// feeds fixed steps and a fake wall clock.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/World.h"

namespace engine {
class FakeWallClock;
}

namespace app {

struct HostOptions {
    std::filesystem::path contentDir;  // empty: resolved by engine::ContentFolder
    std::string dataDir;               // empty: resolved from the environment
    uint64_t seed = 0;                 // 0: from the wall clock
    std::optional<engine::DateTime> clockStart;  // set: a fake wall clock that follows game time
    std::string startScene = "Loading";
    bool headless = true;
    // The screen the interface lays out for; the desktop replaces it with the
    // window's size. A phone held upright by default.
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::World& world() { return *world_; }
    engine::ContentLoader& content() { return *content_; }
    const HostOptions& options() const { return options_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    engine::FakeWallClock* fakeClock() const { return fakeClock_.get(); }

    // One frame of dt game seconds; a fake wall clock moves with it.
    void Step(float dt);

    // Application events. Quit sends the quit event once and ends the run.
    void Pause();
    void Resume();
    void FocusLost();
    void FocusGained();
    void Quit();
    bool quitting() const { return quit_; }
    // The errors of the first scene that failed to load; empty while all loaded.
    const std::string& sceneFailure() const { return sceneFailure_; }

private:
    HostOptions options_;
    std::filesystem::path dataFolder_;
    std::shared_ptr<engine::FakeWallClock> fakeClock_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::ContentLoader> content_;
    bool quit_ = false;
    std::string sceneFailure_;
};

}  // namespace app
