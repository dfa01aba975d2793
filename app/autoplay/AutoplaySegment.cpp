#include "app/autoplay/AutoplaySegment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/sim/SimDriver.h"
#include "engine/base/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace app {

using nlohmann::json;

namespace {

// The events file, appended to with one write per line.
class EventsFile {
public:
    explicit EventsFile(const std::filesystem::path& file) {
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) throw SimFailure("--events " + file.string() + ": " + std::strerror(errno));
    }
    ~EventsFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

    void Write(const json& line) {
        const std::string text = ScriptRunner::JsonText(line, -1) + "\n";
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw SimFailure(std::string("events file: ") + std::strerror(errno));
            done += static_cast<size_t>(n);
        }
    }

private:
    int fd_ = -1;
};

// Error lines may come from the timer's thread; they are written out on the
// main thread after each frame.
class ErrorLines {
public:
    ErrorLines() {
        sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            if (line.level != engine::LogLevel::Error) return;
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line.context.empty() ? line.text : line.text + " (" + line.context + ")");
        });
    }
    ~ErrorLines() { engine::Log::RemoveSink(sink_); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// The sample of the state the harness checks and the report draws.
json Sample(const json& s, const AutoplayBot& bot, engine::World& world, double time) {
    json purchased = json::array();
    if (s.contains("purchases") && s.at("purchases").is_array())
        for (const auto& p : s.at("purchases"))
            if (p.value("isPurchased", false)) purchased.push_back(p.value("name", ""));
    json caught = json::object();
    int piles = 0;
    if (s.contains("enclosures") && s.at("enclosures").is_array())
        for (const auto& e : s.at("enclosures")) {
            caught[e.value("name", "")] = e.value("caughtCount", 0);
            if (e.contains("pile") && e.at("pile").is_object()) piles += e.at("pile").value("count", 0);
        }
    // Pens with dinosaurs and an empty feeder: they sleep, and their visitors pay nothing.
    int hungry = 0;
    if (s.contains("feeds") && s.at("feeds").is_array())
        for (const auto& f : s.at("feeds"))
            if (f.value("count", 0) == 0 && caught.contains(f.value("enclosure", "")) &&
                caught.at(f.value("enclosure", "")).get<int>() > 0)
                ++hungry;
    int particles = 0;
    for (auto* p : world.FindObjectsOfType<engine::ParticleSystem>()) particles += p->particleCount();
    auto levels = [&](const char* key) {
        return s.contains(key) && s.at(key).is_object() && s.at(key).contains("levels") ? s.at(key).at("levels") : json::array();
    };
    auto section = [&](const char* key) { return s.contains(key) && s.at(key).is_object() ? s.at(key) : json::object(); };
    const json coins = section("coins"), visitors = section("visitors");
    // Where the visitors are: a crowd that never pays shows here first.
    json states = json::object();
    if (visitors.contains("each") && visitors.at("each").is_array())
        for (const auto& v : visitors.at("each")) {
            const std::string state = v.value("state", "");
            states[state] = states.value(state, 0) + 1;
        }
    return {{"kind", "sample"},
            {"t", time},
            {"wall", engine::WallClock::UtcNow().ToIso8601()},
            {"cash", s.value("cash", 0)},
            {"level", s.value("currentLevel", 0)},
            {"purchased", purchased},
            {"caught", caught},
            {"upgradeHouse", levels("upgradeHouse")},
            {"feederUpgrades", levels("feederUpgrades")},
            {"rss", AutoplaySegment::ResidentBytes()},
            {"objects", world.FindObjectsOfType<engine::Transform>(true).size()},
            {"coinsWorld", coins.value("world", 0)},
            {"coinsFlying", coins.value("flying", 0)},
            {"piles", piles},
            {"hungryPens", hungry},
            {"visitors", visitors.value("active", 0)},
            {"visitorsMax", visitors.value("max", 0)},
            {"visitorStates", states},
            {"particles", particles},
            {"tutorial", s.contains("tutorial") && s.at("tutorial").is_object() ? s.at("tutorial").value("step", -1) : -1},
            {"goal", bot.goal()},
            {"idle", bot.idle()}};
}

}  // namespace

uint64_t AutoplaySegment::ResidentBytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            uint64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return 0;
}

int AutoplaySegment::Run(const SegmentOptions& options) {
    EventsFile events(options.events);
    ErrorLines errors;
    SimOptions sim;
    sim.host = options.host;
    sim.seconds = options.seconds;
    sim.fps = options.fps;
    std::unique_ptr<SimInput> input = MakeCanvasInput();
    std::unique_ptr<AutoplayBot> bot;
    SimDriver* driver = nullptr;
    double nextSample = 0.0;
    bool started = false;
    auto flush = [&](double time) {
        for (auto& line : errors.Take()) events.Write({{"kind", "error"}, {"t", time}, {"text", line}});
        for (auto& e : bot->TakeEvents()) {
            e["t"] = time;
            events.Write(e);
        }
    };
    // After every frame: the bot looks and steers for the next one.
    sim.onFrame = [&](double time, int) {
        if (!driver) return;
        bot->Frame(time);
        flush(time);
        // The first sample once the park is there, then every few seconds.
        const json& s = bot->state();
        const bool parkShown = s.is_object() && s.contains("purchases") && s.at("purchases").is_array() &&
                               !s.at("purchases").empty();
        if (parkShown && (!started || time >= nextSample)) {
            json sample = Sample(s, *bot, driver->host().world(), time);
            if (!started) sample["first"] = true;
            started = true;
            nextSample = time + options.sampleEvery;
            events.Write(sample);
        }
    };
    try {
        SimDriver d(sim, {});
        driver = &d;
        bot = std::make_unique<AutoplayBot>(d.host(), *input, options.botSeed);
        events.Write({{"kind", "start"}, {"t", 0.0}, {"wall", engine::WallClock::UtcNow().ToIso8601()}, {"pid", ::getpid()}});
        d.Run();
        // The quit has run and saved: the last state as the next start must find it.
        json last = Sample(SimDriver::StateOf(d.host()), *bot, d.host().world(), d.time());
        last["last"] = true;
        flush(d.time());
        events.Write(last);
        events.Write({{"kind", "quit"}, {"t", d.time()}});
        driver = nullptr;
    } catch (const SimFailure& e) {
        events.Write({{"kind", "failure"}, {"text", e.what()}});
        std::fprintf(stderr, "saurpark autoplay: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace app
