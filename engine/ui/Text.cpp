/*
 * Turns the text properties into a glyph mesh for the interface. Setters ignore unchanged values
 * and otherwise mark the vertices dirty; OnPopulateMesh then lays the text out and records its
 * size, which the preferred-size getters read after asking for the mesh.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so 0 on a text already at size 1 causes no rebuild.
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing) || spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    SetVerticesDirty();
}

float Text::preferredWidth() {
    mesh();
    return width_;
}

float Text::preferredHeight() {
    mesh();
    return height_;
}

std::shared_ptr<Texture> Text::mainTexture() const {
    auto atlas = InterfaceAtlas();
    return atlas ? atlas->texture() : nullptr;
}

void Text::OnPopulateMesh(Mesh& mesh) {
    // Reset first, so empty text or a missing atlas measures zero instead of keeping the last
    // size.
    width_ = height_ = 0.0f;
    auto atlas = InterfaceAtlas();
    if (!atlas || text_.empty()) return;
    TextStyle style;
    style.emSize = static_cast<float>(fontSize_);
    style.lineSpacing = lineSpacing_;
    style.anchor = alignment_;
    // The anchors are declared in rows of three, so the remainder is the column: MiddleCenter is
    // 4, giving 1, the centre.
    const int column = static_cast<int>(alignment_) % 3;
    style.alignment = column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
    // LayOutText appends, so the previous quads must go first.
    scratch_.Clear();
    LayOutText(DecodeUtf8(text_), *atlas, style, rectTransform().rect(), scratch_);
    width_ = scratch_.width;
    height_ = scratch_.height;
    if (scratch_.vertices.empty()) return;
    mesh.SetVertices(scratch_.vertices);
    mesh.SetUVs(0, scratch_.uv);
    mesh.SetTriangles(scratch_.indices);
}

}  // namespace engine::ui
