/*
 * Finds the root canvas of an object, draws the tree below it after a camera render, and combines
 * the settings of canvas groups up the tree. Canvases and groups enter a registry in Awake and
 * leave it on destruction, and the upward walks look them up there. An object whose Awake has not
 * run is therefore not found by them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Registry.h"

namespace engine::ui {

bool Canvas::SetMetresPerUnit(float metres) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(metres > 0.0f) || !std::isfinite(metres)) {
        Log::Warning("Canvas '" + name() + "': metres per unit must be a positive number");
        return false;
    }
    metresPerUnit_ = metres;
    return true;
}

using CanvasRegistry = detail::Registry<Canvas>;
using GroupRegistry = detail::Registry<CanvasGroup>;

Canvas::~Canvas() { CanvasRegistry::Remove(this); }
void Canvas::Awake() { CanvasRegistry::Add(this); }
CanvasGroup::~CanvasGroup() { GroupRegistry::Remove(this); }
void CanvasGroup::Awake() { GroupRegistry::Add(this); }

Canvas* Canvas::RootOf(const Object& object) {
    if (CanvasRegistry::empty()) return nullptr;
    Canvas* root = nullptr;
    // The walk does not stop at the first canvas found, so the topmost one wins.
    for (const Object* o = &object; o; o = o->parent())
        if (Canvas* c = CanvasRegistry::FirstOn(*o)) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return RootOf(object()) == this; }

Canvas& Canvas::rootCanvas() {
    Canvas* r = RootOf(object());
    return r ? *r : *this;
}

Matrix4x4 Canvas::canvasToWorldMatrix() const {
    return transform().localToWorldMatrix() * Matrix4x4::Scale(Vector3::one() * metresPerUnit_);
}

Matrix4x4 Canvas::ElementToWorld(const Transform& element) const {
    if (&element == &transform()) return canvasToWorldMatrix();
    // Read right to left: element to world, back into the canvas's local units, then out again
    // with the scale. On an unscaled canvas with 0.001 metres per unit, an element 500 units from
    // the origin lands 0.5 m away.
    return canvasToWorldMatrix() * transform().worldToLocalMatrix() * element.localToWorldMatrix();
}

std::vector<Graphic*> Canvas::DrawnGraphics() const {
    std::vector<Graphic*> out;
    for (Graphic* g : object().GetComponentsInChildren<Graphic>(false))
        if (g->isActiveAndEnabled()) out.push_back(g);
    return out;
}

void Canvas::DrawInto(Camera& camera) {
    if (!camera.SeesLayer(object().layer())) return;
    for (Graphic* g : DrawnGraphics()) g->Draw(*this);
}

void Canvas::OnPostRender(Camera* camera) {
    // A nested canvas must not draw here, since its graphics are already among the root's
    // descendants and would appear twice.
    if (!camera || !isRootCanvas()) return;
    DrawInto(*camera);
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? Mathf::Clamp01(alpha) : 1.0f; }

namespace {
// Walks the enabled groups from the object up to its root canvas.
template <class F>
void ForGroups(const Object& object, F&& f) {
    if (GroupRegistry::empty()) return;
    const Canvas* root = Canvas::RootOf(object);
    for (const Object* o = &object; o; o = o->parent()) {
        const bool goOn = GroupRegistry::ForEachOn(*o, [&](CanvasGroup& g) {
            // A disabled group is passed over entirely, including its ignoreParentGroups flag.
            if (!g.enabled()) return true;
            return f(g) && !g.ignoreParentGroups();
        });
        // Tested after the object's groups are visited, so groups on the root canvas itself still
        // count.
        if (!goOn || (root && o == &root->object())) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const Object& object) {
    float a = 1.0f;
    ForGroups(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25; with no groups the result is 1.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const Object& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        ok = ok && g.interactable();
        // Returning false ends the walk, as one refusing group settles the answer.
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Object& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        ok = ok && g.blocksRaycasts();
        return ok;
    });
    return ok;
}

CanvasRenderer& CanvasRenderer::Of(Object& object) {
    // Reuses an existing renderer, so repeated calls share one colour state.
    if (auto* r = object.GetComponent<CanvasRenderer>()) return *r;
    return object.AddComponent<CanvasRenderer>();
}

}  // namespace engine::ui
