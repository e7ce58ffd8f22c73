// Tyre friction as a function of slip: the magic-formula curve
// d * sin(c * atan(b (1 - e) x + e atan(b x))), sampled once into a table of 1000
// entries at slip steps of 0.01 (slip 0 to 9.99) and read by table look-up.
#pragma once

#include <array>

namespace KORV {

class FrictionCurve {
public:
    static constexpr int kEntries = 1000;
    static constexpr float kSlipStep = 0.01f;

    FrictionCurve(float b_ = 0.714f, float c_ = 1.4f, float d_ = 1.0f, float e_ = -0.2f);

    // The table entry at |slip| (truncated to the 0.01 step), entry 999 above 9;
    // a slip that is not a number reads entry 0 (no friction).
    float GetFriction(float slip) const;
    // The formula value at `slip`.
    float SetFriction(float slip) const;
    // Fills `curve` from the formula.
    void CreateFrictionArray();

    float b = 0.714f;
    float c = 1.4f;
    float d = 1.0f;
    float e = -0.2f;
    std::array<float, kEntries> curve{};
};

}  // namespace KORV
