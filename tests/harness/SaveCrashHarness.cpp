// save_crash_harness: kills `saurpark sim` with SIGKILL at random moments
// while it writes saves, restarts it after every kill, and checks that the
// save file (or, when it cannot be read, its backup), with the progress
// journal beside it folded in as the next start folds it, holds the last or
// the previous complete content the game wrote, with nothing else lost.
//
//   save_crash_harness [--kills N] [--seed S] [--entities E] [--saurpark PATH] [--work DIR]
//
// The data folder starts with a save map of E entities (records of park
// levels that are not loaded, which every save must carry along). Each run
// loads the first park with one more marker entity, authored with a fresh
// identifier, so run k writes "the fixture plus markers 1..k": the last
// content after a kill in run k, the previous one "plus markers 1..k-1".
// The script saves over and over through application events (pause, resume,
// focus lost). The next run's log must hold no error, no warning about the
// save files, and no file may be moved aside. A last run ends cleanly and must
// hold every marker.
//
// Exit 0 when every check holds, 1 on the first that fails (naming the kill),
// 2 on bad arguments.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/serial/NrbfJson.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/StringMap.h"
#include "game/core/ProgressJournal.h"
#include "interop/SaveRecords.h"

extern char** environ;

namespace fs = std::filesystem;
using engine::nrbf::StringMap;

namespace {

struct Options {
    int kills = 50;
    uint64_t seed = 1;
    int entities = 1000;
    fs::path saurpark = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    fs::path work = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "save-crash-harness";
    int minDelayMs = 0;  // 0: measured from a calibration run
    int maxDelayMs = 0;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "save_crash_harness: %s\n"
                         "usage: save_crash_harness [--kills N] [--seed S] [--entities E] [--saurpark PATH] [--work DIR]\n"
                         "                          [--delay-ms MIN MAX]\n",
                 problem.c_str());
    std::exit(2);
}

long Whole(const char* text, long lo, long hi, const char* what) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || !end || *end || end == text || v < lo || v > hi)
        Usage(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) {
            if (i + 1 >= argc) Usage(std::string(what) + " needs a value");
            return argv[++i];
        };
        if (a == "--kills") o.kills = static_cast<int>(Whole(next("--kills"), 1, 1000000, "--kills"));
        else if (a == "--seed") o.seed = static_cast<uint64_t>(Whole(next("--seed"), 0, 1L << 62, "--seed"));
        else if (a == "--entities") o.entities = static_cast<int>(Whole(next("--entities"), 1, 1000000, "--entities"));
        else if (a == "--saurpark") o.saurpark = next("--saurpark");
        else if (a == "--work") o.work = next("--work");
        else if (a == "--delay-ms") {
            o.minDelayMs = static_cast<int>(Whole(next("--delay-ms"), 1, 600000, "--delay-ms MIN"));
            o.maxDelayMs = static_cast<int>(Whole(next("--delay-ms"), o.minDelayMs, 600000, "--delay-ms MAX"));
        } else Usage("unknown argument " + a);
    }
    return o;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string Uuid(std::mt19937_64& rng) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
        s += hex[rng() & 15];
    }
    return s;
}

// Entity id -> its state as JSON text, for exact comparison.
using Content = std::map<std::string, std::string>;

// The save map in a file, or nothing when it does not read as one.
// The passive income timers' due times follow the wall clock (a timer that
// was never started starts on each run), so no two runs write the same ones;
// the check compares everything else of the entity.
engine::nrbf::Value WithoutClockRecords(const engine::nrbf::Value& entity) {
    try {
        StringMap state = StringMap::FromValue(entity);
        if (!state.Contains("PassiveIncomeTimerManager")) return entity;
        StringMap kept;
        for (const auto& [key, value] : state.Entries())
            if (key != "PassiveIncomeTimerManager") kept.Set(key, value);
        return kept.ToValue();
    } catch (const std::exception&) {
        return entity;
    }
}

// The records of the progress journal beside the save, which the next start
// folds into it: the content the game goes on from is the file's with these
// on top.
void OverlayJournal(Content& c, const fs::path& data) {
    auto record = game::ProgressJournal::ReadLast(data / game::ProgressJournal::FileName);
    if (!record) return;
    for (const auto& [key, value] : record->entities.Entries())
        c[key] = engine::nrbf::NrbfJson::FromValue(WithoutClockRecords(value)).dump();
}

std::optional<Content> ReadContent(const fs::path& file) {
    if (!fs::is_regular_file(file)) return std::nullopt;
    try {
        std::string bytes = ReadText(file);
        auto map = StringMap::FromValue(
            engine::nrbf::NrbfReader::Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        Content c;
        for (const auto& [key, value] : map.Entries()) c[key] = engine::nrbf::NrbfJson::FromValue(WithoutClockRecords(value)).dump();
        return c;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The fixture: entities of parks that are not loaded, a purchase spot each
// and an enclosure on every third.
Content WriteFixture(const fs::path& saveFile, int entities, std::mt19937_64& rng) {
    StringMap root;
    for (int i = 0; i < entities; ++i) {
        StringMap entity;
        interop::TilePurchaseSave tile;
        tile.isPurchased = i % 2 == 0;
        tile.currentCost = static_cast<int32_t>(rng() % 5000);
        entity.Set("TilePurchase", engine::nrbf::ToRecord(tile));
        if (i % 3 == 0) {
            interop::EnclosureSave enclosure;
            enclosure.coinAmount = static_cast<int32_t>(rng() % 900);
            enclosure.catchedDinosaurCount = i % 7;
            enclosure.level = i % 4;
            entity.Set("Enclosure", engine::nrbf::ToRecord(enclosure));
        }
        root.Set(Uuid(rng), entity.ToValue());
    }
    auto bytes = engine::nrbf::NrbfWriter::Write(root.ToValue());
    WriteText(saveFile, std::string(bytes.begin(), bytes.end()));
    auto c = ReadContent(saveFile);
    if (!c) throw std::runtime_error("the fixture save does not read back");
    return *c;
}

// The script: after the park is up, a save every few frames through the
// application events a phone sends, for longer than any run lasts.
std::string SaveScript() {
    std::string s;
    static const char* events[] = {"pause", "resume", "focus-lost", "focus-gained"};
    int n = 0;
    for (int t = 250; t < 100000; t += 5, ++n)
        s += "{\"at\":" + std::to_string(t / 100) + "." + (t % 100 < 10 ? "0" : "") + std::to_string(t % 100) +
             ",\"do\":\"app\",\"event\":\"" + events[n % 4] + "\"}\n";
    return s;
}

// The content copy: the demo park with a marker entity in the first park.
void PrepareContent(const fs::path& content) {
    fs::remove_all(content);
    fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "Level0.json";
    std::string text = ReadText(level);
    const std::string anchor = "\"children\": [";
    auto at = text.find(anchor);
    if (at == std::string::npos) throw std::runtime_error(level.string() + " has no children list");
    text.insert(at + anchor.size(), "\n    {\"name\": \"CrashMarker\", \"template\": \"templates/core/CrashMarker.json\"},");
    WriteText(level, text);
}

void WriteMarker(const fs::path& content, const std::string& id) {
    WriteText(content / "templates" / "core" / "CrashMarker.json",
              "{\"name\": \"CrashMarker\", \"components\": [{\"type\": \"SaveableEntity\", \"_id\": {\"Value\": \"" + id +
                  "\"}}]}\n");
}

pid_t Spawn(const Options& o, const fs::path& content, const fs::path& data, const fs::path& script,
            const fs::path& log, const char* seconds) {
    std::vector<std::string> args = {o.saurpark.string(), "sim",      "--content", content.string(),
                                     "--data-dir",        data.string(), "--script", script.string(),
                                     "--log",             log.string(),  "--seconds", seconds};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, o.saurpark.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + o.saurpark.string() + ": " + std::strerror(rc));
    return pid;
}

// What a killed or finished run's log says that it should not: errors, and
// warnings about the save files.
std::vector<std::string> Complaints(const fs::path& log) {
    std::vector<std::string> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("[error]") != std::string::npos ||
            (line.find("[warning]") != std::string::npos && line.find("save") != std::string::npos))
            out.push_back(line);
    return out;
}

// Files in the data folder that the save system keeps aside: each one means
// it judged a file it wrote itself to be damaged or foreign.
std::vector<std::string> Aside(const fs::path& data) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(data)) {
        std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos || name.find(".replaced-") != std::string::npos)
            out.push_back(name);
    }
    return out;
}

class Harness {
public:
    explicit Harness(Options o) : o_(std::move(o)), rng_(o_.seed) {}

    int Run() {
        fs::remove_all(o_.work);
        fs::create_directories(o_.work / "data");
        content_ = o_.work / "content";
        data_ = o_.work / "data";
        script_ = o_.work / "saves.jsonl";
        log_ = o_.work / "run.log";
        PrepareContent(content_);
        WriteText(script_, SaveScript());
        held_ = WriteFixture(data_ / "save.txt", o_.entities, rng_);
        if (o_.minDelayMs == 0) Calibrate();

        std::uniform_int_distribution<int> delay(o_.minDelayMs, o_.maxDelayMs);
        const auto started = std::chrono::steady_clock::now();
        for (int k = 1; k <= o_.kills; ++k) {
            markers_.push_back(Uuid(rng_));
            WriteMarker(content_, markers_.back());
            pid_t pid = Spawn(o_, content_, data_, script_, log_, "100000");
            std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng_)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFSIGNALED(status)) return Fail(k, "the run ended by itself before the kill");
            if (!Check(k)) return 1;
            if (o_.kills >= 20 && k % (o_.kills / 10) == 0) {
                std::printf("  %d kills: last %d, previous %d, backup %d\n", k, last_, previous_, backupUsed_);
                std::fflush(stdout);
            }
        }
        // A clean end: the last run quits and must hold every marker.
        markers_.push_back(Uuid(rng_));
        WriteMarker(content_, markers_.back());
        pid_t pid = Spawn(o_, content_, data_, script_, log_, "4");
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail(o_.kills + 1, "the last run did not end cleanly");
        auto last = ReadContent(data_ / "save.txt");
        if (!last || Which(*last, o_.kills + 1) != Held::Last)
            return Fail(o_.kills + 1, "the save after a clean end is not the full content" +
                                          (last ? " (" + Describe(*last, o_.kills + 1) + ")" : std::string()));
        if (!CheckLogAndFiles(o_.kills + 1)) return 1;

        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("save crash harness: %d kills (delays %d-%d ms), %d entities in the save; all checks held\n"
                    "  after a kill the save file held the last content %d times, the previous %d times; "
                    "the backup stood in %d times; %d kills came while a file was half written\n"
                    "  %.1f s in all, %.0f ms per kill and restart\n",
                    o_.kills, o_.minDelayMs, o_.maxDelayMs, o_.entities, last_, previous_, backupUsed_, midWrite_,
                    seconds, seconds * 1000.0 / o_.kills);
        return 0;
    }

private:
    // What run k writes: what the file held when it started, the park's own
    // entities (learned from the first save that has them) and its marker.
    Content Next(int k) {
        Content c = held_;
        for (const auto& [key, value] : own_) c[key] = value;
        // A marker has no saveable components: its state is an empty map.
        static const std::string empty = engine::nrbf::NrbfJson::FromValue(StringMap().ToValue()).dump();
        c[markers_[static_cast<size_t>(k - 1)]] = empty;
        return c;
    }
    void Learn(const Content& c) {
        if (!own_.empty()) return;
        std::set<std::string> known(markers_.begin(), markers_.end());
        for (const auto& [key, value] : c)
            if (!held_.count(key) && !known.count(key)) own_[key] = value;
    }
    // After the kill in run k a file must hold the run's own content (the
    // last complete one) or what the file held before the run (the previous).
    enum class Held { Last, Previous, Other };
    Held Which(const Content& c, int k) {
        Learn(c);
        if (c == Next(k)) return Held::Last;
        if (c == held_) return Held::Previous;
        return Held::Other;
    }

    // How a content differs from the last one expected, for the failure message.
    std::string Describe(const Content& c, int k) {
        Content want = Next(k);
        int missing = 0, extra = 0, changed = 0;
        for (const auto& [key, value] : want) {
            auto it = c.find(key);
            if (it == c.end()) ++missing;
            else if (it->second != value) ++changed;
        }
        for (const auto& [key, value] : c) extra += want.count(key) ? 0 : 1;
        return std::to_string(c.size()) + " entities; against run " + std::to_string(k) + "'s " +
               std::to_string(want.size()) + ": " + std::to_string(missing) + " missing, " + std::to_string(extra) +
               " extra, " + std::to_string(changed) + " changed";
    }

    bool Check(int k) {
        auto save = ReadContent(data_ / "save.txt");
        if (save) OverlayJournal(*save, data_);
        std::optional<Content> held;
        if (save) {
            Held which = Which(*save, k);
            if (which == Held::Other)
                return Bad(k, "save.txt reads but holds neither the last nor the previous content (" + Describe(*save, k) + ")");
            (which == Held::Last ? last_ : previous_)++;
            held = std::move(save);
        } else {
            auto backup = ReadContent(data_ / "save.bak");
            if (!backup) return Bad(k, "neither save.txt nor save.bak reads");
            OverlayJournal(*backup, data_);
            if (Which(*backup, k) == Held::Other)
                return Bad(k, "save.txt does not read and save.bak holds neither the last nor the previous content (" +
                                  Describe(*backup, k) + ")");
            ++backupUsed_;
            held = std::move(backup);
        }
        held_ = std::move(*held);
        // A file half written beside its final name: the kill came mid-write.
        if (fs::exists(data_ / "save.txt.tmp") || fs::exists(data_ / "save.bak.tmp")) ++midWrite_;
        return CheckLogAndFiles(k);
    }

    // The run just killed started on what the kill before left: its log says
    // how it found the files.
    bool CheckLogAndFiles(int k) {
        auto complaints = Complaints(log_);
        if (!complaints.empty()) return Bad(k, "the restart logged: " + complaints.front());
        auto aside = Aside(data_);
        if (!aside.empty()) return Bad(k, "a file was kept aside: " + aside.front());
        return true;
    }

    bool Bad(int k, const std::string& what) { return Fail(k, what) == 0; }

    int Fail(int k, const std::string& what) {
        std::fprintf(stderr, "save crash harness: kill %d of %d: %s (data folder %s)\n", k, o_.kills, what.c_str(),
                     data_.c_str());
        return 1;
    }

    // Times one run from its start to its first save and picks kill delays
    // from before the park is up to well into the saving.
    void Calibrate() {
        fs::path data = o_.work / "calibration";
        fs::create_directories(data);
        fs::copy_file(data_ / "save.txt", data / "save.txt");
        WriteMarker(content_, Uuid(rng_));
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = Spawn(o_, content_, data, script_, o_.work / "calibration.log", "100000");
        auto firstSave = fs::last_write_time(data / "save.txt");
        int ms = 0;
        while (ms < 20000 && fs::last_write_time(data / "save.txt") == firstSave) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        fs::remove_all(data);
        o_.minDelayMs = std::max(1, ms / 2);
        o_.maxDelayMs = std::max(o_.minDelayMs + 1, ms * 3);
    }

    Options o_;
    std::mt19937_64 rng_;
    fs::path content_, data_, script_, log_;
    Content held_;  // what save.txt held at the last check (at first: the fixture as seeded)
    Content own_;
    std::vector<std::string> markers_;
    int last_ = 0, previous_ = 0, backupUsed_ = 0, midWrite_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    if (!fs::exists(o.saurpark)) Usage(o.saurpark.string() + " does not exist (build saurpark first)");
    try {
        return Harness(std::move(o)).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save crash harness: %s\n", e.what());
        return 1;
    }
}
