// Animation curves (keys with tangents, Hermite segments) and colour gradients.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time);
// an infinite tangent makes the segment it touches hold its left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

// A function of time made of keys sorted by time and cubic Hermite segments
// between them; before the first key and after the last it holds their values.
// An empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys sharing a time make a jump (the later key
    // holds from that time on).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The value held from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index; -1 (and no change)
    // when a key already has that time or the time is not finite.
    int AddKey(Keyframe key);
    // A key with flat (zero) tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Ignores an index out of range.
    void RemoveKey(int index);
    // Replaces the key at index by key, keeping the keys in time order; returns its new index.
    // -1 (and no change) for an index out of range, a time that is not finite or a time
    // another key already has.
    int MoveKey(int index, Keyframe key);

    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);

private:
    std::vector<Keyframe> keys_;
};

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    // Colours and alphas blend linearly between neighbouring keys.
    Blend,
    // Each key's colour (alpha) holds from the previous key up to and including its own time.
    Fixed,
};

// Colour over a fraction 0..1 from separate colour and alpha keys. The default
// gradient is opaque white.
class Gradient {
public:
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Keys are sorted by time with times clamped to 0..1. No colour keys means
    // white, no alpha keys means opaque.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    GradientMode mode = GradientMode::Blend;

    // The colour at a fraction, clamped to 0..1; outside the keys the first or
    // last key holds.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
