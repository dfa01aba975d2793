#include "app/web/WebStorage.h"

#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"

EM_JS_DEPS(saurpark_storage, "$stringToNewUTF8");

// populate true reads IndexedDB into the folder, false writes the folder out.
EM_JS(void, saurpark_storage_sync, (const char* folder, int mount, int populate), {
    var dir = UTF8ToString(folder);
    var done = function(err) {
        var text = err ? stringToNewUTF8(String(err.message || err)) : 0;
        Module._saurpark_storage_finished(populate, text);
        if (text) _free(text);
    };
    try {
        if (mount) {
            FS.mkdirTree(dir);
            FS.mount(IDBFS, {}, dir);
        }
        FS.syncfs(!!populate, done);
    } catch (e) {
        done(e);
    }
});

extern "C" EMSCRIPTEN_KEEPALIVE void saurpark_storage_finished(int readIn, const char* error) {
    app::web::WebStorage::Finished(readIn != 0, error);
}

namespace app::web {
namespace {

struct State {
    std::function<void(const std::string&)> ready;
    bool inFlight = false;
    bool again = false;    // a change came while a write-back ran
    uint64_t written = 0;  // the durable-write count the last write-back started at
    int done = 0;
    std::string error;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void WebStorage::Open(std::function<void(const std::string& error)> ready) {
    S().ready = std::move(ready);
    S().inFlight = true;
    saurpark_storage_sync(kFolder, 1, 1);
}

void WebStorage::Start() {
    State& s = S();
    if (s.inFlight) {
        s.again = true;
        return;
    }
    s.inFlight = true;
    s.again = false;
    s.written = engine::DataFolder::DurableWrites();
    saurpark_storage_sync(kFolder, 0, 0);
}

void WebStorage::SyncIfChanged() {
    if (engine::DataFolder::DurableWrites() != S().written) Start();
}

void WebStorage::Sync() { Start(); }

int WebStorage::syncsDone() { return S().done; }
bool WebStorage::pending() { return S().inFlight || S().again || engine::DataFolder::DurableWrites() != S().written; }
const std::string& WebStorage::lastError() { return S().error; }

void WebStorage::Finished(bool readIn, const char* error) {
    State& s = S();
    s.inFlight = false;
    if (readIn) {
        s.written = engine::DataFolder::DurableWrites();
        auto ready = std::move(s.ready);
        s.ready = nullptr;
        if (ready) ready(error ? error : "");
        return;
    }
    ++s.done;
    if (error) {
        s.error = error;
        engine::Log::Error(std::string("web: the data folder was not stored in the browser: ") + error);
    }
    if (s.again) Start();
}

}  // namespace app::web
