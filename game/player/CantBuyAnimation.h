#pragma once
// CantBuyAnimation: a refused purchase button flushes red. The peek pulse is
// given; the button's image and its first text turn red over 1 s while the
// text grows to 1.1, then the text goes back to white and scale 1 and the
// image to the colour it had, each over 1 s.
//
// The component sits on the button (added on the first refusal when it is
// not authored) and remembers the image's own colour once, so a second
// refusal during the animation starts over from red and still ends on the
// button's real colour instead of the red it was caught in.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CantBuyAnimation : public engine::Component {
public:
    static constexpr float StepTime = 1.0f;
    static constexpr float TextScale = 1.1f;
    static constexpr glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

    // Plays the animation on the button's object (any button will do).
    static void Play(engine::Button& button);
    void Play();

    bool HasRememberedColour() const { return remembered_; }
    glm::vec4 RememberedColour() const { return colour_; }

    std::string TypeName() const override { return "CantBuyAnimation"; }

private:
    engine::Image* ButtonImage() const;
    engine::Text* FirstText() const;

    bool remembered_ = false;
    glm::vec4 colour_{1.0f};
};

}  // namespace game
