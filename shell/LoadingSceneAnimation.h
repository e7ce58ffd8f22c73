// The loading scene's activity display: a sliding-block loader (the cubes fill every position but
// one, and each step slides one cube into the gap over slideTime seconds), and timed texts and
// pictures that fade in and out.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/DisplayImage.h"
#include "shell/DisplayText.h"

namespace ZELT::SceneManagement {

class LoadingSceneAnimation : public engine::Component {
public:
    // Set by the scene builder: the displays, the local positions of the blocks and the cubes
    // (one fewer than the positions).
    engine::Handle<engine::ui::Text> loadingTextDisplay;
    engine::Handle<engine::ui::Image> loadingImageDisplay;
    std::vector<engine::Vector3> animPositions;
    std::vector<engine::Handle<engine::Transform>> cubes;
    float slideTime = 0.1f;

    bool showLoadingAnimation = false;
    int currentCubeIndex = 0;
    int positionIndex = 0;
    int fromIndex = 0;
    int toIndex = 0;
    // Scaled clock at the start of the running slide.
    float startTime = 0.0f;
    bool currentlyDisplayingText = false;

    LoadingSceneAnimation() = default;
    LoadingSceneAnimation(const LoadingSceneAnimation&) = delete;

    bool CubesActive() const { return showLoadingAnimation; }
    // Shows or hides the first text display among the children and every cube; showing starts a
    // slide of the current cube into its position.
    void SetCubesActive(bool value);
    bool TextOnDisplay() const { return currentlyDisplayingText; }
    // Timed text and picture on scaled time, with their fades.
    void ShowText(const Data::DisplayText& displayText);
    void ShowImage(const Data::DisplayImage& displayImage);

    void Update() override;

private:
    engine::Routine TextRoutine(Data::DisplayText displayText);
    engine::Routine ImageRoutine(Data::DisplayImage displayImage);
    // In over fadeInTime, held, out over the last fadeOutTime of the duration, on scaled time;
    // each wait lasts to the end of the frame.
    engine::Routine FadeGraphic(engine::Handle<engine::ui::Graphic> display, float duration, float fadeInTime,
                                float fadeOutTime, engine::Color full);
    bool Consistent() const;
};

}  // namespace ZELT::SceneManagement
