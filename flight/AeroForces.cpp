/*
 * Sums the force and moment of all active surfaces, with turbulence disturbing the air at each
 * one. Surfaces are collected in a batch; whenever it is full, and once more for the remainder,
 * the batch gets the body's motion, then the turbulence, then computes, and its results are added
 * up. The angle of attack and airflow at the two wing tips are picked out on the way.
 */
#include "flight/AeroForces.h"

#include <cmath>

#include "flight/AeroSurfaceBatch.h"
#include "flight/SimplexNoise.h"

using engine::Vector3;

namespace KORV {

float TurbulenceStrength(float heightFt, float turbulence) {
    const float t = std::isfinite(turbulence) && turbulence > 0.0f ? turbulence : 0.0f;
    // The factor is 1 up to 15000 ft, then falls linearly to its floor of 0.25 at 30000 ft.
    float altitude = 0.75f * (1.0f - heightFt / 15000.0f) + 1.0f;
    altitude = altitude > 1.0f ? 1.0f : altitude;
    altitude = altitude < 0.25f ? 0.25f : altitude;
    const float strength = std::pow(0.6f * std::pow(t, 0.65f) * altitude, 2.5f);
    // Near the ground the strength is reduced: a quarter at 0 ft, full from 225 ft. Turbulence 1
    // gives 0.6^2.5, about 0.279, at 225 ft and about 0.070 on the ground.
    float ground = heightFt / 300.0f + 0.25f;
    ground = ground < 1.0f ? ground : 1.0f;
    return strength * ground;
}

ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>& surfaces,
                                 const AeroForcesInput& input, const AeroSurface* leftWingtip,
                                 const AeroSurface* rightWingtip, WingtipData& wingtips) {
    const float e = TurbulenceStrength(input.RunwayPositionFt.y, input.Turbulence);
    // The model uses the component table alone.
    const AeroTableWeights weights{1.0f, 0.0f, 0.0f};

    // The surfaces go through the batch in array order, and their forces are added
    // in that order.
    Vector3 force = Vector3::zero();
    Vector3 moment = Vector3::zero();
    AeroSurfaceBatch batch;
    const auto addUp = [&] {
        batch.SetBodyMotion(input.BodyAirflow, input.BodyAngularVelocity, input.LocalToWorld, input.RunwayMatrix,
                            input.Density);
        // Without turbulence the noise is multiplied by zero: skip it.
        if (e != 0.0f) {
            for (int i = 0; i < batch.Size(); ++i) {
                Vector3 gradient;
                const Vector3 p = batch.WorldPosition(i) * 0.02f;
                const float n = SimplexNoise::Noise3WithDerivatives(p.x, p.y, p.z, gradient.x, gradient.y, gradient.z);
                // The noise is sampled at the world position, so its gradient has to be turned
                // into body axes before it is added to the airflow.
                const Vector3 bodyGradient = input.WorldToLocal.MultiplyVector(gradient);
                batch.SetAirflow(i, batch.Airflow(i) + bodyGradient * (3.0f * e), input.Density * (1.0f - 0.4f * e * n));
            }
        }
        batch.Compute(weights);
        for (int i = 0; i < batch.Size(); ++i) {
            const ForceAndMoment fm = batch.Forces(i);
            force = force + fm.Force;
            moment = moment + fm.Moment;
            const AeroSurface* s = &batch.Surface(i);
            // Tips are recognised by address, so a null tip matches nothing, and an inactive one
            // leaves its old values in `wingtips`.
            if (s == leftWingtip) {
                wingtips.leftAoa = batch.AngleOfAttack(i);
                wingtips.leftAirflow = batch.Airflow(i);
            } else if (s == rightWingtip) {
                wingtips.rightAoa = batch.AngleOfAttack(i);
                wingtips.rightAirflow = batch.Airflow(i);
            }
        }
        // Without clearing, the next round would add these surfaces a second time.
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

}  // namespace KORV
