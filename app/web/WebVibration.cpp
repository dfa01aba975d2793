#include "app/web/WebVibration.h"

#include <emscripten.h>

EM_JS(int, saurpark_can_vibrate, (), { return (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") ? 1 : 0; });
EM_JS(void, saurpark_vibrate, (int ms), {
    // Refused before the first touch, or by the user's settings: nothing to do.
    try { navigator.vibrate(ms); } catch (e) {}
});

namespace app::web {

bool WebVibration::Available() { return saurpark_can_vibrate() != 0; }

void WebVibration::Vibrate(int milliseconds) {
    ++pulses_;
    if (Available()) saurpark_vibrate(milliseconds);
}

}  // namespace app::web
