#include "flight/aero/AeroForces.h"

#include <cmath>

#include "flight/aero/AeroSurfaceBatch.h"
#include "flight/atmosphere/SimplexNoise.h"

using engine::Vector3;

namespace KORV {

float TurbulenceStrength(float heightFt, float turbulence) {
    const float t = std::isfinite(turbulence) && turbulence > 0.0f ? turbulence : 0.0f;
    float altitude = 0.75f * (1.0f - heightFt / 15000.0f) + 1.0f;
    altitude = altitude > 1.0f ? 1.0f : altitude;
    altitude = altitude < 0.25f ? 0.25f : altitude;
    const float strength = std::pow(0.6f * std::pow(t, 0.65f) * altitude, 2.5f);
    float ground = heightFt / 300.0f + 0.25f;
    ground = ground < 1.0f ? ground : 1.0f;
    return strength * ground;
}

namespace {

// Works out the forces of one batch of surfaces for the step and adds them to the sum,
// in the batch's order. The batch's surfaces leftSlot and rightSlot (-1: none) are the
// wingtip surfaces whose values go into `wingtips`.
void AddUp(AeroSurfaceBatch& batch, const AeroForcesInput& input, float e, int leftSlot, int rightSlot,
           WingtipData& wingtips, Vector3& force, Vector3& moment) {
    // The model uses the component table alone.
    const AeroTableWeights weights{1.0f, 0.0f, 0.0f};
    batch.SetBodyMotion(input.BodyAirflow, input.BodyAngularVelocity, input.LocalToWorld, input.RunwayMatrix,
                        input.Density);
    // Without turbulence the noise is multiplied by zero: skip it.
    if (e != 0.0f) {
        for (int i = 0; i < batch.Size(); ++i) {
            Vector3 gradient;
            const Vector3 p = batch.WorldPosition(i) * 0.02f + input.TurbulenceOffset;
            const float n = SimplexNoise::Noise3WithDerivatives(p.x, p.y, p.z, gradient.x, gradient.y, gradient.z);
            const Vector3 bodyGradient = input.WorldToLocal.MultiplyVector(gradient);
            batch.SetAirflow(i, batch.Airflow(i) + bodyGradient * (3.0f * e), input.Density * (1.0f - 0.4f * e * n));
        }
    }
    batch.Compute(weights);
    batch.AddForces(force, moment);
    if (leftSlot >= 0) {
        wingtips.leftAoa = batch.AngleOfAttack(leftSlot);
        wingtips.leftAirflow = batch.Airflow(leftSlot);
    }
    if (rightSlot >= 0) {
        wingtips.rightAoa = batch.AngleOfAttack(rightSlot);
        wingtips.rightAirflow = batch.Airflow(rightSlot);
    }
}

// The places in `batch` whose values go to the left and right wingtip: the last place
// of each surface, as writing them surface by surface leaves them; a surface that is
// both counts as the left one.
void FindWingtips(const AeroSurfaceBatch& batch, const AeroSurface* left, const AeroSurface* right, int& leftSlot,
                  int& rightSlot) {
    leftSlot = rightSlot = -1;
    for (int i = 0; i < batch.Size(); ++i) {
        const AeroSurface* s = &batch.Surface(i);
        if (s == left) {
            leftSlot = i;
        } else if (s == right) {
            rightSlot = i;
        }
    }
}

}  // namespace

// The surfaces go through the batches in array order, and their forces are added
// in that order: how they are grouped into batches does not change the numbers (each
// surface's are worked out on their own).

ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>& surfaces,
                                 const AeroForcesInput& input, const AeroSurface* leftWingtip,
                                 const AeroSurface* rightWingtip, WingtipData& wingtips) {
    const float e = TurbulenceStrength(input.RunwayPositionFt.y, input.Turbulence);
    Vector3 force = Vector3::zero();
    Vector3 moment = Vector3::zero();
    AeroSurfaceBatch batch;
    const auto addUp = [&] {
        int left = -1, right = -1;
        FindWingtips(batch, leftWingtip, rightWingtip, left, right);
        AddUp(batch, input, e, left, right, wingtips, force, moment);
        batch.Clear();
    };
    for (const auto& s : surfaces) {
        if (!s->Active) continue;
        batch.Add(*s);
        if (batch.Full()) addUp();
    }
    if (batch.Size() > 0) addUp();
    return {force, moment};
}

bool AeroForceBatches::Update(const std::vector<std::shared_ptr<AeroSurface>>& surfaces) {
    const size_t made = mBatches.size();
    size_t used = 0;                     // batches in use so far
    AeroSurfaceBatch* batch = nullptr;   // the last of them
    int i = AeroSurfaceBatch::Capacity;  // the next surface's place in it
    bool moved = false;
    for (const auto& pointer : surfaces) {
        const AeroSurface& s = *pointer;
        if (!s.Active) continue;
        if (i == AeroSurfaceBatch::Capacity) {
            if (used >= made && used == mBatches.size()) mBatches.emplace_back();
            batch = &mBatches[used++];
            i = 0;
        }
        moved |= batch->Keep(i++, s);  // places fill in order: i <= Size()
    }
    // The last batch in use ends at i; the ones after it were used by more surfaces.
    if (batch && batch->Size() != i) {
        batch->Shrink(i);
        moved = true;
    }
    for (size_t k = used; k < mBatches.size(); ++k) {
        if (mBatches[k].Size() != 0) moved = true;
        mBatches[k].Shrink(0);
    }
    mCount = static_cast<int>(used);
    return moved;
}

ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>& surfaces,
                                 const AeroForcesInput& input, const AeroSurface* leftWingtip,
                                 const AeroSurface* rightWingtip, WingtipData& wingtips, AeroForceBatches& batches) {
    const float e = TurbulenceStrength(input.RunwayPositionFt.y, input.Turbulence);
    Vector3 force = Vector3::zero();
    Vector3 moment = Vector3::zero();
    AeroForceBatches::Wingtips& tips = batches.mWingtips;
    if (batches.Update(surfaces) || !tips.Valid || tips.Left != leftWingtip || tips.Right != rightWingtip) {
        // Where the wingtip surfaces are, kept until the batches name other surfaces.
        tips = {leftWingtip, rightWingtip, -1, -1, -1, -1, true};
        for (int k = 0; k < batches.Count(); ++k) {
            int left = -1, right = -1;
            FindWingtips(batches.Batches()[static_cast<size_t>(k)], leftWingtip, rightWingtip, left, right);
            if (left >= 0) tips.LeftBatch = k, tips.LeftSlot = left;
            if (right >= 0) tips.RightBatch = k, tips.RightSlot = right;
        }
    }
    for (int k = 0; k < batches.Count(); ++k)
        AddUp(batches.Batches()[static_cast<size_t>(k)], input, e, k == tips.LeftBatch ? tips.LeftSlot : -1,
              k == tips.RightBatch ? tips.RightSlot : -1, wingtips, force, moment);
    return {force, moment};
}

}  // namespace KORV
