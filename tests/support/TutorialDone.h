#pragma once
// A data folder whose player has been through the first park's tutorial and
// seen its opening flight, for tests of a fresh start that are about
// something else: the two preferences such a player has stored.
#include <filesystem>

#include "engine/platform/Preferences.h"

namespace testsupport {

inline void FinishTutorial(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::Preferences::Open(dataDir / engine::Preferences::FileName);
    engine::Preferences::SetInt("TUTORIAL_PROGRESS_STEP", -1);
    engine::Preferences::SetInt("0_OpeningCinematic", 1);
    engine::Preferences::Save();
    engine::Preferences::Close();
}

}  // namespace testsupport
