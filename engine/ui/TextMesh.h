// 3D text: a renderer that draws lines of text in the interface font at its
// object, in world units. The em size is characterSize × fontSize / 10 units
// (a font size of 0 reads as 13); the block of lines sits on the object's
// origin by its anchor, and each line is aligned within the block.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class TextMesh : public Renderer {
public:
    TextMesh();
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    // Negative values read as 0 (the default size).
    void SetFontSize(int size);
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    Color color() const { return color_; }
    void SetColor(Color c);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    // The mesh, rebuilt first when a property changed.
    const Mesh* drawnMesh() const override;
    int rebuildCount() const { return rebuilds_; }
    // Size of the block of lines in world units (of the last rebuild).
    Vector2 size() const;

private:
    void Dirty() { dirty_ = true; }

    std::string text_;
    int fontSize_ = 0;
    float characterSize_ = 1.0f;
    Color color_ = Color::white();
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    float lineSpacing_ = 1.0f;
    mutable bool dirty_ = true;
    mutable int rebuilds_ = 0;
    mutable Vector2 size_{};
    std::shared_ptr<Mesh> mesh_;
    // Kept between rebuilds so that a changed text reuses their storage.
    mutable TextGeometry geometry_;
    mutable std::vector<Color> colors_;
};

}  // namespace engine::ui
