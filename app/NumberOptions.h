#pragma once
// Checks of command-line values, so a value out of range is a usage error
// (exit 2) that names the option and the range, never silently taken: a
// number must be finite and within its stated range, a whole number must be
// written as one, and a data folder must be a folder (or not exist yet).
#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

namespace app {

// The longest run the headless driver accepts, in game seconds; the script's
// "at" shares it.
constexpr double kMaxRunSeconds = 1'000'000.0;

// A finite number with lo < value <= hi (lo itself allowed when loInclusive).
CLI::Validator FiniteNumber(double lo, double hi, bool loInclusive = false);
// A whole number written in digits, lo..hi.
CLI::Validator WholeNumber(uint64_t lo, uint64_t hi);
// A path that is a folder or is not there yet (it will be made).
CLI::Validator FolderOrNew();

}  // namespace app
