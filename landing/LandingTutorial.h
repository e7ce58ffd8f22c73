// The two-page instruction panel shown before a landing. After 3 s (unscaled) the right trigger's
// release is taken: the first release turns to the second page, the next one closes the panel
// and switches on the scene's player objects. The closing sequence runs once.
#pragma once

#include <array>
#include <memory>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Animator;
class Object;
class Transform;
namespace ui {
class Image;
class Sprite;
}  // namespace ui
}  // namespace engine

class LandingTutorial : public engine::Component {
public:
    // Unscaled seconds before the trigger is taken, and before the panel shows.
    static constexpr float kInputDelay = 3.0f;
    static constexpr float kPanelDelay = 1.0f;

    engine::Handle<engine::Object> AppControl;
    engine::Handle<engine::Object> PlayerView;
    engine::Handle<engine::Object> PlayerPVVView;
    engine::Handle<engine::Object> UICam;
    engine::Handle<engine::Animator> BGSphere;
    engine::Handle<engine::Animator> InstructionScreenAnim;
    engine::Handle<engine::Object> panel;
    engine::Handle<engine::Object> buttonBlocker1;
    engine::Handle<engine::ui::Image> InfoImage;
    std::shared_ptr<engine::ui::Sprite> JoystickImage;
    std::shared_ptr<engine::ui::Sprite> GyroImage;
    std::shared_ptr<engine::ui::Sprite> InfoImage2;
    engine::Handle<engine::Transform> buttonIcon;
    std::array<engine::Handle<engine::Transform>, 2> buttonIconPositions;
    bool _loadLanding = false;

    // The right-trigger release: the first turns the page, any later one closes.
    void CheckForInput();
    // Starts the closing sequence unless it was started before.
    void TriggerSceneStart();
    bool closing() const { return closingStarted_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine AcceptInputLater();
    engine::Routine ShowPanel();
    engine::Routine CloseSequence();
    void MoveIcon(size_t position);

    engine::RoutineHandle acceptRoutine_;
    engine::RoutineHandle closeRoutine_;
    bool closingStarted_ = false;
    bool registered_ = false;
};
