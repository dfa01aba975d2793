/*
 * Sends pulses through the static Haptics calls to a recording back end: positive values arrive in
 * call order, 0 and -5 are dropped, and without a back end nothing happens.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include "engine/platform/RecordingHaptics.h"

namespace {

TEST(Haptics, PulsesReachTheBackEndAndEmptyOnesAreIgnored) {
    auto rec = std::make_shared<engine::RecordingHaptics>();
    engine::Haptics::SetBackend(rec);
    engine::Haptics::Vibrate(30);
    engine::Haptics::Vibrate(60);
    engine::Haptics::Vibrate(0);
    engine::Haptics::Vibrate(-5);
    EXPECT_EQ(rec->Pulses(), (std::vector<int>{30, 60}));
    engine::Haptics::SetBackend(nullptr);
    engine::Haptics::Vibrate(30);  // no back end: nothing, no crash
    EXPECT_EQ(rec->Pulses().size(), 2u);
}

}  // namespace
