/*
 * Turns a graphic's rectangle and colour state into a draw call. Draw works out the colour, asks
 * mesh() for geometry that is rebuilt only when stale, then sets up the material and draws.
 * Cross-fades change only the canvas renderer's colour, which Update advances and drawnColor
 * multiplies in. Subclasses supply the geometry through OnPopulateMesh.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Bits of warned_, which subclasses share, so their keys must not overlap these; Image uses bit 8.
enum WarnKey : uint32_t { kWarnNoCanvas = 1u << 0, kWarnFadeTime = 1u << 1 };
}

const Shader* DefaultUIShader() {
    static const Shader* shader = Shader::Register("UI/Default", 1, RenderQueue::Transparent, BlendMode::Alpha, false);
    return shader;
}

// Each graphic owns its mesh and material, because Draw writes its own colour and texture into the
// material.
Graphic::Graphic()
    : mesh_(std::make_shared<Mesh>("UI mesh")), material_(std::make_shared<Material>(DefaultUIShader())) {
    mesh_->MarkDynamic();
}

// Sharing the mesh or material would let one graphic overwrite the other's. The cached component
// handles are left empty because they point into the other object; a running fade is not carried
// over either, and dirty_ starts true so the new mesh gets built.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      maskable_(other.maskable_),
      mesh_(std::make_shared<Mesh>("UI mesh")),
      material_(std::make_shared<Material>(*other.material_)) {
    mesh_->MarkDynamic();
}

Graphic::~Graphic() = default;

Canvas* Graphic::canvas() const { return Canvas::RootOf(object()); }

CanvasRenderer& Graphic::canvasRenderer() {
    if (!renderer_) renderer_ = &CanvasRenderer::Of(object());
    return *renderer_;
}

RectTransform& Graphic::rectTransform() {
    if (!rect_) rect_ = &RectTransform::Of(object());
    return *rect_;
}

void Graphic::WarnOnce(uint32_t key, const std::string& text) {
    if (warned_ & key) return;
    warned_ |= key;
    Log::Warning(text);
}

void Graphic::OnEnable() {
    dirty_ = true;
    // Looked up by component here: a canvas made in the same activation batch
    // may not have awakened yet.
    bool underCanvas = false;
    for (const Object* o = &object(); o && !underCanvas; o = o->parent()) underCanvas = o->GetComponent<Canvas>();
    if (!underCanvas) WarnOnce(kWarnNoCanvas, "Graphic '" + name() + "' is not under a Canvas and draws nothing");
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha) {
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    // With neither channel chosen, a fade already running goes on untouched.
    if (!useRGB && !useAlpha) return;
    CanvasRenderer& cr = canvasRenderer();
    // Starting from the colour shown now lets a new fade take over from a half-finished one
    // without a jump.
    const Color from = cr.GetColor();
    Color to = targetColor;
    if (!useRGB) to = Color(from.r, from.g, from.b, targetColor.a);
    if (!useAlpha) to.a = from.a;
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught too.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        WarnOnce(kWarnFadeTime, "Graphic '" + name() + "': cross-fade time " + std::to_string(duration) +
                                    " is not a non-negative number; the colour is set at once");
        duration = 0.0f;
    }
    // Ends the running fade and resets elapsed, also when the colour is set at once; otherwise
    // Update would overwrite that colour.
    fade_ = {};
    if (duration == 0.0f) {
        cr.SetColor(to);
        return;
    }
    fade_.active = true;
    fade_.unscaled = ignoreTimeScale;
    fade_.from = from;
    fade_.to = to;
    fade_.duration = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white RGB is ignored, since useRGB is false and the current RGB is kept.
    CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::Update() {
    if (!fade_.active) return;
    fade_.elapsed += fade_.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The duration is above zero here, as CrossFadeColor starts no fade for 0. With a duration of
    // 2 and 0.5 seconds elapsed, t is 0.25.
    const float t = Mathf::Clamp01(fade_.elapsed / fade_.duration);
    canvasRenderer().SetColor(Color::Lerp(fade_.from, fade_.to, t));
    if (t >= 1.0f) fade_.active = false;
}

// An object without a canvas renderer is simply not tinted. Alphas of 0.8 (own), 0.5 (renderer)
// and 0.5 (groups) give 0.2.
Color Graphic::drawnColor() const {
    Color c = color_;
    if (!renderer_) renderer_ = object().GetComponent<CanvasRenderer>();
    if (const CanvasRenderer* cr = renderer_.get()) c = c * cr->GetColor();
    c.a *= CanvasGroup::AlphaOf(object());
    return c;
}

void Graphic::AddQuad(std::vector<Vector3>& v, std::vector<Vector2>& uv, std::vector<int32_t>& idx, Rect r, Rect uvr) {
    // Indices count from the vertices already present, so quads can be appended: with 4 there, the
    // triangles are 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<int32_t>(v.size());
    v.push_back({r.xMin(), r.yMin(), 0});
    v.push_back({r.xMin(), r.yMax(), 0});
    v.push_back({r.xMax(), r.yMax(), 0});
    v.push_back({r.xMax(), r.yMin(), 0});
    uv.push_back({uvr.xMin(), uvr.yMin()});
    uv.push_back({uvr.xMin(), uvr.yMax()});
    uv.push_back({uvr.xMax(), uvr.yMax()});
    uv.push_back({uvr.xMax(), uvr.yMin()});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Graphic::Rebuild() {
    // Cleared first because OnPopulateMesh may add nothing, and the old shape must not remain.
    mesh_->Clear();
    mesh_->SetName(name());
    OnPopulateMesh(*mesh_);
    dirty_ = false;
    ++rebuilds_;
}

const Mesh& Graphic::mesh() {
    // Rectangle changes are noticed here by comparing versions, so resizing needs no call to
    // SetVerticesDirty.
    const uint64_t rv = rectTransform().version();
    if (rv != rectVersion_) {
        rectVersion_ = rv;
        dirty_ = true;
    }
    if (dirty_) Rebuild();
    return *mesh_;
}

bool Graphic::Raycast(Vector2 localPoint) const {
    if (!raycastTarget_) return false;
    if (!rect_) rect_ = object().GetComponent<RectTransform>();
    const RectTransform* rt = rect_.get();
    if (!rt) return false;
    const Rect r = rt->rect();
    // Edges count as inside.
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() && localPoint.y <= r.yMax();
}

void Graphic::Draw(const Canvas& canvas) {
    const Color c = drawnColor();
    // Tested before mesh(), so an invisible graphic puts off its rebuild until it can be seen.
    if (c.a <= 0.0f) return;  // nothing to see
    const Mesh& m = mesh();
    if (m.vertexCount() == 0) return;
    material_->SetColor(c);
    material_->SetMainTexture(mainTexture());
    if (!material_->SetPass(0)) return;
    Graphics::DrawMeshNow(m, canvas.ElementToWorld(transform()), 0);
}

}  // namespace engine::ui
