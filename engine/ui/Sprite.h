// A picture for interface images: a texture and the rectangle of it (in
// pixels, origin at the lower left) that the picture uses.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::ui {

class Sprite {
public:
    // The rectangle is clipped to the texture; a texture of nullptr makes a
    // sprite drawn in plain colour over a 1 × 1 rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, std::string name = "Sprite");
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = "Sprite");

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // In pixels of the texture.
    const Rect& rect() const { return rect_; }
    // The rectangle in texture coordinates (0..1).
    Rect uvRect() const;

private:
    Sprite() = default;
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace engine::ui
