#pragma once
// NotificationTexts: what one local notification says. The title and the body
// are shown; the subtitle is kept with them but phones here do not show it.
#include <string>

namespace game {

struct NotificationTexts {
    std::string Title;
    std::string Subtitle;
    std::string Body;
};

}  // namespace game
