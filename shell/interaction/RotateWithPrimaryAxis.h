// Turns its object to the bearing of the preferred hand's primary stick: 0 with the stick pushed
// up, growing clockwise (90 right, 180 down, 270 left). A centred stick has no bearing, and a
// bearing of 0 does not turn either: the rotation is then left as it was.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

class RotateWithPrimaryAxis : public engine::Component {
public:
    engine::Handle<engine::Transform> m_Transform;

    // NaN for a centred stick.
    float GetDegreeRotation() const;

    void Start() override;
    void Update() override;
};
