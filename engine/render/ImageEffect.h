// Image effects: components on a camera's object that rework the picture the camera
// rendered. When the camera's object has enabled effects, the camera renders into a
// temporary target; each effect in component order gets the previous picture as
// source and writes the destination (a temporary, or the camera's own target or the
// screen for the last one), usually through Graphics::Blit.
#pragma once

#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"

namespace engine {

class ImageEffect : public Component {
public:
    // destination nullptr: the screen.
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace engine
