// The game's page: reads the browser's storage into the data folder, then
// runs the game on the browser's animation frames. The page's address may
// ask for a repeatable run: "?fixedstep" steps every frame by 1/60 s with
// seed 1, as the tests want; "seed=N" picks the random seed.
//
// The page's script (shell.html) and the tests reach the game through the
// functions below, called with Module.ccall.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/SimDriver.h"
#include "app/web/WebGame.h"
#include "app/web/WebStorage.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

std::unique_ptr<app::web::WebGame> game;
std::string reply;  // the text the last call below returned

EM_JS(char*, saurpark_page_query, (), { return stringToNewUTF8(location.search || ""); });
EM_JS(void, saurpark_page_status, (const char* text, int failed), {
    if (Module.setStatus) Module.setStatus(UTF8ToString(text), !!failed);
});

// "key" or "key=value" in the page's address.
bool QueryHas(const std::string& query, const std::string& key, std::string* value = nullptr) {
    size_t at = 0;
    while (at < query.size()) {
        if (query[at] == '?' || query[at] == '&') ++at;
        const size_t end = std::min(query.find('&', at), query.size());
        const std::string part = query.substr(at, end - at);
        const size_t eq = part.find('=');
        if (part.substr(0, eq) == key) {
            if (value) *value = eq == std::string::npos ? "" : part.substr(eq + 1);
            return true;
        }
        at = end;
    }
    return false;
}

void Fail(const std::string& why) {
    std::fprintf(stderr, "saurpark: %s\n", why.c_str());
    saurpark_page_status(why.c_str(), 1);
}

void OneFrame(void*) {
    if (!game) return;
    try {
        if (game->Frame(emscripten_get_now())) return;
        Fail(game->host().sceneFailure());
    } catch (const std::exception& e) {
        Fail(std::string("the game stopped: ") + e.what());
    }
    emscripten_cancel_main_loop();
}

bool OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!game) return false;
    if (e->hidden)
        game->PageHidden();
    else
        game->PageShown();
    return true;
}

void Start(const std::string& storageError) {
    if (!storageError.empty())
        engine::Log::Warning("web: the browser's storage could not be read (" + storageError +
                             "); this visit's progress may not be kept");
    char* raw = saurpark_page_query();
    const std::string query = raw ? raw : "";
    std::free(raw);

    app::web::WebOptions options;
    options.host.contentDir = "/content";
    options.host.dataDir = app::web::WebStorage::kFolder;
    options.fixedStep = QueryHas(query, "fixedstep");
    std::string seed;
    if (QueryHas(query, "seed", &seed)) options.host.seed = std::strtoull(seed.c_str(), nullptr, 10);
    if (options.fixedStep && options.host.seed == 0) options.host.seed = 1;
    try {
        game = std::make_unique<app::web::WebGame>(options);
    } catch (const std::exception& e) {
        Fail(std::string("the game could not start: ") + e.what());
        return;
    }
    emscripten_set_visibilitychange_callback(nullptr, false, OnVisibility);
    saurpark_page_status("", 0);
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, false);
}

}  // namespace

extern "C" {

// The state as `saurpark sim --dump` writes it, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* saurpark_state() {
    reply = game ? app::SimDriver::StateOf(game->host()).dump() : "null";
    return reply.c_str();
}

// The frames drawn, the game seconds played, the last frame's milliseconds,
// whether the page is hidden, the storage write-backs finished and whether
// one is still to come.
EMSCRIPTEN_KEEPALIVE const char* saurpark_frames() {
    nlohmann::json j = nullptr;
    if (game)
        j = {{"frames", game->frames()},
             {"played", game->played()},
             {"frameMs", game->lastFrameMs()},
             {"hidden", game->hidden()},
             {"syncs", app::web::WebStorage::syncsDone()},
             {"storing", app::web::WebStorage::pending()},
             {"syncError", app::web::WebStorage::lastError()}};
    reply = j.dump();
    return reply.c_str();
}

// The world position of the first active object of that name, or null.
EMSCRIPTEN_KEEPALIVE const char* saurpark_locate(const char* name) {
    nlohmann::json j = nullptr;
    if (game && name)
        for (auto* t : game->host().world().FindObjectsOfType<engine::Transform>()) {
            if (t->gameObject().name() != name || !t->gameObject().activeInHierarchy()) continue;
            const glm::vec3 p = t->position();
            j = nlohmann::json::array({p.x, p.y, p.z});
            break;
        }
    reply = j.dump();
    return reply.c_str();
}

// The page is going away (closed, or left for another): save as when hidden.
EMSCRIPTEN_KEEPALIVE void saurpark_page_leaving() {
    if (game) game->PageHidden();
}

}  // extern "C"

int main() {
    saurpark_page_status("Loading your park...", 0);
    app::web::WebStorage::Open(Start);
    // The runtime lives on: the storage's answer and the animation frames call back in.
    return 0;
}
