/*
 * Awake caches the renderer and sets the opening alpha; each enable then starts a routine that
 * samples the curve once per frame.
 */
#include "shell/SetUIAlphaOverTime.h"

#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"

namespace ZELT::UI {

void SetUIAlphaOverTime::Awake() {
    m_canvasRenderer.Reset(&engine::ui::CanvasRenderer::Of(object()));
    SetAlpha(alphaOverTime.Evaluate(0.0f));
}

void SetUIAlphaOverTime::SetAlpha(float alpha) {
    if (engine::ui::CanvasRenderer* r = m_canvasRenderer.get()) r->SetAlpha(alpha);
}

void SetUIAlphaOverTime::OnEnable() { StartRoutine(Play()); }

void SetUIAlphaOverTime::OnDisable() { StopAllRoutines(); }

engine::Routine SetUIAlphaOverTime::Play() {
    if (alphaOverTime.length() == 0) {
        SetAlpha(0.0f);
        co_return;
    }
    // The last key's time is the length. With 0.4 s frames and a last key at 1 s, alpha is sampled
    // at 0, 0.4 and 0.8.
    const float duration = alphaOverTime[alphaOverTime.length() - 1].time;
    float timer = 0.0f;
    while (timer < duration) {
        SetAlpha(alphaOverTime.Evaluate(timer));
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

}  // namespace ZELT::UI
