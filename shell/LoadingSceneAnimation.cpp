/*
 * Runs two independent activities. Update moves the cubes one slide at a time, driven by the
 * indices and start time that SetCubesActive sets up, and does nothing while the animation is off.
 * ShowText and ShowImage each start a routine that fills its display and then awaits the shared
 * FadeGraphic. Both routines set the same flag, so TextOnDisplay reports pictures as well as
 * texts.
 */
#include "shell/LoadingSceneAnimation.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Sprite.h"

namespace ZELT::SceneManagement {

using engine::Color;
using engine::Time;

// Update indexes both lists without further checks, so this must hold first. One position more
// than cubes leaves exactly one gap, and also keeps the wrapped cube index in Update within range.
bool LoadingSceneAnimation::Consistent() const {
    if (animPositions.size() < 2 || cubes.size() + 1 != animPositions.size()) return false;
    return currentCubeIndex >= 0 && currentCubeIndex < static_cast<int>(cubes.size()) && fromIndex >= 0 &&
           toIndex >= 0 && fromIndex < static_cast<int>(animPositions.size()) &&
           toIndex < static_cast<int>(animPositions.size());
}

void LoadingSceneAnimation::SetCubesActive(bool value) {
    if (auto* text = object().GetComponentInChildren<engine::ui::Text>(true)) text->object().SetActive(value);
    for (const auto& cube : cubes)
        if (cube) cube->object().SetActive(value);
    showLoadingAnimation = value;
    if (!value) return;
    startTime = Time::time();
    positionIndex = toIndex = currentCubeIndex;
    // The slide comes from the position before the target, wrapping at the start: with 4 positions
    // and cube 0 it runs from position 3 to 0.
    fromIndex = currentCubeIndex == 0 ? static_cast<int>(animPositions.size()) - 1 : currentCubeIndex - 1;
}

void LoadingSceneAnimation::Update() {
    if (!showLoadingAnimation) return;
    if (!Consistent()) {
        engine::Log::Error("LoadingSceneAnimation on " + name() + ": the cubes do not fit the positions");
        showLoadingAnimation = false;
        return;
    }
    const float p = std::clamp((Time::time() - startTime) / slideTime, 0.0f, 1.0f);
    // Smoothstep easing, slow at both ends: a quarter of the way through the time, s is 0.0625 *
    // 2.5 = 0.156; halfway it is 0.5.
    const float s = p * p * (3.0f - 2.0f * p);
    engine::Transform* cube = cubes[static_cast<size_t>(currentCubeIndex)].get();
    const auto& from = animPositions[static_cast<size_t>(fromIndex)];
    const auto& to = animPositions[static_cast<size_t>(toIndex)];
    if (!engine::Mathf::Approximately(s, 1.0f)) {
        if (cube != nullptr) cube->SetLocalPosition(engine::Vector3::Lerp(from, to, s));
        return;
    }
    // Lands exactly on the target, as s may be only approximately 1.
    if (cube != nullptr) cube->SetLocalPosition(to);
    const int positions = static_cast<int>(animPositions.size());
    // Picks the next slide, stepping cube and positions down by one so that the cube behind the
    // gap fills it. With 4 positions and 3 cubes, after cube 0 went from 3 to 0, the index wraps
    // to 3 and drops to 2 below, k is 4, and cube 2 goes from 2 to 3. Cubes 1 and 0 follow, then
    // cube 2 goes from 3 to 0.
    if (currentCubeIndex == 0) currentCubeIndex = positions - 1;
    const int k = positionIndex == 0 ? positions : positionIndex;
    fromIndex = k == 1 ? positions - 1 : k - 2;
    toIndex = k - 1;
    positionIndex = k - 1;
    startTime = Time::time();
    currentCubeIndex -= 1;
}

void LoadingSceneAnimation::ShowText(const Data::DisplayText& displayText) { StartRoutine(TextRoutine(displayText)); }

void LoadingSceneAnimation::ShowImage(const Data::DisplayImage& displayImage) {
    StartRoutine(ImageRoutine(displayImage));
}

// The duration includes both fades, as one timer runs through all phases. With duration 3, fade-in
// 1 and fade-out 1, alpha rises until 1 s, holds until 2 s, is half at 2.5 s and ends at 0. A fade
// time of 0 skips that fade and its division.
engine::Routine LoadingSceneAnimation::FadeGraphic(engine::Handle<engine::ui::Graphic> display, float duration,
                                                   float fadeInTime, float fadeOutTime, Color full) {
    Color clear = full;
    clear.a = 0.0f;
    auto apply = [&display](Color c) {
        // Tested at each call, because the display can disappear during the frames the fade spans.
        if (display) display->SetColor(c);
    };
    float timer = 0.0f;
    if (fadeInTime != 0.0f) {
        while (timer < fadeInTime) {
            apply(Color::Lerp(clear, full, timer / fadeInTime));
            co_await engine::EndOfFrame{};
            timer += Time::deltaTime();
        }
    }
    apply(full);
    while (timer < duration) {
        timer += Time::deltaTime();
        if (fadeOutTime != 0.0f && timer > duration - fadeOutTime)
            apply(Color::Lerp(full, clear, (timer - (duration - fadeOutTime)) / fadeOutTime));
        co_await engine::EndOfFrame{};
    }
    apply(clear);
}

// Takes the text by value: the routine outlives the ShowText call, whose reference may be gone by
// the next frame. An invalid text is logged but still shown.
engine::Routine LoadingSceneAnimation::TextRoutine(Data::DisplayText displayText) {
    currentlyDisplayingText = true;
    if (!displayText.IsValid()) engine::Log::Message("Invalid DisplayText Object: " + displayText.textToDisplay);
    if (engine::ui::Text* display = loadingTextDisplay.get()) {
        display->SetText(displayText.textToDisplay);
        display->SetFontSize(displayText.fontSize);
    }
    // Made before it is awaited: the awaited expression then holds no temporaries.
    engine::Routine fade = FadeGraphic(engine::Handle<engine::ui::Graphic>(loadingTextDisplay), displayText.duration,
                                       displayText.fadeInTime, displayText.fadeOutTime, displayText.textColor);
    co_await fade;
    currentlyDisplayingText = false;
    co_await engine::NextFrame{};
}

engine::Routine LoadingSceneAnimation::ImageRoutine(Data::DisplayImage displayImage) {
    currentlyDisplayingText = true;
    if (!displayImage.IsValid()) {
        engine::Log::Message("Invalid DisplayImage Object: " +
                             (displayImage.imageToDisplay ? displayImage.imageToDisplay->name() : std::string("none")));
    }
    if (engine::ui::Image* display = loadingImageDisplay.get()) {
        // The sprite only reads the texture.
        display->SetSprite(
            displayImage.imageToDisplay
                ? engine::ui::Sprite::Create(std::const_pointer_cast<engine::Texture2D>(displayImage.imageToDisplay))
                : nullptr);
    }
    // White as the full colour leaves the picture's own colours untouched, so only its alpha
    // changes.
    engine::Routine fade = FadeGraphic(engine::Handle<engine::ui::Graphic>(loadingImageDisplay), displayImage.duration,
                                       displayImage.fadeInTime, displayImage.fadeOutTime, Color::white());
    co_await fade;
    currentlyDisplayingText = false;
    co_await engine::NextFrame{};
}

}  // namespace ZELT::SceneManagement
