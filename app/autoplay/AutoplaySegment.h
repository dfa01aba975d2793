#pragma once
// AutoplaySegment: one sitting of the autoplay player, as its own process. It
// starts the game on the data folder (a fresh one, or the save the last
// sitting left), lets the bot play for a number of game seconds and quits as
// a player closes the game, unless the harness kills it first. What happens
// goes to an events file, one JSON line each, written straight through so a
// kill leaves every line before it: samples of the state every few seconds
// (cash, what is bought, memory, object counts), the bot's own events
// (purchases, catches, upgrades, videos) and every error line the game logs.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/GameHost.h"

namespace app {

struct SegmentOptions {
    HostOptions host;
    double seconds = 600.0;  // game seconds to play, then quit
    int fps = 60;
    uint64_t botSeed = 1;
    double sampleEvery = 5.0;  // game seconds between two samples
    std::filesystem::path events;
};

class AutoplaySegment {
public:
    // Plays to the end and quits; returns the exit code (0, or 1 when the
    // game could not run, with the reason on stderr and in the events).
    static int Run(const SegmentOptions& options);
    // The resident memory of this process in bytes (0 where it cannot be read).
    static uint64_t ResidentBytes();
};

}  // namespace app
