// Interface text: lines of text in the interface font, laid out in the
// element's rectangle by an anchor (lines aligned with the anchor's column).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Em size in canvas units; values below 1 are raised to 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    // Size of the laid-out text (rebuilding first when needed).
    float preferredWidth();
    float preferredHeight();

    std::shared_ptr<Texture> mainTexture() const override;

protected:
    void OnPopulateMesh(Mesh& mesh) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    TextGeometry scratch_;
};

}  // namespace engine::ui
