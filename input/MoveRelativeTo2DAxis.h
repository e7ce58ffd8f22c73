// Moves its object in its local horizontal plane by a two-axis value: each frame the local x and
// z become InputAbstraction::GetAxis of alias X and Y for `hand` (flag ignoreSDK) times the
// amplitudes; the local y is kept. The amplitudes are made positive when it starts.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"
#include "input/InputAbstraction.h"

namespace ZELT::Input {

class MoveRelativeTo2DAxis : public engine::Component {
public:
    float amplitudeMaxX = 1.0f;
    float amplitudeMaxY = 1.0f;
    InputAbstraction::Handedness hand = InputAbstraction::Handedness::LEFT;
    bool ignoreSDK = false;
    engine::Handle<engine::Transform> m_Transform;

    void Start() override;
    void Update() override;
};

}  // namespace ZELT::Input
