// Carries a stationary touchdown effect along with the velocity it was given,
// the velocity halving every `halfLifeSeconds`.
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace KORV {

class ParticleDragBehaviour : public engine::Component {
public:
    engine::Vector3 Velocity{};
    float halfLifeSeconds = 1.0f;

    void FixedUpdate() override;
};

}  // namespace KORV
