/*
 * Plays the refusal flash as two chained tween stages. The static Play finds or adds the component
 * on the button, and the member Play starts the red stage. The completion of the text's scale
 * tween starts the return stage for both text and image.
 */
#include "game/player/CantBuyAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Vibration.h"

namespace game {

void CantBuyAnimation::Play(engine::Button& button) {
    engine::GameObject& go = button.gameObject();
    auto* anim = go.GetComponent<CantBuyAnimation>();
    if (!anim) anim = go.AddComponent<CantBuyAnimation>();
    anim->Play();
}

engine::Image* CantBuyAnimation::ButtonImage() const { return gameObject().GetComponent<engine::Image>(); }

engine::Text* CantBuyAnimation::FirstText() const { return gameObject().GetComponentInChildren<engine::Text>(true); }

void CantBuyAnimation::Play() {
    Vibration::VibratePeek();
    engine::Image* image = ButtonImage();
    engine::Text* text = FirstText();
    if (image) {
        // Taken on the first play only, because on a later one the image may already be partly
        // red.
        if (!remembered_) {
            colour_ = image->color;
            remembered_ = true;
        }
        engine::Tweens::Kill(image);
        engine::UiTweens::Color(*image, Red, StepTime);
    }
    if (!text) return;
    engine::Tweens::Kill(text);
    engine::Tweens::Kill(&text->transform());
    engine::UiTweens::Color(*text, Red, StepTime);
    // The button may be destroyed during the second before the callback runs, so it checks
    // references instead of using raw pointers.
    engine::Ref<engine::Image> imageRef(image);
    engine::Ref<engine::Text> textRef(text);
    const glm::vec4 back = colour_;
    engine::Tweens::Scale(text->transform(), TextScale, StepTime).OnComplete([imageRef, textRef, back] {
        if (textRef) {
            engine::UiTweens::Color(*textRef, White, StepTime);
            engine::Tweens::Scale(textRef->transform(), 1.0f, StepTime);
        }
        if (imageRef) engine::UiTweens::Color(*imageRef, back, StepTime);
    });
}

}  // namespace game
