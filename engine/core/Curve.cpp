/*
 * Evaluates keyed curves and colour gradients. Both keep their keys sorted by time whenever keys
 * are set or edited, and their lookups rely on that order for a binary search. Curves join
 * neighbouring keys with a cubic shaped by tangents; gradients clamp key times to 0..1, and either
 * blend between keys or step, with colour and alpha looked up separately.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Keys sorted by time (equal times keep their order); keys whose time is not a
// finite number are dropped, since they have no place on the time line.
std::vector<Keyframe> Sorted(std::vector<Keyframe> keys) {
    // NaN would break the ordering that the sort and the later searches depend on.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    return keys;
}

// Cubic through both keys, leaving a at its out tangent and reaching b at its in tangent. With
// flat tangents and values 0 and 8, a quarter of the way gives 1.25, not the 2 of a straight line.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    // Tangents are slopes per unit of time; the cubic runs over 0..1, so they are scaled by the
    // segment's length.
    const float m0 = a.outTangent * dt;
    const float m1 = b.inTangent * dt;
    // An infinite tangent on either side makes a step: the first value holds until the next key is
    // reached.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * m0 + (-2.0f * s3 + 3.0f * s2) * b.value +
           (s3 - s2) * m1;
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(Sorted(std::vector<Keyframe>(keys))) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(Sorted(std::move(keys))) {}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) { keys_ = Sorted(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float dt = timeEnd - timeStart;
    // Keys at the same time have no slope, and dividing would give infinity or NaN.
    const float slope = dt != 0.0f ? (valueEnd - valueStart) / dt : 0.0f;
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Outside its keys the curve holds the end values, and NaN reads as the start. After these two
    // checks the search below always has a key on both sides.
    if (std::isnan(time) || time < keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The last key at or before `time`; the one after it is later in time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), ByTime);
    // Where keys share a time, the last of them starts the segment: with keys at 0, 1, 1 and 2,
    // time 1 reads the second key at 1, which gives a clean jump.
    return Hermite(*(next - 1), *next, time);
}

// Returns the new key's index, or -1 when its time is not finite or already taken.
int AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    // Taken before the insert, which may move the storage and leave the iterator invalid.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

// Replaces a key and returns its index after sorting, or -1 with the curve unchanged. Moving the
// first of the times 1, 2, 3 to 2.5 gives 2, 2.5, 3 and returns 1.
int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
    auto i = static_cast<size_t>(index);
    keys_[i] = key;
    // One key out of place: walk it to its slot (no allocation).
    while (i > 0 && keys_[i - 1].time > keys_[i].time) {
        std::swap(keys_[i - 1], keys_[i]);
        --i;
    }
    while (i + 1 < keys_.size() && keys_[i + 1].time < keys_[i].time) {
        std::swap(keys_[i + 1], keys_[i]);
        ++i;
    }
    return static_cast<int>(i);
}

// ---- Gradient ----

namespace {
template <class Key>
void SortKeys(std::vector<Key>& keys) {
    // Times that are not finite become 0 here, so the key is kept, unlike in a curve.
    for (Key& k : keys) k.time = std::isfinite(k.time) ? Mathf::Clamp01(k.time) : 0.0f;
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Value of sorted keys at t; `get` reads a key's value, `lerp` blends two.
template <class Key, class Get, class Lerp>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Lerp lerp) {
    // The keys must not be empty, which SetKeys ensures. Past these two checks t lies strictly
    // between the ends, so the search finds a key that has another before it.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // The first key at or after t.
    const auto after = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    // Fixed mode takes the key at or after t: with keys at 0.5 and 1, t = 0.6 gives the one at 1.
    if (mode == GradientMode::Fixed || after->time == t) return get(*after);
    const Key& before = *(after - 1);
    // The times differ here, since the earlier key lies before t and the later one after it, so
    // the division is sound.
    return lerp(get(before), get(*after), (t - before.time) / (after->time - before.time));
}
}  // namespace

// Two empty lists, which SetKeys turns into opaque white throughout.
Gradient::Gradient() : Gradient({}, {}) {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode_)
    : mode(mode_) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // An empty list is replaced, so that Evaluate can count on having keys.
    if (colorKeys.empty()) colorKeys = {{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    if (alphaKeys.empty()) alphaKeys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    SortKeys(colorKeys);
    SortKeys(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // Any time that is not finite reads as the start, even positive infinity.
    const float t = std::isfinite(time) ? Mathf::Clamp01(time) : 0.0f;
    Color c = Sample(
        colorKeys_, t, mode, [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
    // Overwrites whatever alpha the colour keys carried; only the alpha keys decide it.
    c.a = Sample(
        alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
    return c;
}

}  // namespace engine
