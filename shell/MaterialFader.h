// Fades the alpha of the shared material of the mesh renderer on its own object. When it starts
// it caches that material, starts a 1.5 s fade to alpha 0 and switches the renderer off, so the
// object starts hidden. FadeMaterial starts a fade only when none runs: the alpha goes linearly
// from 1 (target 0) or 0 (any other target) to the target over the fade time, counting scaled
// frame time while the time scale is 1 and unscaled time otherwise; the renderer is switched on
// at the fade's start, and at the end the alpha is rounded to a whole value and the renderer
// stays on only for target 1. A fade time of 0 or less finishes at once.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class MaterialFader : public engine::Component {
public:
    static constexpr float kStartFadeSeconds = 1.5f;

    void Start() override;
    void FadeMaterial(float fadeTime, float targetAlpha);

    bool fading() const { return fade_.IsRunning(); }
    const std::shared_ptr<engine::Material>& material() const { return material_; }

private:
    engine::Routine Fade(float fadeTime, float targetAlpha);
    void SetAlpha(float alpha);
    void SetRendererOn(bool on);

    std::shared_ptr<engine::Material> material_;
    engine::RoutineHandle fade_;
};
