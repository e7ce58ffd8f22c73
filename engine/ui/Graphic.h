// Base of every drawn interface element. A graphic keeps a mesh in its own
// local space (its rectangle's plane) that it rebuilds only when something
// that shapes it changed; colour and alpha go to the material at draw time, so
// fades and cross-fades never rebuild the mesh.
//
// The colour drawn is colour × the canvas renderer's colour (which
// CrossFadeColor and CrossFadeAlpha animate) × the canvas groups' alpha.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;
class CanvasRenderer;
class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Raycast targets are found by the graphic ray caster.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    bool maskable() const { return maskable_; }
    void SetMaskable(bool v) { maskable_ = v; }

    // The root canvas this graphic draws in (nullptr outside any canvas).
    Canvas* canvas() const;
    CanvasRenderer& canvasRenderer();
    RectTransform& rectTransform();

    // Tweens the canvas renderer's colour to target over `duration` seconds of
    // scaled time (or unscaled time when ignoreTimeScale), only the alpha
    // (useAlpha and not useRGB), only RGB, or both. A new fade replaces the
    // running one. A duration of 0 sets the colour at once; so does a negative
    // or non-finite one, with a warning logged once per graphic.
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isCrossFading() const { return fade_.active; }

    // The colour drawn now: colour × canvas renderer colour × group alpha.
    Color drawnColor() const;

    // The mesh to draw, rebuilt first when it is out of date.
    const Mesh& mesh();
    // Marks the mesh out of date (subclasses call it when a shaping property changes).
    void SetVerticesDirty() { dirty_ = true; }
    bool verticesDirty() const { return dirty_; }
    // How many times the mesh has been rebuilt.
    int rebuildCount() const { return rebuilds_; }

    // The texture drawn (nullptr: plain colour).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    // The material the graphic draws with ("UI/Default": texture × vertex
    // colour × "_Color", alpha blended, no depth writes).
    Material& material() { return *material_; }

    // True when the point (in the graphic's local plane) lies in its rectangle
    // and the graphic takes ray casts.
    virtual bool Raycast(Vector2 localPoint) const;

    // Draws the mesh with the canvas's transform into the camera now rendering.
    void Draw(const Canvas& canvas);

    void Update() override;
    void OnEnable() override;

protected:
    Graphic();
    Graphic(const Graphic& other);
    // Fills `mesh` (already cleared) in local canvas units.
    virtual void OnPopulateMesh(Mesh& mesh) = 0;
    // Adds the quad of `r` with the texture rectangle `uv` to the mesh streams.
    static void AddQuad(std::vector<Vector3>& v, std::vector<Vector2>& uv, std::vector<int32_t>& idx, Rect r, Rect uvr);
    // Logs the warning once per graphic and per key.
    void WarnOnce(uint32_t key, const std::string& text);

private:
    void Rebuild();

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    bool dirty_ = true;
    int rebuilds_ = 0;
    uint64_t rectVersion_ = 0;
    uint32_t warned_ = 0;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    // Looked up once (component lookups cast every component of the object).
    mutable Handle<RectTransform> rect_;
    mutable Handle<CanvasRenderer> renderer_;

    struct Fade {
        bool active = false;
        bool unscaled = false;
        Color from;
        Color to;
        float duration = 0.0f;
        float elapsed = 0.0f;
    } fade_;
};

// The shader interface graphics draw with.
const Shader* DefaultUIShader();

}  // namespace engine::ui
