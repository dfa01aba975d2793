#pragma once
// Scripted play in the real window for tests: runs the built game's `play`
// under a virtual X display in a data folder of the test's own (kept when the
// test fails, pictures and log included, to look at), and measures regions
// of the pictures it takes.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/desktop/Screenshot.h"
#include "support/RunCommand.h"
#include "support/SimRun.h"
#include "support/Xvfb.h"

namespace testsupport {

class WindowRun {
public:
    explicit WindowRun(const std::string& area) : folder_(area) {}

    static bool CanRun() { return std::filesystem::exists("/usr/bin/xvfb-run"); }
    static std::filesystem::path Game() { return std::filesystem::path(SAURPARK_BINARY_DIR) / "saurpark"; }

    const std::filesystem::path& Dir() const { return folder_.Data(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    // Writes a script into the folder and returns its path.
    std::filesystem::path Script(const std::string& name, const std::string& lines) const {
        std::ofstream(folder_ / name) << lines;
        return folder_ / name;
    }

    struct Result {
        int code = -1;
        std::string output;
    };
    // `saurpark play --no-sound --data-dir <folder>/data ARGS` under a virtual
    // display (without one when `display` is false); the output goes to log.txt.
    // Under AddressSanitizer leaks are not checked: the GL driver and D-Bus
    // leave blocks behind in libraries unloaded before the report names them.
    Result Play(const std::string& args, bool display = true, const std::string& data = "data") const {
        std::string command = std::string(display ? XvfbRun("1920x1200x24") : "env -u DISPLAY -u WAYLAND_DISPLAY ") +
                              "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" + Game().string() +
                              "' play --no-sound --data-dir '" + (folder_ / data).string() + "' " + args + " 2>&1";
        auto [code, output] = RunCommand(command);
        std::ofstream(folder_ / "log.txt", std::ios::app) << "$ " << command << "\n" << output;
        return {code, output};
    }

private:
    SimRun folder_;  // test-data/<area>/<test>, kept when the test fails
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline Rgb PixelAt(const app::desktop::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

// The keeper as the window draws it: an orange shirt and a green backpack.
inline bool KeeperShirt(Rgb c) { return c.r > 170 && c.g > 80 && c.g < 170 && c.b < 90 && c.r > c.g + 50; }
inline bool KeeperPack(Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30 && c.r < 120; }

// A part of a picture in shares of its width and height.
struct Region {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};
inline std::ostream& operator<<(std::ostream& os, Region r) {
    return os << "[" << r.x0 << ".." << r.x1 << " x " << r.y0 << ".." << r.y1 << "]";
}

// What a region shows: how many colours (to 4 bits a channel, so smooth
// shading does not count as detail), the share of its most common one, and
// the share of its pixels that match a test.
struct RegionLook {
    size_t colours = 0;
    double flat = 0.0;  // the most common colour's share: 1 is a single flat colour
    size_t pixels = 0;
};

inline RegionLook Look(const app::desktop::Image& img, Region r) {
    std::map<uint32_t, size_t> counts;
    const int x0 = static_cast<int>(r.x0 * static_cast<float>(img.width)), x1 = static_cast<int>(r.x1 * static_cast<float>(img.width));
    const int y0 = static_cast<int>(r.y0 * static_cast<float>(img.height)), y1 = static_cast<int>(r.y1 * static_cast<float>(img.height));
    RegionLook look;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = PixelAt(img, x, y);
            ++counts[uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 | uint32_t(c.b >> 4)];
            ++look.pixels;
        }
    size_t most = 0;
    for (auto& [colour, n] : counts) most = std::max(most, n);
    look.colours = counts.size();
    look.flat = look.pixels ? static_cast<double>(most) / static_cast<double>(look.pixels) : 1.0;
    return look;
}

// The share of a region's pixels for which `match` holds.
template <class Fn>
inline double Share(const app::desktop::Image& img, Region r, Fn&& match) {
    const int x0 = static_cast<int>(r.x0 * static_cast<float>(img.width)), x1 = static_cast<int>(r.x1 * static_cast<float>(img.width));
    const int y0 = static_cast<int>(r.y0 * static_cast<float>(img.height)), y1 = static_cast<int>(r.y1 * static_cast<float>(img.height));
    size_t hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            hits += match(PixelAt(img, x, y));
            ++all;
        }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

}  // namespace testsupport
