/*
 * Draws a sprite as a four-vertex quad that is rebuilt lazily. Setters that change something only
 * mark the quad dirty, and the next drawnMesh call refills the same mesh. The texture takes
 * another path, through the property block, as soon as the sprite is set.
 */
#include "engine/ui/SpriteRenderer.h"

#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
std::shared_ptr<Material> SpriteMaterial() {
    auto m = std::make_shared<Material>(DefaultUIShader());
    m->SetName("Sprite material");
    return m;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : mesh_(std::make_shared<Mesh>("Sprite quad")) {
    mesh_->MarkDynamic();
    SetSharedMaterial(SpriteMaterial());
}

// The copy gets its own mesh, since a shared one would be overwritten by whichever renderer
// rebuilt last. The dirty flag keeps its default of true, so the first draw fills it.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other),
      sprite_(other.sprite_),
      color_(other.color_),
      flipX_(other.flipX_),
      flipY_(other.flipY_),
      mesh_(std::make_shared<Mesh>("Sprite quad")) {
    mesh_->MarkDynamic();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    MaterialPropertyBlock block;
    // Reads the current block first so that its other properties survive. This happens before the
    // equality test, so setting the same sprite again restores a replaced texture.
    GetPropertyBlock(block);
    // A sprite without a texture is plain colour: the backends draw a missing texture as white.
    block.SetTexture("_MainTex", s ? std::shared_ptr<Texture>(s->texture()) : nullptr);
    SetPropertyBlock(block);
    if (s == sprite_) return;
    sprite_ = std::move(s);
    Dirty();
}

void SpriteRenderer::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Dirty();
}

void SpriteRenderer::SetFlipX(bool v) {
    if (v == flipX_) return;
    flipX_ = v;
    Dirty();
}

void SpriteRenderer::SetFlipY(bool v) {
    if (v == flipY_) return;
    flipY_ = v;
    Dirty();
}

Vector2 SpriteRenderer::size() const {
    if (!sprite_) return {};
    return {sprite_->rect().width / kPixelsPerUnit, sprite_->rect().height / kPixelsPerUnit};
}

const Mesh* SpriteRenderer::drawnMesh() const {
    if (!dirty_) return mesh_.get();
    dirty_ = false;
    ++rebuilds_;
    mesh_->Clear();
    if (!sprite_) return mesh_.get();
    // A 200 × 100 pixel sprite measures 2 × 1 units, so its corners lie at ±1 and ±0.5.
    const Vector2 half = size() * 0.5f;
    const Rect uv = sprite_->uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    // Swapping texture coordinates mirrors the picture without changing the vertex positions or
    // the triangle winding.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    // Lower left, upper left, upper right, lower right.
    mesh_->SetVertices(
        std::vector<Vector3>{{-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0}});
    mesh_->SetUVs(0, std::vector<Vector2>{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    mesh_->SetColors(std::vector<Color>(4, color_));
    mesh_->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    return mesh_.get();
}

}  // namespace engine::ui
