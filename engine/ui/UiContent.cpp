/*
 * Describes the interface components to the content registry, so that authored content can name
 * them and fill their fields by text. Enum value names go in first, then each component with its
 * field names tied to members, and last the methods that can be bound by name. The strings are the
 * authored vocabulary: renaming a C++ member leaves content working, while changing a string here
 * breaks content that uses the old one.
 */
#include "engine/ui/UiContent.h"

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiContent(ComponentRegistry& registry) {
    // RectTransform stands for the whole set. It is the first component registered below, so
    // finding it means an earlier call already did the work, and nothing is registered twice.
    if (registry.Find(typeid(RectTransform))) return;  // already there
    registry.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
    registry.Enum<UiScaleMode>("UiScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    registry.Enum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    // Each number must equal the enumerator's value in Text.h, where they count up from 0:
    // "Center" is the fifth, so 4, and "BottomRight" the ninth, so 8. Inserting an enumerator
    // there shifts the later ones, and this table has to follow.
    registry.Enum<TextAlignment>("TextAlignment", {{"TopLeft", 0},
                                                   {"Top", 1},
                                                   {"TopRight", 2},
                                                   {"Left", 3},
                                                   {"Center", 4},
                                                   {"Right", 5},
                                                   {"BottomLeft", 6},
                                                   {"Bottom", 7},
                                                   {"BottomRight", 8}});

    // Stored as read; the layout reaches the Transform when the copy wakes.
    registry.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
    registry.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("worldCamera", &Canvas::worldCamera);
    registry.Component<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // Graphic is a record and not a component of its own. Image and Text below take its two fields
    // through Inherit, so a field added here reaches both.
    registry.Record<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    // fillAmount is a Property, not a Field: the authored value goes through SetFillAmount, the
    // same setter that UiTweens::Fill drives.
    registry.Component<Image>("Image")
        .Inherit<Graphic>()
        .Sprite("sprite", &Image::sprite)
        .Field("texture", &Image::texture)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property("fillAmount", &Image::SetFillAmount);
    // The Text constructor turns raycastTarget off, so content that wants a label to take raycasts
    // has to set that inherited field itself.
    registry.Component<Text>("Text")
        .Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wordWrap", &Text::wordWrap)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset);
    registry.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Sprite("pressedSprite", &Button::pressedSprite);
    registry.Component<FloatingJoystick>("FloatingJoystick")
        .Field("background", &FloatingJoystick::background)
        .Field("handle", &FloatingJoystick::handle)
        .Field("handleRange", &FloatingJoystick::handleRange)
        .Field("deadZone", &FloatingJoystick::deadZone);

    BindMethod<Button>("Button.Click", &Button::Click);
    BindMethod<FloatingJoystick>("FloatingJoystick.Reset", &FloatingJoystick::Reset);
}

}  // namespace engine
