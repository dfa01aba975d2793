#pragma once
// AutoplayHarness: plays the autoplay player for hours as sittings, each its
// own `saurpark autoplay` process on the same data folder. A sitting ends as
// a player closes the game or is killed with SIGKILL at a random moment;
// between sittings the wall clock jumps on, now and then by hours (a player
// coming back to passive income). After every sitting it checks what a
// player relies on: the save reads, nothing bought is lost, the cash never
// goes negative, no error line is logged, object counts stay bounded and the
// memory stays flat after warm-up. Everything goes into the report.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/autoplay/AutoplayReport.h"

namespace app {

struct HarnessOptions {
    double hours = 0.5;            // game time to play, over all sittings
    uint64_t seed = 1;
    std::string dataDir;           // empty: a fresh folder of its own, removed at the end
    std::filesystem::path report;  // empty: only the summary on stdout
    std::string contentDir;
    int fps = 60;
    std::filesystem::path saurpark;  // the command to start the sittings (default: this program)
    double minSitting = 120.0, maxSitting = 900.0;  // game seconds
    double killChance = 0.4;       // of a sitting ending in SIGKILL
    double awayChance = 0.25;      // of a long time away before the next sitting
};

class AutoplayHarness {
public:
    explicit AutoplayHarness(HarnessOptions options);
    // Plays, checks and writes the report; 0 when every invariant held, 1
    // otherwise (the summary names each violation).
    int Run();

private:
    HarnessOptions options_;
};

}  // namespace app
