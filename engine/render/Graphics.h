// Immediate drawing: a mesh drawn at once into the camera now rendering, with
// the material pass made active by Material::SetPass. Meant for the
// after-render hook (Component::OnPostRender).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Graphics {
public:
    // Draws every sub-mesh (submeshIndex < 0) or the one given. Nothing is drawn,
    // with an error, when no render service exists, when no camera is rendering,
    // when no pass is active, or when the sub-mesh does not exist. An empty mesh
    // is still handed to the backend (recorded) and produces no pixels.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, int submeshIndex = -1);
    static void DrawMeshNow(const Mesh& mesh, Vector3 position, Quaternion rotation, int submeshIndex = -1) {
        DrawMeshNow(mesh, Matrix4x4::TRS(position, rotation, Vector3::one()), submeshIndex);
    }
    // Clears the render target in use (RenderTexture::active()): its colour to
    // `backgroundColor` and/or its depth. With the screen as target nothing is kept,
    // so nothing happens.
    static void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
};

}  // namespace engine
