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
    for (const auto& ptr : surfaces) {
        const AeroSurface& s = *ptr;
        if (!s.Active) continue;
        const Vector3 local = input.BodyAirflow - Vector3::Cross(input.BodyAngularVelocity, s.CentreOfPressure);
        const Vector3 world = input.LocalToWorld.MultiplyPoint3x4(s.CentreOfPressure);
        const float heightFt = input.RunwayMatrix.MultiplyPoint3x4(world).y;
        Vector3 gradient;
        float n = 0.0f;
        // Without turbulence the noise is multiplied by zero: skip it.
        if (e != 0.0f) {
            const Vector3 p = world * 0.02f;
            n = SimplexNoise::Noise3WithDerivatives(p.x, p.y, p.z, gradient.x, gradient.y, gradient.z);
        }
        const Vector3 bodyGradient = input.WorldToLocal.MultiplyVector(gradient);
        const Vector3 airflow = local + bodyGradient * (3.0f * e);
        const float density = input.Density * (1.0f - 0.4f * e * n);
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
