// The application controller of an experience scene: a short press of the options button (released
// within a second) toggles the in-game menu, the start-up manager's recentre event recentres the
// player rig on the target, and the scenes that relocate the player move the rig through it.
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"

namespace ZELT::ApplicationControl {

class ApplicationController : public engine::Component {
public:
    static constexpr float TIME_TO_RECENTRE = 1.0f;
    static constexpr int kMainMenuIndex = 2;
    static constexpr float kExitWait = 2.0f;

    // Set by the scene builder; replaced by MovePlayerTo.
    engine::Handle<engine::Transform> targetCameraPosition;
    bool wasUserPresent = false;
    float recentreTimer = 0.0f;
    engine::Event<> m_OnIngameMenuShown;

    ApplicationController() = default;
    ApplicationController(const ApplicationController&) = delete;

    // Copied from the live controller's m_OnIngameMenuShown when it is created; nothing here
    // raises it.
    static engine::Event<>* OnIngameMenuShown() { return onIngameMenuShown_; }
    // Raised after every recentre.
    inline static engine::Event<> OnRecentredPlayer;

    engine::Vector3 CameraBaseOffset() const { return _cameraBaseOffset; }

    // Without a rig or a target: a warning, and nothing moves.
    void RecentrePlayer();
    void OnRecentred() { RecentrePlayer(); }
    void OnMenuButtonPressed();
    void MovePlayerTo(engine::Transform* target, float fadeTime, bool setParent);
    void ReparentPlayerObject(engine::Transform* newParent, float time);
    void ExitToMainMenu();
    void CheckUserHeadsetStart();

    void OnOptionsButtonPressed();
    void OnOptionsButtonUp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine MovePlayerRoutine(float fadeTime, bool setParent);
    engine::Routine ReparentAfter(engine::Handle<engine::Transform> newParent, float time);
    engine::Routine ExitToMainMenuRoutine();
    static void Reparent(engine::Transform* newParent);

    engine::Vector3 _cameraBaseOffset{};
    inline static engine::Event<>* onIngameMenuShown_ = nullptr;
};

}  // namespace ZELT::ApplicationControl
