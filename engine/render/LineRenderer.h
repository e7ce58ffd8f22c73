// A line through a list of world (or local) points: the beam of a pointer. The backends read the
// points; it carries no mesh.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows or shrinks the list; new points are at the origin.
    void SetPositionCount(int count);
    // An index outside the list changes nothing.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // The points are in the object's own space instead of world space.
    bool useWorldSpace = true;
    float startWidth = 0.01f;
    float endWidth = 0.01f;

    // No mesh of its own: the backends see the points.
    const Mesh* drawnMesh() const override { return nullptr; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
