// Immediate drawing: a mesh drawn at once into the camera now rendering, with
// the material pass made active by Material::SetPass. Meant for the
// after-render hook (Component::OnPostRender).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <memory>
#include <span>

namespace engine {

class ComputeBuffer;
class Material;
class RenderTexture;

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
    // Draws sub-mesh `submeshIndex` of the mesh once for each of the first `count`
    // matrices, with the material (kept alive until drawn), in every camera of this
    // frame that sees `layer`: one draw for the backend, whatever the count. A count
    // outside 0..matrices.size(), a missing sub-mesh or no render service is refused
    // with an error.
    static void DrawMeshInstanced(const Mesh& mesh, int submeshIndex, std::shared_ptr<const Material> material,
                                  std::span<const Matrix4x4> matrices, int count,
                                  const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int layer = 0);
    // Draws the mesh (positions in the unit square, x and y 0..1) over all of
    // destination (nullptr: the screen) with the material's pass, in an orthographic
    // projection of that square; for image effects. Refused while a camera renders.
    static void DrawMeshOrtho(RenderTexture* destination, const Material& material, int pass, const Mesh& mesh);
    // Clears the render target in use (RenderTexture::active()): its colour to
    // `backgroundColor` and/or its depth. With the screen as target nothing is kept,
    // so nothing happens.
    static void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);

    // Draws vertexCount vertices (instanceCount times) with no mesh into the camera
    // now rendering, with the material's active pass (pass 0 when another material's
    // pass is active). The vertex shader pulls its data from the material's buffers.
    // Refused with an error outside a camera render or for a negative count.
    static void DrawProcedural(const Material& material, MeshTopology topology, int vertexCount, int instanceCount = 1);
    // As DrawProcedural, the counts read on the device from four ints at argsOffset
    // bytes into arguments: {vertex count, instance count, first vertex, first instance}.
    static void DrawProceduralIndirect(const Material& material, MeshTopology topology, const ComputeBuffer& arguments,
                                       size_t argsOffset = 0);
    // Draws a quad over all of destination (nullptr: the screen) with the material
    // (nullptr: a plain copy), source bound as "_MainTex"; pass -1 draws every pass.
    // Meant for ImageEffect::OnRenderImage; refused while a camera renders.
    static void Blit(RenderTexture* source, RenderTexture* destination, const Material* material = nullptr,
                     int pass = -1);
};

}  // namespace engine
