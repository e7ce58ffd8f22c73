#include "shell/interaction/RotateWithPrimaryAxis.h"

#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "input/InputAbstraction.h"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;

}  // namespace

void RotateWithPrimaryAxis::Start() { m_Transform = &transform(); }

float RotateWithPrimaryAxis::GetDegreeRotation() const {
    using ZELT::Input::InputAbstraction;
    const auto hand = InputAbstraction::PreferedHand();
    const float x = InputAbstraction::GetAxis(InputAbstraction::AxisAlias::X, hand, false);
    const float y = InputAbstraction::GetAxis(InputAbstraction::AxisAlias::Y, hand, false);
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // A centred stick has no bearing (the quadrant formulas divide 0 by 0).
    if (ax == 0.0f && ay == 0.0f) return std::numeric_limits<float>::quiet_NaN();
    // A quarter-turn base plus the angle within the quadrant; atan2 of magnitudes is the
    // arctangent of their ratio, also where the divisor is 0.
    float degrees;
    if (x >= 0.0f && y >= 0.0f)
        degrees = std::atan2(ax, ay) * kDegreesPerRadian;
    else if (x >= 0.0f)
        degrees = 90.0f + std::atan2(ay, ax) * kDegreesPerRadian;
    else if (y < 0.0f)
        degrees = 180.0f + std::atan2(ax, ay) * kDegreesPerRadian;
    else
        degrees = 270.0f + std::atan2(ay, ax) * kDegreesPerRadian;
    return degrees;
}

void RotateWithPrimaryAxis::Update() {
    const float bearing = GetDegreeRotation();
    engine::Transform* own = m_Transform.get();
    if (own != nullptr && bearing > 0.0f) own->SetRotation(engine::Quaternion::Euler(0.0f, bearing, 0.0f));
}
