/*
 * Builds the approach path as a mesh in two forms and shifts the scenery's glideslope object
 * sideways. RenderGlideslope polls its public side and angle in Update and rebuilds its line only
 * when one changes. GlideAnalyzer builds its points once in Start, using the mesh filter that
 * Awake looked up. Both get their vertices from KORV::Navigation, whereas GlideSlopeCorrector
 * works alone in a delayed routine.
 */
#include "landing/RunwayAids.h"

#include <numeric>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/guidance/Navigation.h"
#include "landing/data/PersistentLandingSettings.h"

namespace {
constexpr float kPointBoundsSize = 5000.0f;  // metres on each axis

// Uses each vertex once in its given order: n = 4 yields 0, 1, 2, 3, and n = 0 yields an empty
// list.
std::vector<int32_t> Sequence(size_t n) {
    std::vector<int32_t> indices(n);
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}
}  // namespace

// ---------------------------------------------------------------- RenderGlideslope

void RenderGlideslope::Update() {
    // The mesh and its green material are created on the first Update; later rebuilds refill the
    // same mesh, so the filter need not be set again.
    if (!mMesh) {
        mMesh = std::make_shared<engine::Mesh>();
        if (auto* filter = object().GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(mMesh);
        if (auto* renderer = object().GetComponent<engine::MeshRenderer>()) {
            auto line = std::make_shared<engine::Material>(std::string("Unlit/Color"));
            line->SetColor(engine::Color::green());
            renderer->SetSharedMaterial(line);
        }
    }
    const int side = static_cast<int>(hacSide);
    // mHacSide starts at -1 and mInterceptAngle at NaN, which equals nothing, so the first Update
    // gets past this test and builds the path.
    if (side == mHacSide && hacInterceptAngle == mInterceptAngle) return;
    mHacSide = side;
    mInterceptAngle = hacInterceptAngle;
    const std::vector<engine::Vector3> vertices = KORV::Navigation::GetGlideslopeVertices(
        mHACs[static_cast<size_t>(side == 1 ? 1 : 0)], hacInterceptAngle, false, false);
    const std::vector<int32_t> indices = Sequence(vertices.size());
    // Cleared first so that indices of an earlier, longer path do not remain beside a shorter
    // vertex list.
    mMesh->Clear();
    mMesh->SetVertices(vertices);
    mMesh->SetIndices(indices, engine::MeshTopology::LineStrip);
    mMesh->UploadMeshData(false);
}

// ---------------------------------------------------------------- GlideSlopeCorrector

void GlideSlopeCorrector::Start() { StartRoutine(Correct()); }

engine::Routine GlideSlopeCorrector::Correct() {
    co_await engine::WaitSeconds{1.0f};
    engine::Object* found = world().Find("Glideslope");
    if (!found) {
        engine::Log::Warning("Glideslope couldn't be found to add XOffsetCorrection");
        co_return;
    }
    glideslope = engine::Handle(&found->transform());
    engine::Vector3 p = found->transform().position();
    // The offset is added to the current world position, so it must run only once per object: x =
    // 100 with a correction of -5 gives 95, and a second run would give 90.
    p.x += XOffsetCorrection;
    found->transform().SetPosition(p);
}

// ---------------------------------------------------------------- GlideAnalyzer

namespace Zelt::Temp {

void GlideAnalyzer::SetRenderActive(bool active) {
    // The flag is stored even when there is no points object, so RenderActive reports the last
    // request.
    _renderActive = active;
    if (engine::Object* points = _objPoints.get()) points->SetActive(active);
}

void GlideAnalyzer::Awake() {
    if (engine::Object* points = _objPoints.get()) {
        _rendPoints = engine::Handle(points->GetComponent<engine::MeshRenderer>());
        _filtPoints = engine::Handle(points->GetComponent<engine::MeshFilter>());
        if (const engine::MeshRenderer* r = _rendPoints.get()) _matPoints = r->sharedMaterial();
    }
}

void GlideAnalyzer::Start() {
    const auto& selection = VXA::Ground::PersistentLandingSettings::SelectionSettings;
    // Without a held selection there is no side to draw: nothing is drawn.
    if (!selection) return;
    mHacSide = static_cast<int>(selection->side);
    mInterceptAngle = selection->turnAngle;
    // Keeps the index into the two-element mHACs valid; with any other side no mesh is made.
    if (mHacSide < 0 || mHacSide > 1) return;
    CreateMesh(_filtPoints.get(), KORV::Navigation::GetGlideslopeVertices(mHACs[static_cast<size_t>(mHacSide)],
                                                                          mInterceptAngle, false, false));
}

void GlideAnalyzer::CreateMesh(engine::MeshFilter* filtPoints, const std::vector<engine::Vector3>& vertices) {
    const size_t n = vertices.size();
    _uvs.resize(n);
    // u rises along the path from 0 to just below 1: four vertices get 0, 0.25, 0.5 and 0.75. With
    // no vertices the loop does not run, so there is no division by zero.
    for (size_t i = 0; i < n; ++i) _uvs[i] = {static_cast<float>(i) / static_cast<float>(n), 0.0f};
    _indices = Sequence(n);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetUVs(0, _uvs);
    mesh->SetIndices(_indices, engine::MeshTopology::Points, 0, false);
    // The bounds are a fixed box about the origin, not derived from the vertices, so a much longer
    // path would need a larger kPointBoundsSize.
    mesh->SetBounds(
        engine::Bounds(engine::Vector3::zero(), engine::Vector3{kPointBoundsSize, kPointBoundsSize, kPointBoundsSize}));
    if (filtPoints) filtPoints->SetSharedMesh(mesh);
}

void GlideAnalyzer::Enable(int ind, bool show) {
    (void)ind;
    // Switches only the renderer and leaves _renderActive alone, whereas SetRenderActive switches
    // the whole points object.
    if (engine::MeshRenderer* r = _rendPoints.get()) r->SetEnabled(show);
}

void GlideAnalyzer::RemapReferences(const engine::RemapTable& table) {
    table.Remap(_objPoints);
    table.Remap(_rendPoints);
    table.Remap(_filtPoints);
}

}  // namespace Zelt::Temp
