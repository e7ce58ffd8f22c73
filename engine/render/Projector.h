// A projector: casts its material (a blob shadow, a decal) along its forward axis through a
// frustum of a field of view and an aspect ratio. State only; nothing draws it here.
#pragma once

#include <memory>

#include "engine/runtime/Component.h"

namespace engine {

class Material;

class Projector : public Component {
public:
    Projector() = default;
    Projector(const Projector&) = default;

    // Width over height of the projected area; 0 collapses it to a line. Non-finite values are
    // refused with a warning; negative ones are kept (the frustum is mirrored).
    float aspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(float ratio);
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    std::shared_ptr<Material> material;

private:
    float aspectRatio_ = 1.0f;
};

}  // namespace engine
