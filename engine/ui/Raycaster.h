// Ray casts into the interface. A GraphicRaycaster sits on a canvas and finds
// the raycast-target graphics a pointer meets: along the pointer's world ray
// when it has one, else along the ray through its screen position from the
// event camera (the canvas's world camera, or the main camera).
#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Component.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class Canvas;

// The ray from the camera through a screen point (pixels, origin lower left).
Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);

// Order of hits: nearer first, distances counted in tenths of a millimetre so
// that graphics in one plane tie; on a tie the one drawn later (on top) first.
bool RaycastResultBefore(const RaycastResult& a, const RaycastResult& b);

class BaseRaycaster : public Component {
public:
    virtual void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;

protected:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster&) = default;
};

class GraphicRaycaster : public BaseRaycaster {
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;

    // Hits of the canvas's graphics, nearest first; at equal distance the one
    // drawn later (on top) first.
    void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) override;
    // Also usable without an event: the hits along a world ray.
    void Raycast(const Ray& ray, std::vector<RaycastResult>& results, float maxDistance = 1e30f);
    Camera* eventCamera() const override;

private:
    Canvas* canvas() const;
};

}  // namespace engine::ui
