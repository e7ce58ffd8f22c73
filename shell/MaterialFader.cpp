/*
 * Fade does the work over several frames, and its handle `fade_` keeps a second fade from starting
 * beside it.
 */
#include "shell/MaterialFader.h"

#include <cmath>

#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"

void MaterialFader::Start() {
    if (engine::Renderer* r = object().GetComponent<engine::MeshRenderer>()) material_ = r->sharedMaterial();
    FadeMaterial(kStartFadeSeconds, 0.0f);
    // Has to follow FadeMaterial, because Fade switches the renderer on as it begins.
    SetRendererOn(false);
}

void MaterialFader::SetAlpha(float alpha) {
    if (!material_) return;
    // The material is shared, so other renderers using it change too.
    engine::Color c = material_->color();
    c.a = alpha;
    material_->SetColor(c);
}

void MaterialFader::SetRendererOn(bool on) {
    if (engine::Renderer* r = object().GetComponent<engine::MeshRenderer>()) r->SetEnabled(on);
}

void MaterialFader::FadeMaterial(float fadeTime, float targetAlpha) {
    // A request during a running fade is dropped, not queued.
    if (fade_.IsRunning()) return;
    fade_ = StartRoutine(Fade(fadeTime, targetAlpha));
}

engine::Routine MaterialFader::Fade(float fadeTime, float targetAlpha) {
    SetRendererOn(true);
    const float from = targetAlpha == 0.0f ? 1.0f : 0.0f;
    float t = 0.0f;
    // Without a positive length the fade finishes at once.
    while (fadeTime > 0.0f && t < fadeTime) {
        SetAlpha(engine::Mathf::LerpUnclamped(from, targetAlpha, t / fadeTime));
        co_await engine::NextFrame{};
        // Unscaled time lets a fade finish even while the game is paused at time scale 0.
        t += engine::Time::timeScale() == 1.0f ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    }
    SetAlpha(std::nearbyint(targetAlpha));
    SetRendererOn(targetAlpha == 1.0f);
}
