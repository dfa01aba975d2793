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
// With --park it checks the money of the demo park instead (see ParkHarness
// below): a session that collects coins and pays spots, killed at random,
// --chain N kills in a row from the same fixture; every restart must find the
// park worth what the fixture is worth. It reports the kills, the restarts
// checked and the violations.
//
// Exit 0 when every check holds, 1 on the first that fails (naming the kill;
// with --park after all kills, naming the first ten), 2 on bad arguments.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/NrbfJson.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/RecordCodec.h"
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
    bool park = false;   // the money of the demo park instead of the save map
    int chain = 8;       // park: kills in a row before the data folder starts over
};

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "save_crash_harness: %s\n"
                         "usage: save_crash_harness [--kills N] [--seed S] [--entities E] [--saurpark PATH] [--work DIR]\n"
                         "                          [--delay-ms MIN MAX] [--park [--chain N]]\n",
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
        else if (a == "--park") o.park = true;
        else if (a == "--chain") o.chain = static_cast<int>(Whole(next("--chain"), 1, 1000000, "--chain"));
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

// Starts `saurpark` with these arguments (after the program), its output
// thrown away.
pid_t SpawnSaurpark(const fs::path& saurpark, std::vector<std::string> args) {
    args.insert(args.begin(), saurpark.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, saurpark.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + saurpark.string() + ": " + std::strerror(rc));
    return pid;
}

// Runs `saurpark` to its end; its wait status.
int RunSaurpark(const fs::path& saurpark, std::vector<std::string> args) {
    pid_t pid = SpawnSaurpark(saurpark, std::move(args));
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

pid_t Spawn(const Options& o, const fs::path& content, const fs::path& data, const fs::path& script,
            const fs::path& log, const char* seconds) {
    return SpawnSaurpark(o.saurpark, {"sim", "--content", content.string(), "--data-dir", data.string(), "--script",
                                      script.string(), "--log", log.string(), "--seconds", seconds});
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

// ---------------------------------------------------------------------------
// The money of the demo park (--park): a scripted session on the real park
// picks up the starting coins and a pen's pile and pays purchase spots; it is
// killed at random, and every restart must find the cash and the park in
// agreement. What the park is worth -- the cash, the coins lying in it (5
// each) and what the spots have been paid -- never changes in this session
// (the pen has no dinosaurs, so no visitor comes to pay), so after every
// restart it must be exactly what the fixture holds: a coin both in the cash
// and on the ground, or a payment both in a spot and in the cash, counts
// twice; one in neither, not at all.

constexpr int CoinWorth = 5;
constexpr int PileCoins = 37;

// Object name -> save identifier, from the park's plan (its "//" lines are comments).
std::map<std::string, std::string> ParkIds() {
    std::ifstream in(fs::path(SAURPARK_SOURCE_DIR) / "content/templates/park/Park.json");
    std::string text, line;
    while (std::getline(in, line)) {
        auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, 2, "//") != 0) text += line + "\n";
    }
    std::map<std::string, std::string> ids;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (!o.is_object()) return;
        if (auto ov = o.find("overrides"); ov != o.end() && o.contains("name"))
            for (const auto& entry : *ov)
                if (entry.value("component", "") == "SaveableEntity")
                    ids[o.at("name").get<std::string>()] = entry.at("values").at("_id").at("Value").get<std::string>();
        if (auto children = o.find("children"); children != o.end())
            for (const auto& c : *children) walk(c);
    };
    walk(nlohmann::json::parse(text));
    return ids;
}

// The park with its first spots and the Stegosaurus pen bought, 37 coins on
// the pen's pile, no dinosaurs and no cash; the starting coins still lie there.
void WriteParkFixture(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    auto ids = ParkIds();
    auto id = [&](const char* name) {
        auto it = ids.find(name);
        if (it == ids.end()) throw std::runtime_error(std::string("the park has no saveable ") + name);
        return it->second;
    };
    StringMap root;
    auto put = [&](const char* name, const char* component, engine::nrbf::Value record) {
        StringMap entity;
        entity.Set(component, std::move(record));
        root.Set(id(name), entity.ToValue());
    };
    interop::TilePurchaseSave bought;
    bought.isPurchased = true;
    put("EntranceWalkSpot", "TilePurchase", engine::nrbf::ToRecord(bought));
    put("WestGardenSpot", "TilePurchase", engine::nrbf::ToRecord(bought));
    interop::EnclosurePurchaseSave pen;
    pen.isPurchased = true;
    put("StegosaurusPenSpot", "EnclosurePurchase", engine::nrbf::ToRecord(pen));
    interop::EnclosureSave pile;
    pile.coinAmount = PileCoins;
    put("StegosaurusPen", "Enclosure", engine::nrbf::ToRecord(pile));
    auto bytes = engine::nrbf::NrbfWriter::Write(root.ToValue());
    WriteText(data / "save.txt", std::string(bytes.begin(), bytes.end()));
}

const nlohmann::json& At(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw std::runtime_error(std::string("the dump has no \"") + key + "\"");
    return j.at(key);
}

// What the park and the cash are worth together, from a dump.
struct Worth {
    long long cash = 0, coins = 0, paid = 0;
    long long Total() const { return cash + coins + paid; }
    std::string Text() const {
        return "cash " + std::to_string(cash) + " + coins " + std::to_string(coins) + " + paid to spots " +
               std::to_string(paid) + " = " + std::to_string(Total());
    }
};

Worth WorthOf(const nlohmann::json& dump) {
    Worth w;
    w.cash = At(dump, "cash").get<long long>();
    w.coins = CoinWorth * (At(At(dump, "coins"), "world").get<long long>() + At(At(dump, "coins"), "flying").get<long long>());
    for (const auto& spot : At(dump, "purchases"))
        if (spot.value("kind", "") != "collider") w.paid += spot.at("cost").get<long long>() - spot.at("currentCost").get<long long>();
    return w;
}

class ParkHarness {
public:
    explicit ParkHarness(Options o) : o_(std::move(o)), rng_(o_.seed) {}

    int Run() {
        fs::remove_all(o_.work);
        fs::create_directories(o_.work);
        content_ = o_.work / "content";
        data_ = o_.work / "data";
        fixture_ = o_.work / "fixture";
        script_ = o_.work / "session.jsonl";
        log_ = o_.work / "run.log";
        restart_ = o_.work / "restart.json";
        fs::remove_all(content_);
        fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
        WriteParkFixture(fixture_);
        Settle();
        PlaceMarkers();
        WriteText(script_, Session());

        // A whole session without a kill: what the fixture is worth, and
        // that the session really moves money.
        Reset();
        const auto t0 = std::chrono::steady_clock::now();
        int status = RunToEnd(o_.work / "end.json");
        const int wallMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail(0, "the session without a kill did not end cleanly");
        const Worth start = WorthOf(testsupport_Read(restart_));
        const Worth end = WorthOf(testsupport_Read(o_.work / "end.json"));
        worth_ = start.Total();
        if (end.Total() != worth_)
            return Fail(0, "the session without a kill does not keep the park's worth: at start " + start.Text() +
                               ", at the end " + end.Text());
        if (end.paid <= start.paid || start.coins == 0)
            return Fail(0, "the session moves no money (at start " + start.Text() + ", at the end " + end.Text() + ")");
        if (o_.minDelayMs == 0) {
            o_.minDelayMs = std::max(1, wallMs / 20);
            // Short of the whole session, so that nearly every run is killed.
            o_.maxDelayMs = std::max(o_.minDelayMs + 1, wallMs * 4 / 5);
        }
        std::printf("  the session: %s at the start, %s at the end, %d ms\n", start.Text().c_str(), end.Text().c_str(),
                    wallMs);

        std::uniform_int_distribution<int> delay(o_.minDelayMs, o_.maxDelayMs);
        const auto started = std::chrono::steady_clock::now();
        for (int k = 1; k <= o_.kills; ++k) {
            if ((k - 1) % o_.chain == 0) Reset();
            fs::remove(restart_);
            pid_t pid = Spawn(o_, content_, data_, script_, log_, "100000");
            std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng_)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (!WIFSIGNALED(status)) ++endedByThemselves_;
            // The run just killed started on what the kill before left.
            if (fs::exists(restart_)) Check(k, testsupport_Read(restart_));
            auto complaints = Complaints(log_);
            if (!complaints.empty()) Violation(k, "the restart logged: " + complaints.front());
            auto aside = Aside(data_);
            if (!aside.empty()) Violation(k, "a file was kept aside: " + aside.front());
            if (o_.kills >= 20 && k % (o_.kills / 10) == 0) {
                std::printf("  %d kills: %d restarts checked, %d violations\n", k, checked_, violations_);
                std::fflush(stdout);
            }
        }
        // A clean end after the last kill.
        fs::remove(restart_);
        status = RunToEnd(o_.work / "end.json");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Violation(o_.kills + 1, "the last run did not end cleanly");
        if (fs::exists(restart_)) Check(o_.kills + 1, testsupport_Read(restart_));
        if (fs::exists(o_.work / "end.json")) Check(o_.kills + 1, testsupport_Read(o_.work / "end.json"));

        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("save crash harness (demo park money): %d runs killed (delays %d-%d ms, %d runs in a row from the "
                    "fixture), %d restarts checked, %d violations\n"
                    "  the park is worth %lld; cash seen after restarts from %lld to %lld, up to %lld paid to spots\n"
                    "  %d runs ended before their kill; %.1f s in all\n",
                    o_.kills - endedByThemselves_, o_.minDelayMs, o_.maxDelayMs, o_.chain, checked_, violations_, worth_,
                    minCash_, maxCash_,
                    maxPaid_, endedByThemselves_, seconds);
        return violations_ == 0 ? 0 : 1;
    }

private:
    static nlohmann::json testsupport_Read(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }

    void Reset() {
        fs::remove_all(data_);
        fs::copy(fixture_, data_, fs::copy_options::recursive);
    }

    int RunToEnd(const fs::path& dump) {
        fs::remove(dump);
        return RunSaurpark(o_.saurpark, {"sim", "--content", content_.string(), "--data-dir", data_.string(), "--script",
                                         script_.string(), "--log", log_.string(), "--seconds", "60", "--dump",
                                         dump.string()});
    }

    // The fixture's records are only those the session is about: one start
    // and clean end of the game on it writes every other record of the park
    // as the game keeps them (the species flags of the bought pen, say).
    void Settle() {
        int status = RunSaurpark(o_.saurpark, {"sim", "--content", content_.string(), "--data-dir", fixture_.string(),
                                               "--seconds", "6"});
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the fixture's first start failed");
        fs::remove(fixture_ / "analytics.jsonl");
    }

    // Where the keeper stands to pay each spot: measured once by walking
    // there, then marked in the level so that the session can walk to a spot
    // that an earlier run has bought and hidden.
    void PlaceMarkers() {
        const char* spots[] = {"KioskSpot", "PlazaSpot", "FountainSpot"};
        std::string script = "{\"at\": 4.5, \"do\": \"tap\", \"target\": \"GameUI/StartPress\"}\n";
        double at = FirstWalk;
        for (const char* spot : spots) {
            script += "{\"at\": " + std::to_string(at) + ", \"do\": \"walk-to\", \"object\": \"" + spot + "\", \"within\": 0.3}\n";
            script += "{\"at\": " + std::to_string(at + 7.5) + ", \"do\": \"dump\", \"file\": \"" +
                      (o_.work / (std::string(spot) + ".json")).string() + "\"}\n";
            at += 8.0;
        }
        WriteText(o_.work / "measure.jsonl", script);
        Reset();
        int status = RunSaurpark(o_.saurpark, {"sim", "--content", content_.string(), "--data-dir", data_.string(),
                                               "--script", (o_.work / "measure.jsonl").string(), "--seconds",
                                               std::to_string(at + 1.0)});
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("walking to the spots failed");
        std::string markers;
        for (const char* spot : spots) {
            auto pos = At(At(testsupport_Read(o_.work / (std::string(spot) + ".json")), "keeper"), "position");
            markers += "\n    {\"name\": \"HarnessAt" + std::string(spot) + "\", \"transform\": {\"position\": [" +
                       std::to_string(pos.at(0).get<double>()) + ", 0, " + std::to_string(pos.at(2).get<double>()) + "]}},";
        }
        const fs::path level = content_ / "levels" / "Level0.json";
        std::string text = ReadText(level);
        const std::string anchor = "\"children\": [";
        auto at0 = text.find(anchor);
        if (at0 == std::string::npos) throw std::runtime_error(level.string() + " has no children list");
        text.insert(at0 + anchor.size(), markers);
        WriteText(level, text);
    }

    // Collect the starting coins, sweep the pen's pile, then stand on three
    // spots in turn; then quit.
    std::string Session() const {
        std::string s;
        auto line = [&](double at, const std::string& body) { s += "{\"at\": " + std::to_string(at) + ", " + body + "}\n"; };
        auto walk = [&](double at, const std::string& object) {
            line(at, "\"do\": \"walk-to\", \"object\": \"" + object + "\", \"within\": 0.3");
        };
        auto stick = [&](double at, double x, double z) {
            line(at, "\"do\": \"joystick\", \"x\": " + std::to_string(x) + ", \"z\": " + std::to_string(z));
        };
        line(4.5, "\"do\": \"tap\", \"target\": \"GameUI/StartPress\"");
        line(5.5, "\"do\": \"dump\", \"file\": \"" + restart_.string() + "\"");
        const double t0 = FirstWalk;
        walk(t0, "CoinsEast1");
        walk(t0 + 1.5, "CoinsWest1");
        walk(t0 + 4.0, "CoinsWest2");
        walk(t0 + 5.0, "CoinsEast2");
        walk(t0 + 8.0, "StegosaurusPen/Pile");
        // Back and forth over the pile's rows.
        double t = t0 + 11.0;
        for (int row = 0; row < 4; ++row) {
            stick(t, row % 2 == 0 ? 1.0 : -1.0, 0.0);
            stick(t + 0.6, 0.0, -1.0);
            t += 0.8;
        }
        stick(t, 0.0, 0.0);
        walk(t0 + 15.0, "HarnessAtKioskSpot");
        walk(t0 + 22.0, "HarnessAtPlazaSpot");
        walk(t0 + 30.0, "HarnessAtFountainSpot");
        line(t0 + 38.0, "\"do\": \"app\", \"event\": \"quit\"");
        return s;
    }

    void Check(int k, const nlohmann::json& dump) {
        ++checked_;
        Worth w;
        try {
            w = WorthOf(dump);
        } catch (const std::exception& e) {
            Violation(k, std::string("the restart's dump does not read: ") + e.what());
            return;
        }
        minCash_ = std::min(minCash_, w.cash);
        maxCash_ = std::max(maxCash_, w.cash);
        maxPaid_ = std::max(maxPaid_, w.paid);
        if (w.Total() != worth_)
            Violation(k, "the park is worth " + std::to_string(w.Total()) + " after the restart, not " +
                             std::to_string(worth_) + " (" + w.Text() + ")");
        if (w.cash < 0) Violation(k, "negative cash " + std::to_string(w.cash));
    }

    void Violation(int k, const std::string& what) {
        ++violations_;
        if (violations_ <= 10)
            std::fprintf(stderr, "save crash harness (demo park money): kill %d of %d: %s (data folder %s)\n", k,
                         o_.kills, what.c_str(), data_.c_str());
    }

    int Fail(int k, const std::string& what) {
        std::fprintf(stderr, "save crash harness (demo park money): kill %d: %s\n", k, what.c_str());
        return 1;
    }

    // The camera's move to the spot that comes on offer at start holds the
    // joystick until then.
    static constexpr double FirstWalk = 9.0;

    Options o_;
    std::mt19937_64 rng_;
    fs::path content_, data_, fixture_, script_, log_, restart_;
    long long worth_ = 0;
    long long minCash_ = 1LL << 40, maxCash_ = -(1LL << 40), maxPaid_ = 0;
    int checked_ = 0, violations_ = 0, endedByThemselves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    if (!fs::exists(o.saurpark)) Usage(o.saurpark.string() + " does not exist (build saurpark first)");
    try {
        if (o.park) return ParkHarness(std::move(o)).Run();
        return Harness(std::move(o)).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save crash harness: %s\n", e.what());
        return 1;
    }
}
