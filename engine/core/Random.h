// Repeatable pseudo-random numbers, the same on every platform: an xorshift128
// generator whose draws use only integer arithmetic and correctly rounded
// floating operations, so a given state yields the same sequence everywhere.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class RandomGenerator {
public:
    // The generator's whole state; copy it to replay a sequence.
    struct State {
        uint32_t x = 0, y = 0, z = 0, w = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomGenerator(int start = 0) { InitState(start); }

    // Restarts the sequence that belongs to `start`.
    void InitState(int start);
    State state() const { return state_; }
    // An all-zero state (which xorshift never leaves) is replaced by InitState(0)'s.
    void setState(State s);

    // Next raw 32-bit draw.
    uint32_t NextUInt();
    // Uniform in 0..1, both ends included.
    float value();
    // Uniform integer from minInclusive up to but excluding maxExclusive; min when
    // both are equal; from max (excluded) up to min (included) when min > max.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float between the two, both ends included (in either order).
    float Range(float minInclusive, float maxInclusive);
    // Uniform point in the ball of radius 1 (surface included).
    Vector3 insideUnitSphere();
    // Uniform direction: a point on the sphere of radius 1.
    Vector3 onUnitSphere();

private:
    State state_;
};

// The process-wide generator. It starts as InitState(0) so that runs repeat;
// call InitState to choose another sequence. Safe to call from any thread.
class Random {
public:
    static void InitState(int start);
    static RandomGenerator::State state();
    static void setState(RandomGenerator::State s);
    static float value();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

}  // namespace engine
