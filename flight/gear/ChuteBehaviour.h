// The drag chute's canopy: each frame it shapes the canopy mesh through nine
// blend shapes from the opening state written by the landing gear (reefing,
// opening, jettison, airspeed) and smooth noise, so the canopy breathes and
// flutters.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace KORV {

class ChuteBehaviour : public engine::Component {
public:
    static constexpr int kBlendShapeCount = 9;

    // Written by the landing gear.
    float open = 0.0f;
    float reef = 0.0f;
    float jett = 0.0f;
    float keas = 0.0f;

    // The canopy's skinned mesh: found on this object or its children when the
    // component wakes unless set before. Weights go to the shapes the mesh has.
    engine::Handle<engine::SkinnedMeshRenderer> mMeshRenderer;

    void Awake() override;
    void Update() override;

    // The nine weights for the simulated time t and the canopy's world position.
    void ComputeBlendShapes(float t, float x, float y, float z, float (&weights)[kBlendShapeCount]) const;
};

}  // namespace KORV
