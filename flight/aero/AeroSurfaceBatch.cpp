#include "flight/aero/AeroSurfaceBatch.h"

#include <cfloat>
#include <cstring>

#include "flight/aero/AeroMath.h"

using AeroMath::Float4;
using AeroMath::Int4;
using AeroMath::Select;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

// Every expression below keeps the order of operations of the plain per-surface
// form (Vector3 dot and cross products, sums left to right), so that each lane's
// numbers are the ones that form gives.

void AeroSurfaceBatch::SetBodyMotion(Vector3 bodyAirflow, Vector3 angularVelocity, const Matrix4x4& localToWorld,
                                     const Matrix4x4& runway, float density) {
    // Locals, so that the stores below do not make the compiler read the inputs again.
    const Vector3 u = bodyAirflow;
    const Vector3 w = angularVelocity;
    const Matrix4x4 l = localToWorld;
    const float r10 = runway.m10, r11 = runway.m11, r12 = runway.m12, r13 = runway.m13;
    for (int k = 0; k < mSize; k += 4) {
        const Float4 cx = Load(mCopX + k), cy = Load(mCopY + k), cz = Load(mCopZ + k);
        Store(mAirflowX + k, u.x - (w.y * cz - w.z * cy));
        Store(mAirflowY + k, u.y - (w.z * cx - w.x * cz));
        Store(mAirflowZ + k, u.z - (w.x * cy - w.y * cx));
        const Float4 px = l.m00 * cx + l.m01 * cy + l.m02 * cz + l.m03;
        const Float4 py = l.m10 * cx + l.m11 * cy + l.m12 * cz + l.m13;
        const Float4 pz = l.m20 * cx + l.m21 * cy + l.m22 * cz + l.m23;
        Store(mWorldX + k, px);
        Store(mWorldY + k, py);
        Store(mWorldZ + k, pz);
        const Float4 heightFt = r10 * px + r11 * py + r12 * pz + r13;
        Store(mHeight + k, heightFt * 0.3048f);
        Store(mDensity + k, Float4{} + density);
    }
}

void AeroSurfaceBatch::Compute(const AeroTableWeights& weights) {
    const Float4 zero{};
    // A table with zero weight adds nothing (its entries are finite), so it is not
    // read; a weight of 1 leaves the coefficients as they are.
    const bool componentOnly = weights.Component == 1.0f && weights.Supersonic == 0.0f && weights.Hypersonic == 0.0f;

    for (int k = 0; k < mSize; k += 4) {
        const int count = mSize - k < 4 ? mSize - k : 4;  // the group's surfaces; the other lanes go unread
        const Float4 ax = Load(mAirflowX + k), ay = Load(mAirflowY + k), az = Load(mAirflowZ + k);

        // ---- Angle of attack ----
        const Float4 v2 = ax * ax + ay * ay + az * az;
        const Int4 finite = v2 <= FLT_MAX;  // a sum of squares: finite unless infinite or NaN
        const Float4 y = Load(mNormalX + k) * ax + Load(mNormalY + k) * ay + Load(mNormalZ + k) * az;
        const Float4 x = -(Load(mChordX + k) * ax + Load(mChordY + k) * ay + Load(mChordZ + k) * az);
        Float4 alpha = AeroMath::Atan2Degrees(y, x);
        alpha = Select(alpha < -180.0f, zero - 180.0f, Select(alpha > 180.0f, zero + 180.0f, alpha));
        // A non-finite airflow reports an angle of attack of 0.
        alpha = Select(finite, alpha, zero);
        Store(mAlpha + k, alpha);

        // ---- Coefficients ----
        Float4 lift = zero, drag = zero, pitch = zero;
        if (componentOnly) {
            // AeroTable::Evaluate: the angle is in range, so no check.
            Int4 i, j;
            Float4 f;
            AeroTable::Locate(alpha, i, j, f);
            Float4 aLift{}, aDrag{}, aPitch{}, bLift{}, bDrag{}, bPitch{};
            for (int n = 0; n < count; ++n) {
                const AeroTable& table = *mSurfaces[k + n]->mComponentTable;
                const AeroCoefficients& a = table.Entry(i[n]);
                const AeroCoefficients& b = table.Entry(j[n]);
                aLift[n] = a.Lift;
                aDrag[n] = a.Drag;
                aPitch[n] = a.Moment;
                bLift[n] = b.Lift;
                bDrag[n] = b.Drag;
                bPitch[n] = b.Moment;
            }
            lift = aLift + f * (bLift - aLift);
            drag = aDrag + f * (bDrag - aDrag);
            pitch = aPitch + f * (bPitch - aPitch);
        } else {
            for (int n = 0; n < count; ++n) {
                const AeroSurface& s = *mSurfaces[k + n];
                AeroCoefficients c = s.mComponentTable->Evaluate(alpha[n]) * weights.Component;
                if (weights.Supersonic != 0.0f) c = c + s.mSupersonicTable->Evaluate(alpha[n]) * weights.Supersonic;
                if (weights.Hypersonic != 0.0f) c = c + s.mHypersonicTable->Evaluate(alpha[n]) * weights.Hypersonic;
                lift[n] = c.Lift;
                drag[n] = c.Drag;
                pitch[n] = c.Moment;
            }
        }

        // ---- Ground effect: 1 above 30 m, which is most of the time ----
        const Float4 height = Load(mHeight + k);
        Float4 g = zero + 1.0f;
        if (AeroMath::Any(height <= 30.0f)) {
            for (int n = 0; n < count; ++n) g[n] = AeroSurface::GroundEffectFactor(height[n]);
        }

        // ---- Force and moment ----
        const Float4 sx = Load(mSpanX + k), sy = Load(mSpanY + k), sz = Load(mSpanZ + k);
        const Float4 induced = lift * lift / Load(mInducedDenominator + k);
        const Float4 qs = 0.5f * Load(mDensity + k) * v2 * Load(mArea + k);
        const Float4 inverseSpeed = 1.0f / AeroMath::Sqrt(v2);
        const Float4 vx = ax * inverseSpeed, vy = ay * inverseSpeed, vz = az * inverseSpeed;
        // Lift runs along vhat x span, normalised (zero when the flow runs along the span).
        const Float4 cx = vy * sz - vz * sy, cy = vz * sx - vx * sz, cz = vx * sy - vy * sx;
        const Float4 acrossLength = AeroMath::Sqrt(cx * cx + cy * cy + cz * cz);
        const Int4 hasLift = acrossLength > 1e-5f;
        const Float4 inverseLength = 1.0f / acrossLength;
        const Float4 lx = Select(hasLift, cx * inverseLength, zero);
        const Float4 ly = Select(hasLift, cy * inverseLength, zero);
        const Float4 lz = Select(hasLift, cz * inverseLength, zero);
        const Float4 liftForce = lift * g * qs;
        const Float4 dragForce = (drag + induced / g) * qs;
        const Float4 fx = lx * liftForce + vx * dragForce;
        const Float4 fy = ly * liftForce + vy * dragForce;
        const Float4 fz = lz * liftForce + vz * dragForce;
        const Float4 spanMoment = pitch * qs * Load(mChordLength + k);
        const Float4 px = Load(mCopX + k), py = Load(mCopY + k), pz = Load(mCopZ + k);
        const Float4 mx = sx * spanMoment + (py * fz - pz * fy);
        const Float4 my = sy * spanMoment + (pz * fx - px * fz);
        const Float4 mz = sz * spanMoment + (px * fy - py * fx);

        // Zero in still air (|airflow|^2 <= 1e-5) and for a non-finite airflow.
        const Int4 moving = finite & (v2 > 1e-5f);
        Store(mForceX + k, Select(moving, fx, zero));
        Store(mForceY + k, Select(moving, fy, zero));
        Store(mForceZ + k, Select(moving, fz, zero));
        Store(mMomentX + k, Select(moving, mx, zero));
        Store(mMomentY + k, Select(moving, my, zero));
        Store(mMomentZ + k, Select(moving, mz, zero));
    }
}

void AeroSurfaceBatch::AddForces(Vector3& force, Vector3& moment) const {
    // Four surfaces at a time: their six components are turned into one
    // (force x, y, z, moment x) and one (moment y, z) vector a surface, which are added
    // to the sums surface by surface, each lane the float sum of its own component.
    Float4 a{force.x, force.y, force.z, moment.x};
    Float4 b{moment.y, moment.z, 0.0f, 0.0f};
    int k = 0;
    for (; k + 4 <= mSize; k += 4) {
        const Float4 fx = Load(mForceX + k), fy = Load(mForceY + k), fz = Load(mForceZ + k);
        const Float4 mx = Load(mMomentX + k), my = Load(mMomentY + k), mz = Load(mMomentZ + k);
        const Float4 xy01 = __builtin_shufflevector(fx, fy, 0, 4, 1, 5);
        const Float4 zm01 = __builtin_shufflevector(fz, mx, 0, 4, 1, 5);
        const Float4 xy23 = __builtin_shufflevector(fx, fy, 2, 6, 3, 7);
        const Float4 zm23 = __builtin_shufflevector(fz, mx, 2, 6, 3, 7);
        const Float4 yz01 = __builtin_shufflevector(my, mz, 0, 4, 1, 5);
        const Float4 yz23 = __builtin_shufflevector(my, mz, 2, 6, 3, 7);
        a = a + __builtin_shufflevector(xy01, zm01, 0, 1, 4, 5);
        b = b + yz01;
        a = a + __builtin_shufflevector(xy01, zm01, 2, 3, 6, 7);
        b = b + __builtin_shufflevector(yz01, yz01, 2, 3, 2, 3);
        a = a + __builtin_shufflevector(xy23, zm23, 0, 1, 4, 5);
        b = b + yz23;
        a = a + __builtin_shufflevector(xy23, zm23, 2, 3, 6, 7);
        b = b + __builtin_shufflevector(yz23, yz23, 2, 3, 2, 3);
    }
    for (; k < mSize; ++k) {
        a = a + Float4{mForceX[k], mForceY[k], mForceZ[k], mMomentX[k]};
        b = b + Float4{mMomentY[k], mMomentZ[k], 0.0f, 0.0f};
    }
    force = {a[0], a[1], a[2]};
    moment = {a[3], b[0], b[1]};
}
