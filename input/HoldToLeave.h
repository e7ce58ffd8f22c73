// The hold-to-leave gesture of the video scenes: holding button 1 of the controller for more than
// 2 s of scaled game time asks the framework scene loader for the main menu (build index 2), once.
// Each press and each release restarts the time reference.
#pragma once

#include "engine/runtime/Component.h"

namespace ZELT::Input {

class HoldToLeaveGesture : public engine::Component {
public:
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr int kMainMenuBuildIndex = 2;

    float holdTimeStart = 0.0f;
    bool isQuitting = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnCircleHoldStart();
    void OnCircleHold();
    void OnCircleHoldRelease();
    void End();
};

}  // namespace ZELT::Input

class VideoPlayerControl360 : public ZELT::Input::HoldToLeaveGesture {};
class ExitToMainMenuVideoScene : public ZELT::Input::HoldToLeaveGesture {};
