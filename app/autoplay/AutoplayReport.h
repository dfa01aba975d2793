#pragma once
// AutoplayReport: what a long autoplay run learnt, from the events of all its
// sittings laid end to end on one play clock (game seconds of play, the time
// away between sittings left out): the purchase timeline, cash over time,
// the species caught, when each park was finished, dead ends, slow stretches
// and stuck moments, error lines, memory over time, the restarts and the
// invariants the harness checked. Written as JSON, as a short text for the
// terminal and as an SVG plot of cash and purchases.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct ReportSettings {
    double stuckSeconds = 300.0;  // no progress this long is a stuck moment
    double slowSeconds = 180.0;   // nothing to afford or do this long is a slow stretch
    double deadEndSeconds = 60.0; // nothing affordable and nothing to earn this long
};

class AutoplayReport {
public:
    explicit AutoplayReport(ReportSettings settings = {});

    // One event of a sitting, its "t" already on the play clock.
    void Add(const nlohmann::json& event);
    // A sitting's end: how it ended ("quit" or "killed") and where.
    void AddSitting(const nlohmann::json& sitting);
    // A broken invariant, in words, at a play time.
    void AddViolation(double t, const std::string& what);

    // Ends open stretches at `t` (the end of play).
    void Finish(double t);

    nlohmann::json Json() const;
    std::string Summary() const;
    std::string Svg() const;
    // FILE (JSON) and FILE with ".svg" beside it; throws std::runtime_error
    // naming the file that could not be written.
    void Write(const std::filesystem::path& file) const;

    const std::vector<nlohmann::json>& violations() const { return violations_; }

private:
    void Stretch(std::vector<nlohmann::json>& into, double& since, bool on, double t, double limit, const nlohmann::json& state);

    ReportSettings settings_;
    std::vector<nlohmann::json> purchases_, cash_, memory_, caught_, parks_, errors_, violations_, sittings_;
    std::vector<nlohmann::json> stuck_, slow_, deadEnds_, unreachable_, upgrades_, videos_, income_, tapFailures_;
    // Waits between two things bought (spots or upgrade levels): nothing to
    // afford meanwhile.
    std::vector<nlohmann::json> waits_;
    std::vector<nlohmann::json> tutorial_;
    double lastBought_ = 0.0;
    void Bought(double t, const std::string& what);
    nlohmann::json lastSample_;
    double lastProgress_ = 0.0;
    double idleSince_ = -1.0, deadSince_ = -1.0;
    bool stuckNoted_ = false;
    double end_ = 0.0;
};

}  // namespace app
