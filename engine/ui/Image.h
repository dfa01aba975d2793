#pragma once
// Image: a sprite (by name) or a texture (a live preview), tinted by the
// colour. A filled image shows fillAmount (0 to 1) of itself, growing from
// fillOrigin along fillMethod: a bar, a timer ring.
#include <string>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;
    Ref<RenderTexture> texture;  // drawn instead of the sprite when set
    ImageType imageType = ImageType::Simple;  // "type" names the component in content
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0 left / bottom / (radial) bottom; 1 right / top / ...
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
