// An interface image: a sprite (or plain colour) over the element's rectangle,
// whole or filled part-way (horizontally, vertically or radially).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum OriginValue { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Share of the image shown, 0..1; values outside are clamped (a non-finite
    // value reads as 0) with a warning logged once per image.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);

    std::shared_ptr<Texture> mainTexture() const override;

protected:
    void OnPopulateMesh(Mesh& mesh) override;

private:
    void Radial(std::vector<Vector3>& v, std::vector<Vector2>& uv, std::vector<int32_t>& idx, Rect r, Rect uvr) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
};

}  // namespace engine::ui
