#pragma once
// WebStorage: the data folder in the browser. The page's files live in
// memory; the data folder is an IndexedDB file system (emscripten's IDBFS)
// mounted over it, read in before the game starts and written back after
// every frame that made a durable write (a save, a journal record, the
// preferences) and when the page is hidden. One write-back runs at a time; a
// change made meanwhile is written by the next one.
#include <cstdint>
#include <functional>
#include <string>

namespace app::web {

class WebStorage {
public:
    static constexpr const char* kFolder = "/data";

    // Mounts the folder and reads it in; `ready` runs once it is there (with
    // an empty error) or the browser refused (its message).
    static void Open(std::function<void(const std::string& error)> ready);
    // Writes back when the data folder changed since the last write-back.
    static void SyncIfChanged();
    // Writes back now (the page is going away).
    static void Sync();
    // Write-backs finished so far, and the last failure ("" when none).
    static int syncsDone();
    // A write-back runs, or the folder changed since the last one started.
    static bool pending();
    static const std::string& lastError();

    // Called from the page's script when a read-in or write-back ends.
    static void Finished(bool readIn, const char* error);

private:
    static void Start();
};

}  // namespace app::web
