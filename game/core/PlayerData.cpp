#include "game/core/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/base/FloatFromChars.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/ProgressJournal.h"

namespace game {
namespace {

void StoreInt(const char* key, int32_t value) {
    engine::Preferences::SetInt(key, value);
    engine::Preferences::Save();
}

// A whole number in the text, if the whole text is one (or a decimal number,
// taken towards zero).
std::optional<double> NumberIn(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    int64_t whole = 0;
    if (auto [p, ec] = std::from_chars(begin, end, whole); ec == std::errc() && p == end) return static_cast<double>(whole);
    double real = 0.0;
    if (auto [p, ec] = engine::FloatFromChars(begin, end, real); ec == std::errc() && p == end && std::isfinite(real)) return real;
    return std::nullopt;
}

// The cash stored as something else than a 32-bit integer: the balance it
// stands for is stored as one, the value found is kept aside, and the line
// says both. Returns the balance.
int32_t RecoverCash(const std::string& kind, const std::string& found, std::optional<double> number) {
    const int32_t balance = number ? PlayerData::Saturated(static_cast<int64_t>(std::clamp(
                                         std::trunc(*number), -9.0e18, 9.0e18)))
                                   : 0;
    auto store = engine::Preferences::Store();
    std::string aside = PreferenceKeys::CashKeptAside;
    for (int n = 2; store->HasKey(aside); ++n) aside = fmt::format("{}.{}", PreferenceKeys::CashKeptAside, n);
    store->SetString(aside, fmt::format("{} {}", kind, found));
    store->SetInt(PreferenceKeys::Cash, balance);
    engine::Log::Error(fmt::format("The stored cash \"{}\" is {} {}, not a whole 32-bit number; the balance is now {}, "
                                   "and the value found is kept under the preference \"{}\"",
                                   PreferenceKeys::Cash, kind, found, balance, aside));
    engine::Preferences::Save();
    return balance;
}

}  // namespace

int32_t PlayerData::Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t PlayerData::Cash() {
    auto store = engine::Preferences::Store();
    std::optional<engine::PreferenceStore::Value> value = store->Get(PreferenceKeys::Cash);
    if (value) {
        if (const auto* i = std::get_if<int32_t>(&*value)) return *i;
        if (const auto* f = std::get_if<float>(&*value)) {
            std::optional<double> number;
            if (std::isfinite(*f)) number = static_cast<double>(*f);
            return RecoverCash("the float", fmt::format("{}", *f), number);
        }
        const std::string& text = std::get<std::string>(*value);
        return RecoverCash("the text", "\"" + text + "\"", NumberIn(text));
    }
    // A row the store could not read as its type (a number beyond 32 bits).
    if (auto raw = store->UnreadableValue(PreferenceKeys::Cash))
        return RecoverCash("the " + raw->type, raw->text, NumberIn(raw->text));
    return 0;
}

void PlayerData::SetCash(int32_t value) {
    engine::Preferences::SetInt(PreferenceKeys::Cash, value);
    if (!ProgressJournal::Active()) engine::Preferences::Save();
}

int32_t PlayerData::CurrentLevel() { return engine::Preferences::GetInt(PreferenceKeys::CurrentLevel, 0); }
void PlayerData::SetCurrentLevel(int32_t value) { StoreInt(PreferenceKeys::CurrentLevel, value); }

bool PlayerData::SoundOn() { return engine::Preferences::GetInt(PreferenceKeys::SoundOn, 1) == 1; }
void PlayerData::SetSoundOn(bool on) { StoreInt(PreferenceKeys::SoundOn, on ? 1 : 0); }

bool PlayerData::VibrationOn() { return engine::Preferences::GetInt(PreferenceKeys::VibrationOn, 1) == 1; }
void PlayerData::SetVibrationOn(bool on) { StoreInt(PreferenceKeys::VibrationOn, on ? 1 : 0); }

}  // namespace game
