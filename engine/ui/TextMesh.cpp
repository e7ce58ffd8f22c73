/*
 * Draws text in the world from a lazily rebuilt mesh. Setters mark it dirty when a value really
 * changes; drawnMesh then runs the shared layout, copies the quads into the mesh and stores the
 * block's size. Asking for the size goes through the same rebuild, so it is never stale.
 */
#include "engine/ui/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
std::shared_ptr<Material> TextMaterial() {
    auto m = std::make_shared<Material>(DefaultUIShader());
    m->SetName("Text material");
    if (auto atlas = InterfaceAtlas()) m->SetMainTexture(atlas->texture());
    return m;
}
}  // namespace

TextMesh::TextMesh() : mesh_(std::make_shared<Mesh>("Text mesh")) {
    mesh_->MarkDynamic();
    SetSharedMaterial(TextMaterial());
}

// The copy has a mesh of its own, so rebuilding one text leaves the other's alone. It starts dirty
// with a rebuild count of 0, and the layout buffers are not copied.
TextMesh::TextMesh(const TextMesh& other)
    : Renderer(other),
      text_(other.text_),
      fontSize_(other.fontSize_),
      characterSize_(other.characterSize_),
      color_(other.color_),
      anchor_(other.anchor_),
      alignment_(other.alignment_),
      lineSpacing_(other.lineSpacing_),
      mesh_(std::make_shared<Mesh>("Text mesh")) {
    mesh_->MarkDynamic();
}

void TextMesh::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Dirty();
}

void TextMesh::SetFontSize(int size) {
    // Clamped before comparing, so -5 on a text already at 0 changes nothing.
    size = std::max(0, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    Dirty();
}

void TextMesh::SetCharacterSize(float size) {
    if (!std::isfinite(size) || size == characterSize_) return;
    characterSize_ = size;
    Dirty();
}

void TextMesh::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Dirty();
}

void TextMesh::SetAnchor(TextAnchor a) {
    if (a == anchor_) return;
    anchor_ = a;
    Dirty();
}

void TextMesh::SetAlignment(TextAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Dirty();
}

void TextMesh::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing) || spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    Dirty();
}

Vector2 TextMesh::size() const {
    drawnMesh();
    return size_;
}

const Mesh* TextMesh::drawnMesh() const {
    if (!dirty_) return mesh_.get();
    dirty_ = false;
    ++rebuilds_;
    mesh_->Clear();
    // Cleared before the early return, so empty text reports a zero size.
    size_ = {};
    auto atlas = InterfaceAtlas();
    if (!atlas || text_.empty()) return mesh_.get();
    TextStyle style;
    // With character size 1 and font size 0, this gives 1 × 13 × 0.1 = 1.3 units per em.
    style.emSize = characterSize_ * static_cast<float>(fontSize_ > 0 ? fontSize_ : 13) * 0.1f;
    style.lineSpacing = lineSpacing_;
    style.anchor = anchor_;
    style.alignment = alignment_;
    TextGeometry& g = geometry_;
    g.Clear();
    // The empty box at the origin makes the anchor pick which point of the block sits there: a 4 ×
    // 2 block anchored MiddleCenter starts at x = -2 with its top at y = 1.
    LayOutText(DecodeUtf8(text_), *atlas, style, Rect(0, 0, 0, 0), g);
    size_ = {g.width, g.height};
    if (g.vertices.empty()) return mesh_.get();
    mesh_->SetVertices(g.vertices);
    mesh_->SetUVs(0, g.uv);
    // One colour per vertex, so the count must follow the new vertices.
    colors_.assign(g.vertices.size(), color_);
    mesh_->SetColors(colors_);
    mesh_->SetTriangles(g.indices);
    return mesh_.get();
}

}  // namespace engine::ui
