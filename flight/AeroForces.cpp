#include "flight/AeroForces.h"

#include <cmath>

#include "flight/SimplexNoise.h"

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

ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>& surfaces,
                                 const AeroForcesInput& input, const AeroSurface* leftWingtip,
                                 const AeroSurface* rightWingtip, WingtipData& wingtips) {
    const float e = TurbulenceStrength(input.RunwayPositionFt.y, input.Turbulence);
    // The model uses the component table alone.
    const AeroTableWeights weights{1.0f, 0.0f, 0.0f};
    ForceAndMoment sum = ForceAndMoment::Zero;
    const engine::Matrix4x4& l = input.LocalToWorld;
    const engine::Matrix4x4& r = input.RunwayMatrix;
    for (const auto& ptr : surfaces) {
        const AeroSurface& s = *ptr;
        if (!s.Active) continue;
        const Vector3 local = input.BodyAirflow - Vector3::Cross(input.BodyAngularVelocity, s.CentreOfPressure);
        // LocalToWorld.MultiplyPoint3x4(cp), and of the runway frame only the height row.
        const Vector3 cp = s.CentreOfPressure;
        const Vector3 world{l.m00 * cp.x + l.m01 * cp.y + l.m02 * cp.z + l.m03,
                            l.m10 * cp.x + l.m11 * cp.y + l.m12 * cp.z + l.m13,
                            l.m20 * cp.x + l.m21 * cp.y + l.m22 * cp.z + l.m23};
        const float heightFt = r.m10 * world.x + r.m11 * world.y + r.m12 * world.z + r.m13;
        Vector3 airflow = local + Vector3::zero();
        float density = input.Density;
        // Without turbulence the noise is multiplied by zero: skip it.
        if (e != 0.0f) {
            Vector3 gradient;
            const Vector3 p = world * 0.02f;
            const float n = SimplexNoise::Noise3WithDerivatives(p.x, p.y, p.z, gradient.x, gradient.y, gradient.z);
            const Vector3 bodyGradient = input.WorldToLocal.MultiplyVector(gradient);
            airflow = local + bodyGradient * (3.0f * e);
            density = input.Density * (1.0f - 0.4f * e * n);
        }
        float alpha = 0.0f;
        sum = sum + s.ComputeForces(airflow, heightFt * 0.3048f, density, weights, alpha);
        if (&s == leftWingtip) {
            wingtips.leftAoa = alpha;
            wingtips.leftAirflow = airflow;
        } else if (&s == rightWingtip) {
            wingtips.rightAoa = alpha;
            wingtips.rightAirflow = airflow;
        }
    }
    return sum;
}

}  // namespace KORV
