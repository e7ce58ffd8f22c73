/*
 * Places the object at an offset given by a two-axis input, with the Y axis driving local z. The
 * position is set and not accumulated, so an axis at 0 puts its coordinate back to 0.
 */
#include "input/MoveRelativeTo2DAxis.h"

#include "engine/core/Math.h"

namespace ZELT::Input {

void MoveRelativeTo2DAxis::Start() {
    // Replaces whatever the handle held before with the object's own transform.
    m_Transform.Reset(&transform());
    amplitudeMaxX = engine::Mathf::Abs(amplitudeMaxX);
    amplitudeMaxY = engine::Mathf::Abs(amplitudeMaxY);
}

void MoveRelativeTo2DAxis::Update() {
    engine::Transform* t = m_Transform.get();
    if (t == nullptr) return;
    const float x = InputAbstraction::GetAxis(InputAbstraction::AxisAlias::X, hand, ignoreSDK) * amplitudeMaxX;
    const float z = InputAbstraction::GetAxis(InputAbstraction::AxisAlias::Y, hand, ignoreSDK) * amplitudeMaxY;
    t->SetLocalPosition(engine::Vector3{x, t->localPosition().y, z});
}

}  // namespace ZELT::Input
