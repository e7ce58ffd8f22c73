#include "engine/core/Random.h"

#include <cmath>
#include <mutex>

namespace engine {

namespace {
// Draws of 23 bits: value() = k / kMax, so 0 and 1 are both reachable.
constexpr uint32_t kMax = 0x7FFFFF;
constexpr int64_t kMax64 = kMax;
}  // namespace

void RandomGenerator::InitState(int start) {
    // Each word from a splitmix64 step of the start value, so that neighbouring
    // start values (and the first draws of one sequence) are not alike.
    uint64_t s = static_cast<uint64_t>(static_cast<int64_t>(start));
    auto next = [&s] {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    };
    state_.x = next();
    state_.y = next();
    state_.z = next();
    state_.w = next();
    if (state_ == State{}) state_.w = 1;
}

void RandomGenerator::setState(State s) {
    if (s == State{}) {
        InitState(0);
        return;
    }
    state_ = s;
}

uint32_t RandomGenerator::NextUInt() {
    // Marsaglia's xorshift128.
    const uint32_t t = state_.x ^ (state_.x << 11);
    state_.x = state_.y;
    state_.y = state_.z;
    state_.z = state_.w;
    state_.w = state_.w ^ (state_.w >> 19) ^ t ^ (t >> 8);
    return state_.w;
}

float RandomGenerator::value() { return static_cast<float>(NextUInt() & kMax) / static_cast<float>(kMax); }

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    const int64_t lo = minInclusive, hi = maxExclusive;
    if (lo < hi) {
        const uint32_t span = static_cast<uint32_t>(hi - lo);
        return static_cast<int>(lo + static_cast<int64_t>(NextUInt() % span));
    }
    const uint32_t span = static_cast<uint32_t>(lo - hi);
    return static_cast<int>(lo - static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    if (t >= 1.0f) return maxInclusive;
    // One fused multiply-add: a single rounding, the same on every platform.
    const float r = std::fma(t, maxInclusive - minInclusive, minInclusive);
    const float lo = Mathf::Min(minInclusive, maxInclusive), hi = Mathf::Max(minInclusive, maxInclusive);
    return Mathf::Clamp(r, lo, hi);
}

namespace {
// A point of the integer cube [-kMax, kMax]^3 inside the ball of radius kMax, by
// rejection in exact integer arithmetic; returns its squared length.
int64_t IntegerBallPoint(RandomGenerator& g, int64_t p[3], int64_t minSquared) {
    for (;;) {
        int64_t sq = 0;
        for (int i = 0; i < 3; ++i) {
            p[i] = 2 * static_cast<int64_t>(g.NextUInt() & kMax) - kMax64;
            sq += p[i] * p[i];
        }
        if (sq <= kMax64 * kMax64 && sq >= minSquared) return sq;
    }
}
}  // namespace

Vector3 RandomGenerator::insideUnitSphere() {
    int64_t p[3];
    IntegerBallPoint(*this, p, 0);
    const float m = static_cast<float>(kMax);
    return {static_cast<float>(p[0]) / m, static_cast<float>(p[1]) / m, static_cast<float>(p[2]) / m};
}

Vector3 RandomGenerator::onUnitSphere() {
    int64_t p[3];
    // Points very near the centre are skipped: their direction is coarse.
    const int64_t sq = IntegerBallPoint(*this, p, (kMax64 / 1024) * (kMax64 / 1024));
    const double length = std::sqrt(static_cast<double>(sq));
    return {static_cast<float>(static_cast<double>(p[0]) / length),
            static_cast<float>(static_cast<double>(p[1]) / length),
            static_cast<float>(static_cast<double>(p[2]) / length)};
}

// ---- Process-wide generator ----

namespace {
struct Shared {
    std::mutex mutex;
    RandomGenerator generator{0};
};

Shared& SharedGenerator() {
    static Shared s;
    return s;
}

template <class F>
auto WithShared(F f) {
    Shared& s = SharedGenerator();
    std::lock_guard<std::mutex> lock(s.mutex);
    return f(s.generator);
}
}  // namespace

void Random::InitState(int start) {
    WithShared([&](RandomGenerator& g) { g.InitState(start); });
}
RandomGenerator::State Random::state() {
    return WithShared([](RandomGenerator& g) { return g.state(); });
}
void Random::setState(RandomGenerator::State s) {
    WithShared([&](RandomGenerator& g) { g.setState(s); });
}
float Random::value() {
    return WithShared([](RandomGenerator& g) { return g.value(); });
}
int Random::Range(int minInclusive, int maxExclusive) {
    return WithShared([&](RandomGenerator& g) { return g.Range(minInclusive, maxExclusive); });
}
float Random::Range(float minInclusive, float maxInclusive) {
    return WithShared([&](RandomGenerator& g) { return g.Range(minInclusive, maxInclusive); });
}
Vector3 Random::insideUnitSphere() {
    return WithShared([](RandomGenerator& g) { return g.insideUnitSphere(); });
}
Vector3 Random::onUnitSphere() {
    return WithShared([](RandomGenerator& g) { return g.onUnitSphere(); });
}

}  // namespace engine
