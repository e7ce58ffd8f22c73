// Light and sky state of a scene: lights, lens flares, reflection probes and the
// render settings (ambient colours and the skybox material). The backends draw
// unlit, so this is state that components set and read; the one drawing done
// here is a probe's render into its target texture.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

// A light: type, colour and intensity; enabled and disabled as a component.
class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color color() const { return color_; }
    // Non-finite channels are refused with a warning.
    void SetColor(Color c);
    float intensity() const { return intensity_; }
    // Finite and not negative; other values are refused with a warning.
    void SetIntensity(float i);

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
};

// A lens flare on a light's object: its brightness, shown while enabled.
class LensFlare : public Component {
public:
    LensFlare() = default;
    LensFlare(const LensFlare&) = default;

    float brightness() const { return brightness_; }
    // Finite values only (a warning otherwise).
    void SetBrightness(float b);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    float brightness_ = 1.0f;
    Color color_ = Color::white();
};

enum class ReflectionProbeMode { Baked = 0, Realtime = 1, Custom = 2 };

// A reflection probe: the centre of its box relative to its object, the baked
// texture, a custom baked texture, and renders into a render texture.
class ReflectionProbe : public Component {
public:
    ReflectionProbe() = default;
    ReflectionProbe(const ReflectionProbe&) = default;

    ReflectionProbeMode mode() const { return mode_; }
    void SetMode(ReflectionProbeMode m) { mode_ = m; }
    // Offset of the probe's box centre from the object's position (world axes).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    const std::shared_ptr<Texture>& bakedTexture() const { return baked_; }
    void SetBakedTexture(std::shared_ptr<Texture> t) { baked_ = std::move(t); }
    const std::shared_ptr<Texture>& customBakedTexture() const { return custom_; }
    void SetCustomBakedTexture(std::shared_ptr<Texture> t) { custom_ = std::move(t); }
    const std::shared_ptr<RenderTexture>& realtimeTexture() const { return realtime_; }
    // The texture the probe lights with: the custom baked one in Custom mode, the
    // last render's target in Realtime mode, the baked one in Baked mode (a mode
    // whose texture is missing falls back to the next of custom, realtime, baked
    // that is set), nullptr when none is.
    std::shared_ptr<Texture> texture() const;

    // Renders the probe into `target` (nullptr: its own render texture, made at
    // 128 × 128 on first use), which becomes its realtime texture, and returns
    // the render's number (1, 2, ...). The stand-in picture is the scene's
    // ambient sky colour; the target's version goes up with each render. A
    // disabled probe, or one on an inactive object, renders nothing and returns 0.
    int RenderProbe(std::shared_ptr<RenderTexture> target = nullptr);
    // True once the render with that number has finished (renders finish at once).
    bool IsFinishedRendering(int renderId) const { return renderId > 0 && renderId <= renders_; }
    int renderCount() const { return renders_; }

private:
    ReflectionProbeMode mode_ = ReflectionProbeMode::Baked;
    Vector3 center_{};
    Vector3 size_{10.0f, 10.0f, 10.0f};
    std::shared_ptr<Texture> baked_;
    std::shared_ptr<Texture> custom_;
    std::shared_ptr<RenderTexture> realtime_;
    int renders_ = 0;
};

// How fog thickens with distance d: Linear between a start and an end distance,
// Exponential 1 - exp(-density d), ExponentialSquared 1 - exp(-(density d)^2).
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's render settings: ambient colours of the sky, equator and ground,
// the skybox material and the fog (state for the shaders). One set for the process; Reset puts the defaults back.
class RenderSettings {
public:
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(Color c);
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(Color c);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(Color c);
    // The flat ambient colour is the sky colour.
    static Color ambientLight() { return ambientSkyColor(); }
    static void SetAmbientLight(Color c) { SetAmbientSkyColor(c); }
    // nullptr when none.
    static const std::shared_ptr<Material>& skybox();
    static void SetSkybox(std::shared_ptr<Material> m);
    // Off, mid grey, exponential squared and density 0.01 until set.
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);  // non-finite refused with a warning
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    static void SetFogDensity(float density);  // negative or non-finite refused with a warning
    static void Reset();
};

}  // namespace engine
