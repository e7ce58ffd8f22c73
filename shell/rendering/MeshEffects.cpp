/*
 * Gives scene objects small visual effects through engine callbacks. Setup callbacks look up the
 * renderers, materials, meshes or buffers an effect needs; per-frame or post-render callbacks then
 * feed them and return early when something required is missing. Two effects change geometry once
 * instead: one reverses triangle winding on a new mesh, the other rebuilds a mesh as separate line
 * segments. The point cloud fills a buffer at start, binds it for each draw and releases it on
 * destruction, and it advances the process-wide random sequence on the way.
 */
#include "shell/rendering/MeshEffects.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// ---- FakeFlare ----

void FakeFlare::OnEnable() {
    // The shared material is kept, not an own instance, so the opacity written in Update reaches
    // whatever else uses that material.
    if (engine::MeshRenderer* r = flareRenderer.get()) flareMaterial = r->sharedMaterial();
}

void FakeFlare::Update() {
    engine::MeshRenderer* r = flareRenderer.get();
    if (!cameraXform || !lightSource || !flareObject || !r || !flareMaterial || !targetPlayerXform ||
        !targetCameraXform)
        return;
    // The direction to the light is measured at one camera but replayed around the player: it is
    // turned into the player's local axes and then used as an offset from the player's position.
    // With the default 0.8 and 1000 the flare sits 800 units away.
    const Vector3 dir = (lightSource->position() - cameraXform->position()).normalized();
    const Vector3 local = targetPlayerXform->InverseTransformDirection(dir);
    const Vector3 at = targetPlayerXform->position() + local * (positionFlareAtPercentOfFarPlane * cameraFarplane);
    flareObject->transform().SetPosition(at);
    const Vector3 from = targetCameraXform->position();
    const bool hit = engine::Physics::Raycast(from, at - from, engine::Mathf::Infinity, occludingLayers);
    targetOpacity = hit ? 1.0f : 0.0f;
    if (engine::LensFlare* lf = _lensFlare.get()) lf->SetEnabled(hit);
    // currentOpacityVelocity carries the damping state from frame to frame; clearing it during a
    // fade would make the fade stutter. The 100 caps the speed of change.
    currentOpacity = engine::Mathf::SmoothDamp(currentOpacity, targetOpacity, currentOpacityVelocity,
                                               flareFadeSmoothingTime, 100.0f, engine::Time::deltaTime());
    flareMaterial->SetFloat("_Opacity", currentOpacity);
    // Tested after the damping step, so a fade-out keeps drawing until no opacity is left.
    r->SetEnabled(currentOpacity > 0.0f);
}

// ---- MatchAlpha ----

void MatchAlpha::Awake() {
    if (_matchObject) _matchRenderer.Reset(_matchObject->GetComponent<engine::Renderer>());
    if (engine::Renderer* m = _matchRenderer.get()) {
        m->GetPropertyBlock(_matPropBlock);
        _matchColor = _matPropBlock.GetColor("_Color");
    }
    _starGlowRend.Reset(object().GetComponent<engine::Renderer>());
    _starGlowPX.Reset(object().GetComponent<engine::ParticleSystem>());
    if (engine::Renderer* own = _starGlowRend.get()) _particleMat.Reset(own->material());
    if (engine::ParticleSystem* ps = _starGlowPX.get()) _startColor = ps->main().startColor.color();
    _myColor = _startColor;
    _prevAlpha = _matchColor.a;
    _baseAlpha = _startColor.a;
    // The glow starts at the product of both alphas: a matched alpha of 0.5 with a start alpha of
    // 0.8 gives 0.4.
    _myColor.a = _matchColor.a * _startColor.a;
    if (engine::Material* m = _particleMat.get()) m->SetColor(_myColor);
}

void MatchAlpha::Update() {
    engine::Renderer* match = _matchRenderer.get();
    if (!match) return;
    engine::MaterialPropertyBlock block;
    // Read again each frame because the matched colour lives in the renderer's property block, not
    // in its material.
    match->GetPropertyBlock(block);
    _matchColor = block.GetColor("_Color");
    // Compared with the alpha at creation, which is kept.
    if (_matchColor.a != _prevAlpha) {
        _myColor.a = _matchColor.a * 3.0f * _baseAlpha;
        if (engine::Material* m = _particleMat.get()) m->SetColor(_myColor);
    }
}

// ---- FlipMesh ----

void FlipMesh::Start() {
    auto* f = object().GetComponent<engine::MeshFilter>();
    if (!f || !f->sharedMesh()) {
        engine::Log::Warning("FlipMesh '" + object().name() + "': no mesh to flip");
        return;
    }
    const engine::Mesh& src = *f->sharedMesh();
    // Only sub-mesh 0 and the first texture set are carried over; further sub-meshes do not reach
    // the flipped mesh.
    std::vector<int32_t> tris = src.GetIndices(0);
    // Swapping the last two corners reverses the winding, and with it the visible side: 0, 1, 2
    // becomes 0, 2, 1.
    for (size_t k = 0; k + 2 < tris.size(); k += 3) std::swap(tris[k + 1], tris[k + 2]);
    // The result goes into a new mesh, so other objects using the source mesh keep their outside
    // faces.
    auto flipped = std::make_shared<engine::Mesh>(src.name());
    flipped->SetVertices(src.vertices());
    flipped->SetUVs(0, src.uv());
    flipped->SetNormals(src.normals());
    flipped->SetTriangles(tris);
    flipped->UploadMeshData(false);
    // Must follow SetTriangles: the copied normals still point outward, and the reversed winding
    // turns them round. Tangents come last because they are built from the normals.
    flipped->RecalculateNormals();
    flipped->RecalculateTangents();
    f->SetSharedMesh(std::move(flipped));
}

// ---- LineDraw ----

void LineDraw::Awake() {
    auto* f = object().GetComponent<engine::MeshFilter>();
    if (!f) {
        engine::Log::Warning("LineDraw '" + object().name() + "': no mesh filter");
        return;
    }
    mesh = &f->mesh();
    ModMesh();
}

// Replaces the mesh's geometry with segments joining its vertices in stored order. A second call
// would start from the expanded vertices: 3 become 4, then 6.
void LineDraw::ModMesh() {
    if (!mesh) return;
    points = mesh->vertices();
    const size_t n = points.size();
    // Two line vertices per segment and one index each: 2(n - 1) entries.
    const size_t m = n >= 2 ? 2 * (n - 1) : 0;
    std::vector<Vector3> v(m);
    std::vector<Vector2> uv(m);
    std::vector<int32_t> idx(m);
    for (size_t k = 0; k + 1 < n; ++k) {
        // Texture coordinates grow with segment length, so a repeating pattern keeps one density:
        // a segment of length 2 runs from 0 to 26.
        const float L = Vector3::Distance(points[k], points[k + 1]);
        v[2 * k] = points[k];
        uv[2 * k] = Vector2{0.0f, 0.0f};
        v[2 * k + 1] = points[k + 1];
        uv[2 * k + 1] = Vector2{13.0f * L, 13.0f * L};
    }
    for (size_t j = 0; j < m; ++j) idx[j] = static_cast<int32_t>(j);
    // Clearing first removes the old triangles, whose indices need not fit the new vertex count.
    // The vertices were already copied to points.
    mesh->Clear();
    mesh->SetVertices(v);
    mesh->SetUVs(0, uv);
    mesh->SetIndices(idx, engine::MeshTopology::Lines, 0);
    // The bounds are fixed around the local origin, not fitted to the line; parts reaching beyond
    // them can be culled while in view.
    mesh->SetBounds(engine::Bounds(Vector3::zero(), Vector3{500.0f, 500.0f, 500.0f}));
}

// ---- EyeLookVector ----

EyeLookVector::EyeLookVector(const EyeLookVector& other)
    : Component(other),
      m_EyeBone(other.m_EyeBone),
      m_LookAxis(other.m_LookAxis),
      m_FaceBone(other.m_FaceBone),
      m_TexcoordOffsetX(other.m_TexcoordOffsetX),
      m_TexcoordOffsetY(other.m_TexcoordOffsetY),
      m_TexcoordOffsetZ(other.m_TexcoordOffsetZ) {}

void EyeLookVector::Awake() { m_Renderer.Reset(object().GetComponent<engine::Renderer>()); }

void EyeLookVector::Update() {
    engine::Renderer* r = m_Renderer.get();
    if (!r || !m_PropertyBlock || !m_EyeBone || !m_FaceBone) return;
    Vector3 look = Vector3::zero();
    switch (m_LookAxis) {
        case LookAxis::XPositive: look = m_EyeBone->right(); break;
        case LookAxis::YPositive: look = m_EyeBone->up(); break;
        case LookAxis::ZPositive: look = m_EyeBone->forward(); break;
        case LookAxis::XNegative: look = -m_EyeBone->right(); break;
        case LookAxis::YNegative: look = -m_EyeBone->up(); break;
        case LookAxis::ZNegative: look = -m_EyeBone->forward(); break;
    }
    // The fourth component is 0 because these are directions, not positions.
    auto v4 = [](Vector3 v) { return Vector4{v.x, v.y, v.z, 0.0f}; };
    m_PropertyBlock->SetVector("_EyeLookVector", v4(look));
    m_PropertyBlock->SetVector("_EyeFaceVector", v4(m_FaceBone->forward()));
    m_PropertyBlock->SetVector("_EyeFaceVectorUp", v4(m_FaceBone->up()));
    m_PropertyBlock->SetVector("_EyeFaceVectorRight", v4(m_FaceBone->right()));
    m_PropertyBlock->SetFloat("_EyeFixedTexCoordX", m_TexcoordOffsetX);
    m_PropertyBlock->SetFloat("_EyeFixedTexCoordY", m_TexcoordOffsetY);
    m_PropertyBlock->SetFloat("_EyeFixedTexCoordZ", m_TexcoordOffsetZ);
    r->SetPropertyBlock(*m_PropertyBlock);
}

// ---- point_cloud ----

std::vector<float> point_cloud::MakePoints(int number) {
    // Three floats per point; a negative count gives an empty list.
    std::vector<float> p(static_cast<size_t>(std::max(0, number)) * 3);
    // The process's sequence, drawn on a local copy of its state: the same numbers
    // without taking the shared generator's lock three million times.
    engine::RandomGenerator g;
    g.setState(engine::Random::state());
    for (float& x : p) x = g.Range(-200.0f, 200.0f);
    // Writing the state back moves the shared sequence past these numbers; without it the next
    // caller would draw the same ones again.
    engine::Random::setState(g.state());
    return p;
}

void point_cloud::Start() {
    if (number <= 0) {
        engine::Log::Warning("point_cloud '" + object().name() + "': no points to make");
        return;
    }
    // The stride of 12 bytes is one point of three 4-byte floats, matching the layout MakePoints
    // returns.
    compute_buffer = std::make_unique<engine::ComputeBuffer>(number, 12);
    compute_buffer->SetData(MakePoints(number));
}

void point_cloud::OnPostRender(engine::Camera* camera) {
    (void)camera;
    if (!material) return;
    material->SetPass(0);
    if (compute_buffer) {
        material->SetBuffer("cloud", *compute_buffer);
        engine::Graphics::DrawProcedural(*material, engine::MeshTopology::Points, number, 1);
    }
}

void point_cloud::OnDestroy() {
    // The pointer is cleared after the release, so a later OnPostRender skips the draw.
    if (compute_buffer) compute_buffer->Release();
    compute_buffer.reset();
}
