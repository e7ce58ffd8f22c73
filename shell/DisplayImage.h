// A timed image asset: what to show, for how long (fades included), at which scale. Each display
// runs its own show-and-fade from these values and asks IsValid first. The image is the texture
// the sprite is cut from (the engine has no sprite type).
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace ZELT::Data {

struct DisplayImage {
    std::shared_ptr<const engine::Texture2D> imageToDisplay;
    float duration = 2.0f;
    float scale = 1.0f;
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;

    // An image, and room in the duration for both fades.
    bool IsValid() const { return imageToDisplay != nullptr && duration - fadeInTime - fadeOutTime >= 0.0f; }
};

}  // namespace ZELT::Data
