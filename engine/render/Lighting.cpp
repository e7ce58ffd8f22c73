/*
 * Checks and stores the light, flare, probe and scene settings that components change. Setters
 * that validate leave the old value in place and log a warning when given a bad one. The scene
 * settings live in one process-wide struct behind the static RenderSettings methods. A probe
 * render reads the sky colour from it and stores that as a clear on its target.
 */
#include "engine/render/Lighting.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool FiniteColor(Color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Returns nothing, so that a void setter can warn and leave in one return statement.
void Refuse(const Component& c, const char* what) {
    Log::Warning(c.TypeName() + "." + what + " on \"" + c.name() + "\": the value is not valid; ignored");
}

struct Settings {
    // Until a scene sets them: a dim grey sky above a darker equator and ground.
    Color sky{0.2f, 0.2f, 0.2f, 1.0f};
    Color equator{0.1f, 0.1f, 0.1f, 1.0f};
    Color ground{0.05f, 0.05f, 0.05f, 1.0f};
    std::shared_ptr<Material> skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
};

// Built on the first call, so the settings can be used during static initialisation too.
Settings& TheSettings() {
    static Settings s;
    return s;
}

// Gives back the colour to store: the new one if finite, else the old one, so callers can assign
// the result without a test.
Color Checked(Color c, Color old, const char* what) {
    if (FiniteColor(c)) return c;
    Log::Warning(std::string("RenderSettings.") + what + ": the colour is not finite; ignored");
    return old;
}
}  // namespace

// ---- Light ----

void Light::SetColor(Color c) {
    if (!FiniteColor(c)) return Refuse(*this, "color");
    color_ = c;
}

void Light::SetIntensity(float i) {
    // The finite test is needed as well, since NaN < 0 is false and NaN would pass the range test
    // alone.
    if (!std::isfinite(i) || i < 0.0f) return Refuse(*this, "intensity");
    intensity_ = i;
}

// ---- LensFlare ----

void LensFlare::SetBrightness(float b) {
    if (!std::isfinite(b)) return Refuse(*this, "brightness");
    brightness_ = b;
}

// ---- ReflectionProbe ----

void ReflectionProbe::SetCenter(Vector3 c) {
    if (!c.IsFinite()) return Refuse(*this, "center");
    center_ = c;
}

void ReflectionProbe::SetSize(Vector3 s) {
    if (!s.IsFinite()) return Refuse(*this, "size");
    // Negative extents are mirrored, not refused: (-2, 3, 4) is stored as (2, 3, 4).
    size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

std::shared_ptr<Texture> ReflectionProbe::texture() const {
    // A case whose texture is null breaks out to the fallback chain below. In Realtime mode before
    // any render, with just a baked texture set, the baked one is returned.
    switch (mode_) {
        case ReflectionProbeMode::Custom:
            if (custom_) return custom_;
            break;
        case ReflectionProbeMode::Realtime:
            if (realtime_) return realtime_;
            break;
        case ReflectionProbeMode::Baked:
            if (baked_) return baked_;
            break;
    }
    if (custom_) return custom_;
    if (realtime_) return realtime_;
    return baked_;
}

int ReflectionProbe::RenderProbe(std::shared_ptr<RenderTexture> target) {
    if (!isActiveAndEnabled()) return 0;
    if (!target) {
        // realtime_ also holds a target passed to an earlier call, so a later call with nullptr
        // renders into that one again. The 128 × 128 texture is made only when none is held.
        if (!realtime_) realtime_ = std::make_shared<RenderTexture>(128, 128, 16);
        target = realtime_;
    }
    target->StoreClear(RenderSettings::ambientSkyColor());
    realtime_ = std::move(target);
    // Counting up before returning makes the first number 1 and leaves 0 to mean that nothing was
    // rendered, as IsFinishedRendering expects.
    return ++renders_;
}

// ---- RenderSettings ----

Color RenderSettings::ambientSkyColor() { return TheSettings().sky; }
void RenderSettings::SetAmbientSkyColor(Color c) {
    TheSettings().sky = Checked(c, TheSettings().sky, "ambientSkyColor");
}
Color RenderSettings::ambientEquatorColor() { return TheSettings().equator; }
void RenderSettings::SetAmbientEquatorColor(Color c) {
    TheSettings().equator = Checked(c, TheSettings().equator, "ambientEquatorColor");
}
Color RenderSettings::ambientGroundColor() { return TheSettings().ground; }
void RenderSettings::SetAmbientGroundColor(Color c) {
    TheSettings().ground = Checked(c, TheSettings().ground, "ambientGroundColor");
}
const std::shared_ptr<Material>& RenderSettings::skybox() { return TheSettings().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> m) { TheSettings().skybox = std::move(m); }
bool RenderSettings::fog() { return TheSettings().fog; }
void RenderSettings::SetFog(bool on) { TheSettings().fog = on; }
Color RenderSettings::fogColor() { return TheSettings().fogColor; }
void RenderSettings::SetFogColor(Color c) { TheSettings().fogColor = Checked(c, TheSettings().fogColor, "fogColor"); }
FogMode RenderSettings::fogMode() { return TheSettings().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { TheSettings().fogMode = mode; }
float RenderSettings::fogDensity() { return TheSettings().fogDensity; }
void RenderSettings::SetFogDensity(float density) {
    if (std::isfinite(density) && density >= 0.0f) {
        TheSettings().fogDensity = density;
        return;
    }
    Log::Warning("RenderSettings.fogDensity: not a finite value of at least 0; ignored");
}
// Also releases the skybox material. skybox() returns a reference into this struct, so a reference
// held by a caller reads null afterwards.
void RenderSettings::Reset() { TheSettings() = Settings{}; }

}  // namespace engine
