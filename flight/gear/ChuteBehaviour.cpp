/*
 * Each frame Update computes nine weights from the opening state, the simulated time and the
 * canopy's position, then hands them to the mesh. Shape 0 carries the overall opening and the
 * other eight the flutter.
 */
#include "flight/gear/ChuteBehaviour.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "flight/atmosphere/SimplexNoise.h"
#include "flight/records/VehicleRecords.h"

namespace KORV {

namespace {

// Per flutter shape 1..8: noise offset, rate, gain and spatial scales.
struct Flutter {
    // A different offset for each shape samples a different part of the noise, so the shapes do
    // not flutter in step.
    float offset;
    float rate;
    float gain;
    float sx, sy, sz;
};
constexpr Flutter kFlutter[8] = {
    {-12.4f, 0.11f, 0.6f, 0.02f, 0.021f, 0.022f},  {-31.3f, 0.08f, 0.6f, 0.021f, 0.022f, 0.023f},
    {-23.8f, 0.07f, 0.6f, 0.022f, 0.023f, 0.024f}, {-43.7f, 0.09f, 0.6f, 0.023f, 0.024f, 0.025f},
    {-54.6f, 0.12f, 0.8f, 0.06f, 0.061f, 0.062f},  {-38.3f, 0.13f, 0.8f, 0.061f, 0.062f, 0.063f},
    {-99.2f, 0.06f, 0.8f, 0.062f, 0.063f, 0.064f}, {-47.1f, 0.14f, 0.8f, 0.063f, 0.064f, 0.065f},
};

}  // namespace

void ChuteBehaviour::Awake() {
    if (mMeshRenderer) return;
    mMeshRenderer = object().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

void ChuteBehaviour::ComputeBlendShapes(float t, float x, float y, float z, float (&weights)[kBlendShapeCount]) const {
    using engine::Mathf;
    // The jettison branch returns early and relies on this for shapes 1 to 8.
    std::fill(std::begin(weights), std::end(weights), 0.0f);
    if (jett != 0.0f) {
        weights[0] = 36.0f * Mathf::Clamp01(jett) + 60.0f - 4.0f * SimplexNoise::Noise1(0.3f * t);
        return;
    }
    weights[0] = 40.0f * reef + 20.0f * open - 0.5f * SimplexNoise::Noise1(0.3f * t);
    // Flutter grows with speed, from a factor of 0.2 at rest to 1 at a keas of 160, and is faded
    // in between simulated times 1 and 3.
    const float amplitude = ((open + reef) * 0.75f * 2.0f + 1.5f) * 80.0f * std::min(1.0f, 0.005f * keas + 0.2f) *
                            Mathf::Clamp((t - 1.0f) * 0.5f, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        const Flutter& f = kFlutter[i];
        // The last four shapes run through their noise at twice the pace.
        const float tau = i < 4 ? t : 2.0f * t;
        weights[i + 1] = SimplexNoise::Noise3(x * f.sx, y * f.sy, z * f.sz) * amplitude * f.gain *
                         SimplexNoise::Noise2(f.offset, tau * f.rate);
    }
}

void ChuteBehaviour::Update() {
    engine::SkinnedMeshRenderer* mesh = mMeshRenderer.get();
    if (!mesh) return;
    const engine::Vector3 p = transform().position();
    float weights[kBlendShapeCount];
    ComputeBlendShapes(KorvTime::SimulatedTime(), p.x, p.y, p.z, weights);
    // A mesh with fewer shapes gets the ones it has (and no error line per frame).
    const int count = std::min(jett != 0.0f ? 1 : kBlendShapeCount, mesh->blendShapeCount());
    // After jettison only shape 0 is written; the zeros computed for the others are not sent to
    // the mesh.
    for (int i = 0; i < count; ++i) mesh->SetBlendShapeWeight(i, weights[i]);
}

}  // namespace KORV
