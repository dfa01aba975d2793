#include "app/desktop/InputTranslator.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace app::desktop {

void InputTranslator::SetScreen(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A size of zero becomes 1, so FromWindow never divides by zero.
    window_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

// Scales window coordinates to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 InputTranslator::FromWindow(float x, float y) const {
    glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
    return {x * scale.x, static_cast<float>(drawable_.y) - y * scale.y};
}

bool InputTranslator::FingerHolds(int pointer) const {
    for (const auto& entry : fingers_)
        if (entry.second == pointer) return true;
    return false;
}

int InputTranslator::FingerPointer(long long fingerId, bool allocate) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest number free, so pointers stay small as on a phone.
    int n = kMousePointer;
    while (FingerHolds(n) || (n == kMousePointer && mouseDown_)) ++n;
    fingers_[fingerId] = n;
    return n;
}

glm::vec2 InputTranslator::KeyStick() const {
    // Opposite keys cancel out. Right and up together give (1, 1), which is longer than 1 and is
    // scaled to about (0.71, 0.71), so diagonals are no faster.
    glm::vec2 v{(right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f), (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f)};
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

glm::vec2 InputTranslator::Stick() const {
    // Keys and pad add up before the cap: (1, 0) from the keys and (0.5, 0) from the pad still
    // give (1, 0).
    glm::vec2 v = KeyStick() + pad_;
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

std::vector<InputAction> InputTranslator::Translate(const SDL_Event& e) {
    using K = InputAction::Kind;
    std::vector<InputAction> out;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({K::Quit});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({K::FocusLost}); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({K::FocusGained}); break;
                case SDL_WINDOWEVENT_MINIMIZED: out.push_back({K::Minimised}); break;
                case SDL_WINDOWEVENT_RESTORED: out.push_back({K::Restored}); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: out.push_back({K::Resized}); break;
                case SDL_WINDOWEVENT_CLOSE: out.push_back({K::Quit}); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_a: case SDLK_LEFT: left_ = down; break;
                case SDLK_d: case SDLK_RIGHT: right_ = down; break;
                case SDLK_w: case SDLK_UP: up_ = down; break;
                case SDLK_s: case SDLK_DOWN: down_ = down; break;
                case SDLK_ESCAPE:
                    if (down && !e.key.repeat) out.push_back({K::TogglePause});
                    break;
                case SDLK_SPACE:
                    if (down && !e.key.repeat) out.push_back({K::SpaceDown});
                    break;
                default: break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (FingerHolds(kMousePointer)) break;  // a finger is the primary pointer now
            mouseDown_ = true;
            out.push_back({K::PointerDown, kMousePointer, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            out.push_back({K::PointerDrag, kMousePointer, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            out.push_back({K::PointerUp, kMousePointer, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are shares of the window (0..1 from the top left).
            glm::vec2 at{e.tfinger.x * static_cast<float>(drawable_.x), (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y)};
            int pointer = FingerPointer(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (pointer < 0) break;  // a finger we never saw go down
            K kind = e.type == SDL_FINGERDOWN ? K::PointerDown : e.type == SDL_FINGERUP ? K::PointerUp : K::PointerDrag;
            out.push_back({kind, pointer, at});
            if (kind == K::PointerUp) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padRaw_.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padRaw_.y = -v;  // the stick's y grows downwards
            float len = glm::length(padRaw_);
            // A radial dead zone, rescaled so the stick still reaches every length.
            pad_ = len <= kPadDeadZone ? glm::vec2(0.0f)
                                       : padRaw_ / len * std::min(1.0f, (len - kPadDeadZone) / (1.0f - kPadDeadZone));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            out.push_back({K::ControllerAdded, 0, {}, e.cdevice.which});
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRaw_ = pad_ = glm::vec2(0.0f);
            out.push_back({K::ControllerRemoved, 0, {}, e.cdevice.which});
            break;
        default:
            break;
    }
    return out;
}

}  // namespace app::desktop
