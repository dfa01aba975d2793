#include "app/autoplay/AutoplayReport.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "app/autoplay/SvgPlot.h"
#include "app/sim/ScriptRunner.h"
#include "engine/platform/FileError.h"
#include "engine/platform/OutputFile.h"

namespace app {

using nlohmann::json;

namespace {

double Minutes(double seconds) { return std::round(seconds / 60.0 * 10.0) / 10.0; }

// The few values of a sample that say where the player stood.
json StateOf(const json& sample) {
    if (!sample.is_object()) return json::object();
    return {{"cash", sample.value("cash", 0)},
            {"goal", sample.value("goal", "")},
            {"level", sample.value("level", 0)},
            {"bought", sample.contains("purchased") && sample.at("purchased").is_array() ? sample.at("purchased").size() : 0},
            {"visitors", sample.value("visitors", 0)},
            {"piles", sample.value("piles", 0)}};
}

}  // namespace

AutoplayReport::AutoplayReport(ReportSettings settings) : settings_(settings) {}

void AutoplayReport::Stretch(std::vector<json>& into, double& since, bool on, double t, double limit, const json& state) {
    if (on && since < 0) {
        since = t;
        // The state when the stretch began travels with it.
        into.push_back({{"from", t}, {"state", state}, {"open", true}});
        return;
    }
    if (!on && since >= 0) {
        json& last = into.back();
        if (t - since >= limit) {
            last["to"] = t;
            last["seconds"] = t - since;
            last.erase("open");
        } else {
            into.pop_back();
        }
        since = -1.0;
    }
}

void AutoplayReport::Bought(double t, const std::string& what) {
    if (t - lastBought_ >= settings_.slowSeconds)
        waits_.push_back({{"from", lastBought_}, {"to", t}, {"seconds", t - lastBought_}, {"then", what}});
    lastBought_ = t;
}

void AutoplayReport::Add(const json& event) {
    const std::string kind = event.value("kind", "");
    const double t = event.value("t", 0.0);
    end_ = std::max(end_, t);
    auto progress = [&] {
        lastProgress_ = t;
        stuckNoted_ = false;
    };
    if (kind == "sample") {
        if (event.value("first", false)) progress();  // a new sitting starts afresh
        cash_.push_back({{"t", t}, {"cash", event.value("cash", 0)}});
        memory_.push_back({{"t", t}, {"rssMiB", std::round(event.value("rss", 0.0) / 1048576.0 * 10.0) / 10.0},
                           {"objects", event.value("objects", 0)}, {"particles", event.value("particles", 0)},
                           {"coins", event.value("coinsWorld", 0) + event.value("coinsFlying", 0)}});
        const bool idle = event.value("idle", false);
        const bool nothingToEarn = idle && event.value("visitors", 0) == 0 && event.value("piles", 0) == 0 &&
                                   event.value("coinsWorld", 0) == 0;
        Stretch(slow_, idleSince_, idle, t, settings_.slowSeconds, StateOf(event));
        Stretch(deadEnds_, deadSince_, nothingToEarn, t, settings_.deadEndSeconds, StateOf(event));
        if (!stuckNoted_ && t - lastProgress_ >= settings_.stuckSeconds) {
            stuckNoted_ = true;
            stuck_.push_back({{"from", lastProgress_}, {"noticedAt", t}, {"state", StateOf(event)}});
        }
        lastSample_ = event;
    } else if (kind == "purchase") {
        purchases_.push_back({{"t", t}, {"name", event.value("name", "")}, {"cost", event.value("cost", 0)}});
        Bought(t, event.value("name", ""));
        progress();
    } else if (kind == "caught") {
        caught_.push_back({{"t", t}, {"type", event.value("type", "")}});
        progress();
    } else if (kind == "upgrade") {
        upgrades_.push_back({{"t", t}, {"track", event.value("track", "")}, {"level", event.value("level", 0)}});
        Bought(t, event.value("track", "") + " upgrade");
        progress();
    } else if (kind == "income") {
        income_.push_back({{"t", t}, {"amount", event.value("amount", 0)}});
        progress();
    } else if (kind == "video") {
        videos_.push_back({{"t", t}, {"what", event.value("what", "")}});
    } else if (kind == "tamed" || kind == "chest" || kind == "claim" || kind == "penLevel") {
        progress();
    } else if (kind == "tutorial") {
        tutorial_.push_back({{"t", t}, {"step", event.value("step", -1)}, {"name", event.value("name", "")}});
    } else if (kind == "finished") {
        // Each sitting's bot says so again once it sees the park done.
        for (const auto& p : parks_)
            if (p.value("level", -1) == event.value("level", 0)) return;
        parks_.push_back({{"level", event.value("level", 0)}, {"t", t}, {"minutes", Minutes(t)}});
        progress();
    } else if (kind == "error") {
        errors_.push_back({{"t", t}, {"text", event.value("text", "")}});
    } else if (kind == "unreachable") {
        unreachable_.push_back({{"t", t}, {"goal", event.value("goal", "")}});
    } else if (kind == "tapFailed") {
        tapFailures_.push_back({{"t", t}, {"target", event.value("target", "")}, {"why", event.value("why", "")}});
    }
}

void AutoplayReport::AddSitting(const json& sitting) { sittings_.push_back(sitting); }

void AutoplayReport::AddViolation(double t, const std::string& what) { violations_.push_back({{"t", t}, {"what", what}}); }

void AutoplayReport::Finish(double t) {
    end_ = std::max(end_, t);
    Stretch(slow_, idleSince_, false, end_, settings_.slowSeconds, json());
    Stretch(deadEnds_, deadSince_, false, end_, settings_.deadEndSeconds, json());
}

json AutoplayReport::Json() const {
    std::map<std::string, int> species;
    for (const auto& c : caught_) species[c.value("type", "")]++;
    int kills = 0, quits = 0;
    for (const auto& s : sittings_) (s.value("end", "") == "killed" ? kills : quits)++;
    int incomeTotal = 0;
    for (const auto& i : income_) incomeTotal += i.value("amount", 0);
    json firstSlow = slow_.empty() ? json() : json(slow_.front());
    json firstDead = deadEnds_.empty() ? json() : json(deadEnds_.front());
    double longestIdle = 0.0, longestWait = 0.0;
    for (const auto& s : slow_) longestIdle = std::max(longestIdle, s.value("seconds", 0.0));
    for (const auto& w : waits_) longestWait = std::max(longestWait, w.value("seconds", 0.0));
    int spent = 0;
    for (const auto& p : purchases_) spent += p.value("cost", 0);
    double rssWarm = 0.0, rssEnd = 0.0, rssMax = 0.0;
    for (const auto& m : memory_) {
        const double mb = m.value("rssMiB", 0.0);
        if (rssWarm == 0.0 && m.value("t", 0.0) >= 120.0) rssWarm = mb;
        rssEnd = mb;
        rssMax = std::max(rssMax, mb);
    }
    return {{"playSeconds", end_},
            {"playMinutes", Minutes(end_)},
            {"purchases", purchases_},
            {"cash", cash_},
            {"speciesCaught", species},
            {"catches", caught_},
            {"parks", parks_},
            {"deadEnds", deadEnds_},
            {"slowStretches", slow_},
            {"waits", waits_},
            {"tutorial", tutorial_},
            {"stuck", stuck_},
            {"errors", errors_},
            {"memory", memory_},
            {"memorySummary", {{"afterWarmUpMiB", rssWarm}, {"lastMiB", rssEnd}, {"maxMiB", rssMax}}},
            {"upgrades", upgrades_},
            {"videos", videos_},
            {"income", income_},
            {"unreachable", unreachable_},
            {"tapFailures", tapFailures_},
            {"sittings", sittings_},
            {"restarts", {{"killed", kills}, {"quit", quits}}},
            {"violations", violations_},
            {"balance",
             {{"firstParkMinutes", parks_.empty() ? json() : parks_.front().at("minutes")},
              {"firstSlowStretch", firstSlow},
              {"firstDeadEnd", firstDead},
              {"longestSlowStretchSeconds", longestIdle},
              {"firstWait", waits_.empty() ? json() : json(waits_.front())},
              {"longestWaitSeconds", longestWait},
              {"spentOnSpots", spent},
              {"spentOnSpotsPerMinute", end_ > 0.0 ? std::round(spent / (end_ / 60.0)) : 0.0},
              {"passiveIncome", {{"collected", income_.size()}, {"total", incomeTotal}}}}}};
}

std::string AutoplayReport::Summary() const {
    const json j = Json();
    char line[256];
    std::string s;
    std::snprintf(line, sizeof line, "played %.1f min in %zu sittings (%d killed), %zu purchases, %zu catches\n",
                  Minutes(end_), sittings_.size(), j.at("restarts").value("killed", 0), purchases_.size(), caught_.size());
    s += line;
    for (const auto& p : parks_) {
        std::snprintf(line, sizeof line, "park %d finished after %.1f min\n", p.value("level", 0), p.value("minutes", 0.0));
        s += line;
    }
    for (const auto& [type, count] : j.at("speciesCaught").items()) s += "  caught " + type + ": " + count.dump() + "\n";
    std::snprintf(line, sizeof line, "slow stretches (over %.0f s with nothing to do): %zu, longest %.0f s\n",
                  settings_.slowSeconds, slow_.size(), j.at("balance").value("longestSlowStretchSeconds", 0.0));
    s += line;
    std::snprintf(line, sizeof line, "waits of %.0f s or more with nothing bought: %zu, longest %.0f s\n", settings_.slowSeconds,
                  waits_.size(), j.at("balance").value("longestWaitSeconds", 0.0));
    s += line;
    std::snprintf(line, sizeof line, "dead ends: %zu, stuck moments: %zu, error lines: %zu\n", deadEnds_.size(), stuck_.size(),
                  errors_.size());
    s += line;
    const json& mem = j.at("memorySummary");
    std::snprintf(line, sizeof line, "memory: %.1f MiB after warm-up, %.1f MiB at the end, %.1f MiB at most\n",
                  mem.value("afterWarmUpMiB", 0.0), mem.value("lastMiB", 0.0), mem.value("maxMiB", 0.0));
    s += line;
    std::snprintf(line, sizeof line, "invariants: %zu violated\n", violations_.size());
    s += line;
    for (const auto& v : violations_) s += "  VIOLATION at " + std::to_string(v.value("t", 0.0)) + " s: " + v.value("what", "") + "\n";
    return s;
}

std::string AutoplayReport::Svg() const {
    SvgPlot plot("Autoplay: cash and purchases over play time", "minutes of play", "cash");
    std::vector<SvgPlot::Point> cash;
    for (const auto& c : cash_) cash.push_back({c.value("t", 0.0) / 60.0, c.value("cash", 0.0)});
    plot.AddLine("cash", "#1f77b4", std::move(cash));
    std::vector<SvgPlot::Marker> bought;
    for (const auto& p : purchases_)
        bought.push_back({p.value("t", 0.0) / 60.0, p.value("name", "") + " (" + std::to_string(p.value("cost", 0)) + ")"});
    plot.AddMarkers("purchases", "#d62728", std::move(bought));
    return plot.Text();
}

void AutoplayReport::Write(const std::filesystem::path& file) const {
    std::filesystem::path svg = file;
    svg.replace_extension(".svg");
    try {
        engine::OutputFile::WriteWhole(file, ScriptRunner::JsonText(Json(), 2) + "\n");
        engine::OutputFile::WriteWhole(svg, Svg());
    } catch (const engine::FileError& e) {
        throw std::runtime_error(std::string("--report: ") + e.what());
    }
}

}  // namespace app
