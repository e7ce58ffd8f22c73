// Aids along the approach: the nominal approach path drawn as a green line strip for a chosen
// side and turn angle (RenderGlideslope), the sideways correction of the scenery's glideslope
// object one second after the scene starts (GlideSlopeCorrector), and the same path drawn as
// a point cloud for the held landing selection (Zelt::Temp::GlideAnalyzer).
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "flight/guidance/HAC.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Object;
class Transform;
}  // namespace engine

class RenderGlideslope : public engine::Component {
public:
    enum class HacSide : int { LEFT = 0, RIGHT = 1 };

    std::array<KORV::HAC, 2> mHACs{KORV::HAC::NominalLeft, KORV::HAC::NominalRight};
    HacSide hacSide = HacSide::LEFT;
    float hacInterceptAngle = 180.0f;  // degrees
    int mHacSide = -1;
    float mInterceptAngle = std::numeric_limits<float>::quiet_NaN();
    std::shared_ptr<engine::Mesh> mMesh;

    void Update() override;
};

class GlideSlopeCorrector : public engine::Component {
public:
    float XOffsetCorrection = 0.0f;  // metres along world x
    engine::Handle<engine::Transform> glideslope;

    void Start() override;

private:
    engine::Routine Correct();
};

namespace Zelt::Temp {

class GlideAnalyzer : public engine::Component {
public:
    enum class HacSide : int { LEFT = 0, RIGHT = 1 };

    std::array<KORV::HAC, 2> mHACs{KORV::HAC::NominalLeft, KORV::HAC::NominalRight};
    float mInterceptAngle = 0.0f;
    int mHacSide = -1;
    HacSide hacSide = HacSide::LEFT;
    bool _renderActive = true;
    engine::Handle<engine::Object> _objPoints;
    engine::Handle<engine::MeshRenderer> _rendPoints;
    engine::Handle<engine::MeshFilter> _filtPoints;
    std::shared_ptr<engine::Material> _matPoints;
    std::vector<engine::Vector2> _uvs;
    std::vector<int32_t> _indices;

    bool RenderActive() const { return _renderActive; }
    void SetRenderActive(bool active);
    void CreateMesh(engine::MeshFilter* filtPoints, const std::vector<engine::Vector3>& vertices);
    // Shows or hides the point renderer; ind is not used.
    void Enable(int ind, bool show);

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace Zelt::Temp
