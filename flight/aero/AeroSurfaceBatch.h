// The force computation of AeroSurface for several surfaces side by side: the
// arithmetic runs four surfaces at a time in the lanes of vector registers, and only
// the reads of the surfaces and of their tables go one surface at a time.
// AeroSurface::ComputeForces is a batch of one, so a single surface and the force sum
// give the same numbers.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "flight/aero/AeroSurface.h"

class AeroSurfaceBatch {
public:
    static constexpr int Capacity = 64;  // the orbiter's 57 surfaces in one batch

    int Size() const { return mSize; }
    bool Full() const { return mSize == Capacity; }
    // Forgets the queued surfaces (and their results).
    void Clear() { mSize = 0; }

    // Queues a surface with the inputs of AeroSurface::ComputeForces. The surface's
    // current frame and constants are copied now; the surface itself is read again
    // by Compute (its tables) and Surface(). Not when Full().
    void Add(const AeroSurface& surface, engine::Vector3 airflow, float height, float density) {
        const int i = Queue(surface);
        SetAirflow(i, airflow, density);
        mHeight[i] = height;
    }
    // Queues a surface whose inputs SetBodyMotion sets. Not when Full().
    void Add(const AeroSurface& surface) { Queue(surface); }

    // Makes `surface` queued surface i (0 .. Size(), Size() adding it, not when Full()),
    // as Add would, unless it is that surface already with the frame of its last
    // SetDeflection: a batch kept from step to step copies only the surfaces that moved.
    // Returns whether place i named another surface before (or none).
    bool Keep(int i, const AeroSurface& surface) {
        const bool same = i < mSize && mSurfaces[i] == &surface;
        if (same && mFrameStamps[i] == surface.mFrameStamp) return false;
        if (i == mSize) ++mSize;
        Copy(i, surface);
        return !same;
    }
    // Forgets the queued surfaces from `size` on (size <= Size()).
    void Shrink(int size) { mSize = size; }

    // The inputs of every queued surface as a point of a moving rigid body: the
    // airflow it meets is the body's airflow less angularVelocity x centre of pressure
    // (body frame, m/s, rad/s); its height is that of the centre of pressure, taken to
    // the world by localToWorld, above the runway plane of `runway` (a world-to-runway
    // matrix in feet whose second row gives the height), in metres. All get `density`.
    // WorldPosition() then gives the world points.
    void SetBodyMotion(engine::Vector3 bodyAirflow, engine::Vector3 angularVelocity,
                       const engine::Matrix4x4& localToWorld, const engine::Matrix4x4& runway, float density);
    // Changes the airflow and density of queued surface i.
    void SetAirflow(int i, engine::Vector3 airflow, float density) {
        mAirflowX[i] = airflow.x;
        mAirflowY[i] = airflow.y;
        mAirflowZ[i] = airflow.z;
        mDensity[i] = density;
    }

    // Works out the force, moment and angle of attack of every queued surface, each
    // as AeroSurface::ComputeForces describes it.
    void Compute(const AeroTableWeights& weights);

    // Of queued surface i (0 .. Size() - 1).
    const AeroSurface& Surface(int i) const { return *mSurfaces[i]; }
    engine::Vector3 Airflow(int i) const { return {mAirflowX[i], mAirflowY[i], mAirflowZ[i]}; }
    engine::Vector3 WorldPosition(int i) const { return {mWorldX[i], mWorldY[i], mWorldZ[i]}; }
    // After Compute.
    ForceAndMoment Forces(int i) const {
        return {{mForceX[i], mForceY[i], mForceZ[i]}, {mMomentX[i], mMomentY[i], mMomentZ[i]}};
    }
    float AngleOfAttack(int i) const { return mAlpha[i]; }
    // Adds the forces and moments of the queued surfaces to force and moment, one
    // surface after the other in queue order (the numbers of adding Forces(i) for
    // i = 0, 1, ...). After Compute.
    void AddForces(engine::Vector3& force, engine::Vector3& moment) const;

private:
    int Queue(const AeroSurface& surface) {
        const int i = mSize++;
        Copy(i, surface);
        return i;
    }
    void Copy(int i, const AeroSurface& surface) {
        mSurfaces[i] = &surface;
        mFrameStamps[i] = surface.mFrameStamp;
        mNormalX[i] = surface.mNormal.x;
        mNormalY[i] = surface.mNormal.y;
        mNormalZ[i] = surface.mNormal.z;
        mChordX[i] = surface.mChordAxis.x;
        mChordY[i] = surface.mChordAxis.y;
        mChordZ[i] = surface.mChordAxis.z;
        mSpanX[i] = surface.mSpan.x;
        mSpanY[i] = surface.mSpan.y;
        mSpanZ[i] = surface.mSpan.z;
        mCopX[i] = surface.CentreOfPressure.x;
        mCopY[i] = surface.CentreOfPressure.y;
        mCopZ[i] = surface.CentreOfPressure.z;
        mArea[i] = surface.mArea;
        mChordLength[i] = surface.mChord;
        mInducedDenominator[i] = surface.mInducedDenominator;
    }

    int mSize = 0;
    const AeroSurface* mSurfaces[Capacity] = {};
    std::uint64_t mFrameStamps[Capacity] = {};
    // One entry per queued surface. Entries past the last surface keep earlier values
    // (zero at first): the vector passes compute on them and their results go unread.
    alignas(16) float mAirflowX[Capacity] = {}, mAirflowY[Capacity] = {}, mAirflowZ[Capacity] = {};
    alignas(16) float mHeight[Capacity] = {}, mDensity[Capacity] = {};
    alignas(16) float mWorldX[Capacity] = {}, mWorldY[Capacity] = {}, mWorldZ[Capacity] = {};
    alignas(16) float mNormalX[Capacity] = {}, mNormalY[Capacity] = {}, mNormalZ[Capacity] = {};
    alignas(16) float mChordX[Capacity] = {}, mChordY[Capacity] = {}, mChordZ[Capacity] = {};
    alignas(16) float mSpanX[Capacity] = {}, mSpanY[Capacity] = {}, mSpanZ[Capacity] = {};
    alignas(16) float mCopX[Capacity] = {}, mCopY[Capacity] = {}, mCopZ[Capacity] = {};
    alignas(16) float mArea[Capacity] = {}, mChordLength[Capacity] = {}, mInducedDenominator[Capacity] = {};
    alignas(16) float mV2[Capacity] = {}, mAlpha[Capacity] = {};
    alignas(16) float mLift[Capacity] = {}, mDrag[Capacity] = {}, mMoment[Capacity] = {}, mGround[Capacity] = {};
    alignas(16) float mForceX[Capacity] = {}, mForceY[Capacity] = {}, mForceZ[Capacity] = {};
    alignas(16) float mMomentX[Capacity] = {}, mMomentY[Capacity] = {}, mMomentZ[Capacity] = {};
};
