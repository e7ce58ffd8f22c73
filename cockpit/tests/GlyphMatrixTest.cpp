// The 2D affine matrix of the glyph renderer: the constructors, the order of a
// product, inversion (and its failure), translation in the matrix's own frame
// and the text form.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cockpit/Float2x3.h"
#include "engine/core/Format.h"

using engine::Vector2;

namespace {

// Compares member by member within a tolerance, since sines, products and inverses round. Matrices
// built from plain numbers are compared with EXPECT_EQ instead.
void ExpectNear(const float2x3& m, const float2x3& e, float tol = 1e-5f) {
    EXPECT_NEAR(m.a, e.a, tol);
    EXPECT_NEAR(m.b, e.b, tol);
    EXPECT_NEAR(m.c, e.c, tol);
    EXPECT_NEAR(m.d, e.d, tol);
    EXPECT_NEAR(m.tx, e.tx, tol);
    EXPECT_NEAR(m.ty, e.ty, tol);
}

// A two-number brace list such as {m.tx, m.ty} selects this overload.
void ExpectNear(Vector2 p, Vector2 e, float tol = 1e-5f) {
    EXPECT_NEAR(p.x, e.x, tol);
    EXPECT_NEAR(p.y, e.y, tol);
}

TEST(GlyphMatrix, MapsPointsThroughTheAxesAndTheTranslation) {
    // The arguments run a, b, c, d, tx, ty: (2, 3) is the image of the x axis, (5, 7) that of the
    // y axis, and (11, 13) the translation. So (1, 0) maps to (2 + 11, 3 + 13) = (13, 16), while
    // RotateScale leaves the translation out and gives (2 + 5, 3 + 7) = (7, 10).
    const float2x3 m(2, 3, 5, 7, 11, 13);
    ExpectNear(m * Vector2{1, 0}, {13, 16});
    ExpectNear(m * Vector2{0, 1}, {16, 20});
    ExpectNear(float2x3::RotateScale(m, {1, 1}), {7, 10});
    EXPECT_FLOAT_EQ(m.Determinant(), 2 * 7 - 5 * 3);

    EXPECT_EQ(float2x3::Identity, float2x3(1, 0, 0, 1, 0, 0));
    EXPECT_EQ(float2x3::Translation(1, 2), float2x3(1, 0, 0, 1, 1, 2));
    EXPECT_EQ(float2x3::Scale(3), float2x3(3, 0, 0, 3, 0, 0));
    // A default matrix is all zeros (the unused matrix of a recorded command).
    EXPECT_EQ(float2x3(), float2x3(0, 0, 0, 0, 0, 0));
}

TEST(GlyphMatrix, PositiveRotationTurnsClockwise) {
    ExpectNear(float2x3::Rotation(90) * Vector2{1, 0}, {0, -1});
    ExpectNear(float2x3::Rotation(90) * Vector2{0, 1}, {1, 0});
    // The angle is in degrees: the x axis lands on (cos 30, -sin 30).
    const float2x3 r30 = float2x3::Rotation(30);
    ExpectNear(r30 * Vector2{1, 0}, {0.8660254f, -0.5f});
}

TEST(GlyphMatrix, AProductAppliesTheRightMatrixFirst) {
    // (1, 1) is first scaled to (2, 2) and then moved to (3, 4). In the other order below it is
    // moved to (2, 3) and then scaled to (4, 6).
    const float2x3 ts = float2x3::Translation(1, 2) * float2x3::Scale(2);
    ExpectNear(ts * Vector2{1, 1}, {3, 4});
    const float2x3 st = float2x3::Scale(2) * float2x3::Translation(1, 2);
    ExpectNear(st * Vector2{1, 1}, {4, 6});
    // The product agrees with mapping twice for a general pair.
    const float2x3 l(1, 2, -3, 0.5f, 4, -1), r(0.25f, -1, 2, 3, -2, 5);
    const Vector2 p{0.7f, -1.3f};
    ExpectNear((l * r) * p, l * (r * p));
}

TEST(GlyphMatrix, InverseUndoesTheMatrixAndASingularOneThrows) {
    ExpectNear(float2x3::Inverse(float2x3::Identity), float2x3::Identity);
    // The last factor scales and shears, with determinant 2, so the product is no pure rotation.
    // The inverse is checked on both sides.
    const float2x3 m = float2x3::Translation(3, -2) * float2x3::Rotation(40) * float2x3(2, 0, 0.5f, 1, 0, 0);
    ExpectNear(m * float2x3::Inverse(m), float2x3::Identity);
    ExpectNear(float2x3::Inverse(m) * m, float2x3::Identity);

    // Both determinants are exactly 0: the second matrix has 1 * 4 - 2 * 2, its y axis being twice
    // its x axis, and its translation does not help.
    for (const float2x3& singular : {float2x3::Scale(0), float2x3(1, 2, 2, 4, 5, 6)}) {
        try {
            float2x3::Inverse(singular);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // test, so the other matrix is still tried.
            ADD_FAILURE() << "no exception for " << singular.ToString();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Matrix is non invertible");
        }
    }
    // Only an exact zero is singular.
    EXPECT_NO_THROW(float2x3::Inverse(float2x3::Scale(1e-3f)));
}

TEST(GlyphMatrix, TranslateMovesAlongTheMatrixOwnAxes) {
    // The x axis of this matrix is (0, -2) and its y axis (2, 0). Translate(1, 0) therefore takes
    // (1, 1) to (1, -1), and Translate(0, 0.5) adds (1, 0), which gives (2, -1).
    float2x3 m = float2x3::Translation(1, 1) * float2x3::Rotation(90) * float2x3::Scale(2);
    m.Translate(1, 0);
    ExpectNear({m.tx, m.ty}, {1, -1});
    m.Translate(0, 0.5f);
    ExpectNear({m.tx, m.ty}, {2, -1});
}

TEST(GlyphMatrix, TextFormListsTheSixMembers) {
    // The separator also follows the last member, so the text ends in ", )".
    EXPECT_EQ(float2x3::Identity.ToString(), "(1, 0, 0, 1, 0, 0, )");
    EXPECT_EQ(float2x3(0.5f, -2, 0.25f, 1e-10f, 1234567, -0.1f).ToString(), "(0.5, -2, 0.25, 1E-10, 1234567, -0.1, )");
}

}  // namespace
