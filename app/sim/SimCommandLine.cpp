// `saurpark sim`: the headless driver's command line.
#include <cstdio>

#include "app/CommandRegistry.h"
#include "app/NumberOptions.h"
#include "app/sim/SimDriver.h"
#include "engine/base/Log.h"

namespace app {
namespace {

// Values as the command line leaves them. An option not given keeps the default here, and an empty
// text means it was left out.
struct SimArgs {
    std::string content, dataDir, clock, script, dump, trace, log;
    double seconds = 10.0;
    int fps = 60;
    uint64_t seed = 0;
};

int RunSimCommand(const SimArgs& a) {
    SimOptions o;
    o.host.contentDir = a.content;
    o.host.dataDir = a.dataDir;
    o.host.seed = a.seed;
    // The headless run is reproducible by default: the wall clock starts at a
    // fixed moment and follows game time.
    if (std::string error = ScriptRunner::RepeatableStart(o.host, a.clock); !error.empty()) {
        std::fprintf(stderr, "saurpark sim: --clock %s: %s\n", a.clock.c_str(), error.c_str());
        return 2;
    }
    o.seconds = a.seconds;
    o.fps = a.fps;
    o.script = a.script;
    o.dump = a.dump;
    o.trace = a.trace;
    o.log = a.log;

    std::vector<SimCommand> script;
    if (!a.script.empty()) {
        try {
            script = SimScript::Load(a.script);
        } catch (const SimScriptError& e) {
            std::fprintf(stderr, "saurpark sim: %s\n", e.what());
            return 2;
        }
    }
    try {
        SimDriver driver(std::move(o), std::move(script));
        driver.Run();
    } catch (const SimFailure& e) {
        std::fprintf(stderr, "saurpark sim: %s\n", e.what());
        return 1;
    }
    return 0;
}

// A namespace-scope object: its constructor registers the command during static initialization, so
// no call to it is needed elsewhere.
CommandRegistrar reg({"sim", "Run the game headless on virtual clocks, following a script",
                      [](CLI::App& sub) {
                          // The options below keep references to these fields and fill them when
                          // the arguments are parsed, after this lambda has returned. The returned
                          // callback holds a copy of the pointer, which keeps the fields alive
                          // until the command runs.
                          auto a = std::make_shared<SimArgs>();
                          AddContentOption(sub, a->content)
                              ->check(CLI::ExistingDirectory);
                          AddDataDirOption(sub, a->dataDir)->check(FolderOrNew());
                          sub.add_option("--seconds", a->seconds, "Game seconds to run (over 0, at most 1000000)")
                              ->check(FiniteNumber(0.0, kMaxRunSeconds));
                          sub.add_option("--fps", a->fps, "Frames per game second (1..1000)")->check(WholeNumber(1, 1000));
                          sub.add_option("--seed", a->seed, "Random seed (0..18446744073709551615; 0 means 1)")
                              ->check(WholeNumber(0, UINT64_MAX));
                          sub.add_option("--clock", a->clock, "Wall clock start, ISO 8601 (it follows game time)");
                          sub.add_option("--script", a->script, "Script: one JSON command per line")
                              ->check(CLI::ExistingFile);
                          sub.add_option("--dump", a->dump, "Write the state as JSON here at the end");
                          sub.add_option("--trace", a->trace, "Write the state once per game second, one JSON line each");
                          sub.add_option("--log", a->log, "Write every log line with its game time here");
                          return [a] { return RunSimCommand(*a); };
                      }});

}  // namespace
}  // namespace app
