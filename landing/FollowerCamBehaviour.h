// The rig of the chase view: follows its own body, pushed back along the smoothed velocity as the
// body speeds up, and at rest sits at the rest pose DefaultPosition. It runs after every frame
// update so that it sees the body where the frame left it.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

class FollowerCamBehaviour : public engine::Component {
public:
    engine::Handle<engine::Transform> FollowerCameraRoot;
    engine::Handle<engine::Transform> DefaultPosition;
    engine::Vector3 velocity{};

    void Awake() override;
    void LateUpdate() override;

    engine::Rigidbody* body() const { return body_.get(); }

private:
    engine::Handle<engine::Rigidbody> body_;
};
