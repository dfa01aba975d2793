// The xvfb-run prefix for tests that open a window.
//
// ctest runs test programs side by side, and `xvfb-run -a` alone starts its
// search for a free display at 99 and takes the first number without a lock
// file: two runs that start together can pick the same number, and the later
// one fails because the server is already active. Each call here starts the
// search at a number of its own (from the process id and a call counter), so
// runs started at the same moment look in different places.
//
// The server runs with -noreset. Without it, the X server resets when its
// last client goes and signals xvfb-run again, and a signal that lands while
// xvfb-run removes its temporary folder makes it fail with "problem while
// cleaning up temporary directory" and exit 5 whatever the game returned
// (about one run in fifty of a game that exits at once, on a loaded machine).
#pragma once

#include <unistd.h>

#include <atomic>
#include <string>

namespace testsupport {

// "xvfb-run -a -n N -s '-noreset -screen 0 SCREEN' " ready to have a command appended.
inline std::string XvfbRun(const std::string& screen) {
    static std::atomic<unsigned> calls{0};
    const unsigned n = 100 + (static_cast<unsigned>(getpid()) * 7 + calls++ * 131) % 2000;
    return "xvfb-run -a -n " + std::to_string(n) + " -s '-noreset -screen 0 " + screen + "' ";
}

}  // namespace testsupport
