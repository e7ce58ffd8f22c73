// Something a tracked hand can touch: a trigger volume on layer 13. A collider entering it binds
// it to the left hand when the entering object's name contains "Left", else to the right hand;
// the collider leaving releases it the same way. The hand model eases onto the pivot for its hand.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace ZELT::Input::MotionControls {

enum class InteractionType { Lever = 0, Gripped = 1 };

class InteractionTarget : public engine::Component {
public:
    static constexpr int kTargetLayer = 13;

    InteractionType interactionType = InteractionType::Lever;
    // The position of the hand driving the target; zero means none.
    engine::Vector3 currentTargetPos{};
    // A bool parameter of the hand model's animator, empty for none.
    std::string animParameterName;
    engine::Handle<engine::Transform> leftHandPivot;
    engine::Handle<engine::Transform> rightHandPivot;

    // Stores the hand position as currentTargetPos.
    virtual void Interact(engine::Vector3 controllerPos);

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void RemapReferences(const engine::RemapTable& table) override;

protected:
    float _value = 0.0f;

private:
    void Bind(engine::Collider* other, bool registering);
};

}  // namespace ZELT::Input::MotionControls
