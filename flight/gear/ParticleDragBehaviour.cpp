#include "flight/gear/ParticleDragBehaviour.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace KORV {

void ParticleDragBehaviour::FixedUpdate() {
    if (!(Velocity.sqrMagnitude() > 0.01f)) return;
    const float dt = engine::Time::fixedDeltaTime();
    // A half-life that is not positive stops the drift at once.
    const float decay = halfLifeSeconds > 0.0f ? std::pow(0.5f, dt / halfLifeSeconds) : 0.0f;
    Velocity *= decay;
    transform().SetPosition(transform().position() + Velocity * dt);
}

}  // namespace KORV
