#include "app/GameHost.h"

#include <chrono>

#include "app/ContentSetup.h"
#include "app/meshes/ModelLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StateReport.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/core/SoundLibrary.h"

namespace app {
namespace {

// The "sprites" section of the headless dump: every image on screen that shows
// a sprite, by object path, with the sprite's name and its size in canvas
// units (null when no file provides it), so a headless run can tell which
// pictures the player sees without drawing them.
nlohmann::json SpritesShown(engine::World& world) {
    nlohmann::json shown = nlohmann::json::object();
    const auto* catalog = world.FindSystem<engine::SpriteCatalog>();
    for (engine::Image* image : world.FindObjectsOfType<engine::Image>()) {
        if (image->sprite.empty() || !image->isActiveAndEnabled()) continue;
        const engine::SpriteInfo* info = catalog ? catalog->Find(image->sprite) : nullptr;
        shown[image->gameObject().Path()] = {
            {"sprite", image->sprite},
            {"size", info ? nlohmann::json::array({info->size.x, info->size.y}) : nlohmann::json()}};
    }
    return {{"count", catalog ? catalog->all().size() : 0}, {"shown", shown}};
}

}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
    options_.contentDir = engine::ContentFolder::Resolve(options_.contentDir.string());

    dataFolder_ = engine::DataFolder::Resolve(options_.dataDir);
    engine::DataFolder::Set(dataFolder_);
    engine::DataFolder::Ensure();

    if (options_.clockStart) {
        fakeClock_ = engine::WallClock::UseFake(*options_.clockStart);
    } else {
        engine::WallClock::UseReal();
    }
    uint64_t seed = options_.seed;
    if (seed == 0) seed = static_cast<uint64_t>(engine::WallClock::UtcTicks());
    engine::Random::InitState(seed);

    engine::Preferences::OpenInDataFolder();
    engine::Analytics::UseDataFolder();
    engine::Notifications::UseDataFolder();

    engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);
    // The content names the dinosaur meshes; both front ends need them so
    // bounds and visibility agree between the window and the headless run.
    meshes::ModelLibrary::RegisterAll();
    RegisterAllContent(engine::ComponentRegistry::Global());
    game::SoundLibrary::SetFolder(options_.contentDir / "sounds");
    world_ = std::make_unique<engine::World>();
    // Sprite names and sizes for both front ends; only the desktop draws them.
    for (const auto& problem : world_->GetSystem<engine::SpriteCatalog>().Load(options_.contentDir))
        engine::Log::Error("sprites: " + problem.Text());
    engine::StateReport::Set("sprites", [this] { return SpritesShown(*world_); });
    content_ = std::make_unique<engine::ContentLoader>(options_.contentDir);
    // A scene that cannot be built leaves the game with nothing to run: the
    // front ends end with its errors rather than play on an empty world.
    world_->SetSceneLoader([this](engine::Scene& scene, const std::string& name) {
        try {
            content_->LoadScene(scene, engine::ContentLoader::SceneFile(name));
        } catch (const std::exception& e) {
            if (sceneFailure_.empty()) sceneFailure_ = "scene " + name + " failed to load:\n" + e.what();
            throw;
        }
    });
    world_->LoadSceneAsync(options_.startScene, engine::LoadSceneMode::Single);
}

GameHost::~GameHost() {
    engine::StateReport::Remove("sprites");
    // The world goes first: its objects refer to templates the loader owns.
    world_.reset();
    content_.reset();
    engine::Preferences::Close();
    if (fakeClock_) engine::WallClock::UseReal();
}

void GameHost::Step(float dt) {
    if (fakeClock_) fakeClock_->Advance(dt);
    world_->Step(dt);
    engine::Notifications::DeliverDue();
}

void GameHost::Pause() {
    world_->SendApplicationPause(true);
    engine::Preferences::OnApplicationPause(true);
}

void GameHost::Resume() { world_->SendApplicationPause(false); }
void GameHost::FocusLost() { world_->SendApplicationFocus(false); }
void GameHost::FocusGained() { world_->SendApplicationFocus(true); }

void GameHost::Quit() {
    if (quit_) return;
    quit_ = true;
    world_->SendApplicationQuit();
    engine::Preferences::OnApplicationQuit();
}

}  // namespace app
