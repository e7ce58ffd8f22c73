// Animates the alpha of the canvas renderer on its own object along a curve of alpha over
// seconds of scaled time. When created the alpha takes the curve's value at 0; each time the
// component is enabled it plays the curve from 0 up to its last key (the alpha of the last step
// stays), and disabling it stops the animation. An empty curve sets alpha 0 and ends.
#pragma once

#include "engine/core/Curve.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Canvas.h"

namespace ZELT::UI {

class SetUIAlphaOverTime : public engine::Component {
public:
    engine::AnimationCurve alphaOverTime;
    engine::Handle<engine::ui::CanvasRenderer> m_canvasRenderer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Play();
    void SetAlpha(float alpha);
};

}  // namespace ZELT::UI
