/*
 * The constructor samples the curve into a table and GetFriction reads only that, so a change to
 * b, c, d or e takes effect only after CreateFrictionArray.
 */
#include "flight/gear/FrictionCurve.h"

#include <cmath>

namespace KORV {

FrictionCurve::FrictionCurve(float b_, float c_, float d_, float e_) : b(b_), c(c_), d(d_), e(e_) {
    CreateFrictionArray();
}

float FrictionCurve::SetFriction(float slip) const {
    const float bx = b * slip;
    return d * std::sin(c * std::atan(bx * (1.0f - e) + e * std::atan(bx)));
}

void FrictionCurve::CreateFrictionArray() {
    for (int i = 0; i < kEntries; ++i) curve[static_cast<size_t>(i)] = SetFriction(static_cast<float>(i) * kSlipStep);
}

float FrictionCurve::GetFriction(float slip) const {
    const float a = std::fabs(slip);
    // Must precede the index conversion, which is undefined for NaN.
    if (std::isnan(a)) return curve[0];
    if (a > 9.0f) return curve[kEntries - 1];
    return curve[static_cast<size_t>(a * 100.0f)];
}

}  // namespace KORV
