// A sprite drawn in the world: a quad centred on the object, one world unit
// per 100 pixels of the sprite's rectangle, textured with the sprite and
// tinted by the renderer's colour (through the vertex colours). The sprite's
// texture goes into the renderer's property block as "_MainTex", so it stays
// drawn whatever material the renderer is given; a property block set later
// replaces it until the sprite is set again. Without a sprite nothing is drawn.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class SpriteRenderer : public Renderer {
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Color color() const { return color_; }
    void SetColor(Color c);
    // Mirror the picture left to right / top to bottom (the quad stays put).
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v);
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v);

    // The quad, rebuilt first when a property changed; empty without a sprite.
    const Mesh* drawnMesh() const override;
    int rebuildCount() const { return rebuilds_; }
    // Size of the quad in world units (zero without a sprite).
    Vector2 size() const;

private:
    void Dirty() { dirty_ = true; }

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    mutable bool dirty_ = true;
    mutable int rebuilds_ = 0;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine::ui
