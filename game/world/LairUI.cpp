#include "game/world/LairUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/time/Time.h"

namespace game {

std::string LairUI::CountdownText(double shown) {
    const long long total = static_cast<long long>(std::max(0.0, shown));
    return fmt::format("{:02} h {:02} m {:02} s ", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

void LairUI::UpdateUI(float timer) {
    const double shown = std::max(0.0, static_cast<double>(timer) - static_cast<double>(engine::Time::deltaTime()));
    if (timerTMPRO) timerTMPRO->text = CountdownText(shown);
}

}  // namespace game
