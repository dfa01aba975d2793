// The headless run's recorder: log lines from another thread (the interval
// timer's) land whole in the log file with the last finished frame's time,
// while the main thread's lines carry the running frame's.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/SimRecorder.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace {

TEST(SimRecorderTest, LinesFromAnotherThreadLandWholeWithTheLastFramesTime) {
    testsupport::TempFolder temp;
    const auto file = temp.Path() / "run.log";
    engine::Log::SetEcho(false);
    {
        app::SimRecorder recorder(file);
        double frameTime = 0.0;
        recorder.SetClock([&] { return frameTime; });
        std::thread timer([] {
            for (int i = 0; i < 500; ++i) engine::Log::Info("Timer finished.");
        });
        for (int frame = 1; frame <= 500; ++frame) {
            frameTime = frame * 0.5;  // the main thread's own clock runs ahead of what the timer sees
            engine::Log::Warning("frame " + std::to_string(frame));
            recorder.SetTime(frame * 0.5);
        }
        timer.join();
    }
    engine::Log::SetEcho(true);

    std::ifstream in(file);
    const std::regex shape(R"((\d+\.\d{3}) \[(info|warning)\] (Timer finished\.|frame (\d+)))");
    int timerLines = 0, frameLines = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << "a whole line: " << line;
        const double at = std::stod(m[1]);
        if (m[4].matched) {
            ++frameLines;
            EXPECT_DOUBLE_EQ(at, std::stoi(m[4]) * 0.5) << line;
        } else {
            ++timerLines;
            EXPECT_LE(at, 250.0);
        }
    }
    EXPECT_EQ(timerLines, 500);
    EXPECT_EQ(frameLines, 500);
}

}  // namespace
