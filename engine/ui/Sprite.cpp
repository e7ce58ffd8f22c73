/*
 * Builds sprites through two factories, the whole-texture one delegating to the one that clips,
 * and converts the stored pixel rectangle to texture coordinates on request.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, std::string name) {
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->name_ = std::move(name);
    if (texture) {
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // Both edges are clamped separately: on a texture 64 wide, 48..80 becomes 48..64, and a
        // rectangle wholly outside collapses to zero width.
        const float x0 = std::clamp(rect.xMin(), 0.0f, w), x1 = std::clamp(rect.xMax(), 0.0f, w);
        const float y0 = std::clamp(rect.yMin(), 0.0f, h), y1 = std::clamp(rect.yMax(), 0.0f, h);
        s->rect_ = Rect::MinMaxRect(x0, y0, x1, y1);
    } else {
        s->rect_ = Rect(0, 0, 1, 1);
    }
    s->texture_ = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name) {
    // Measured before the move below, which leaves the pointer empty.
    const Rect whole = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                               : Rect(0, 0, 1, 1);
    return Create(std::move(texture), whole, std::move(name));
}

Rect Sprite::uvRect() const {
    if (!texture_) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // Pixels 48..64 of a 64-wide texture give x 0.75 and width 0.25.
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine::ui
