// World-space interface canvases. A Canvas is the root of an interface tree:
// every active graphic below it draws, in tree order (parents before children,
// siblings in order), with alpha blending, after the scene of each camera that
// sees the canvas's layer. The canvas's object being active is its visibility.
//
// A canvas lays its content out in canvas units; metresPerUnit turns them into
// metres about the canvas's origin (0.001 makes a 1000-unit wide panel 1 m wide).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace engine::ui {

class Graphic;

class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other)
        : Component(other), metresPerUnit_(other.metresPerUnit_), worldCamera_(other.worldCamera_) {}
    ~Canvas() override;
    void Awake() override;

    float metresPerUnit() const { return metresPerUnit_; }
    // Non-positive or non-finite values are refused with a warning.
    bool SetMetresPerUnit(float metres);

    // The camera that turns screen points into rays for this canvas (nullptr:
    // the main camera).
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

    // True when no canvas sits above this one; nested canvases draw as part of
    // their root.
    bool isRootCanvas() const;
    Canvas& rootCanvas();

    // Canvas units of the canvas's own plane to world space.
    Matrix4x4 canvasToWorldMatrix() const;
    // An element's local space to world space (the element's transform below
    // the canvas, scaled by metresPerUnit about the canvas's origin).
    Matrix4x4 ElementToWorld(const Transform& element) const;

    // The active, enabled graphics this canvas draws, in drawing order.
    std::vector<Graphic*> DrawnGraphics() const;
    // Draws them into the camera now rendering (done after every camera render).
    void DrawInto(Camera& camera);

    void OnPostRender(Camera* camera) override;

    // The root canvas above (or at) the object, or nullptr.
    static Canvas* RootOf(const Object& object);

private:
    float metresPerUnit_ = 1.0f;
    Handle<Camera> worldCamera_;
};

// Fades and gates a subtree: alphas multiply down the tree (a group marked
// ignoreParentGroups starts again from its own alpha); a group that is not
// interactable makes the controls below it non-interactable; one that does not
// block raycasts hides the graphics below it from ray casts.
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;
    ~CanvasGroup() override;
    void Awake() override;

    float alpha() const { return alpha_; }
    // Clamped to 0..1 (non-finite values read as 1).
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Product of the enabled groups' alphas from the object up to its root
    // canvas (or to the first group that ignores its parents).
    static float AlphaOf(const Object& object);
    static bool InteractableAt(const Object& object);
    static bool BlocksRaycastsAt(const Object& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The drawing state of one element: a colour (cross-fades change it) and an
// alpha, both multiplied into the graphic's colour.
class CanvasRenderer : public Component {
public:
    CanvasRenderer() = default;
    CanvasRenderer(const CanvasRenderer&) = default;

    float GetAlpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    static CanvasRenderer& Of(Object& object);

private:
    Color color_ = Color::white();
};

}  // namespace engine::ui
