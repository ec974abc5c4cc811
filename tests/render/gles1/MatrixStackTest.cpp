/*
 * Runs the emulation's matrix calls and compares the matrix read back with values worked out by
 * hand. Matrices are flat arrays of 16 floats stored column by column, so a translation sits in
 * elements 12 to 14. The fixture tests go through gl calls to a live context, whose stacks answer
 * through glGetFloatv or matrixStack(). The OpenGLESMathTest cases call the math functions
 * directly and need no context.
 */
#include <array>
#include <cmath>
#include <functional>

#include "GLTestContext.h"
#include "render/gles1/OpenGLESMath.h"
#include "render/gles1/UniformTable.h"

namespace {

using Matrix = std::array<float, 16>;
using GLTest::GLES1Test;
using MatrixStackTest = GLES1Test;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix ModelView()
{
    // Zeroed first, so a query that writes nothing gives zeros, which no expected matrix here
    // equals.
    Matrix matrix{};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
    return matrix;
}

::testing::AssertionResult MatrixNear(const Matrix& actual, const Matrix& expected)
{
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The tolerance is absolute. The smallest nonzero entry expected here, 2/640 = 0.003125,
        // is still far above it.
        if (std::fabs(actual[i] - expected[i]) > 1e-5f)
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << actual[i] << ", expected " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

TEST_F(MatrixStackTest, OperationsGiveTheOpenGLMatrices)
{
    // About 0.866. With a zero axis only the cosine part of the rotation formula remains, and it
    // falls on the diagonal.
    const float c30 = std::cos(30.0f * 3.1415927f / 180.0f);
    struct Case {
        const char* name;
        std::function<void()> operations;
        Matrix expected;
    };
    // For the frustum with near 1 and far 3, element 10 is -(3+1)/(3-1) = -2 and element 14 is
    // -2*3*1/(3-1) = -3. In the ortho case top minus bottom is 0 - 480, which makes element 5
    // negative and element 13 +1.
    const Case cases[] = {
        {"rotate 90 about z", [] { glRotatef(90, 0, 0, 1); }, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rotate about an axis of length 2",
         [] { glRotatef(90, 0, 0, 2); },
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rotate 90 about x", [] { glRotatef(90, 1, 0, 0); }, {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
        {"rotate about no axis scales by the cosine",
         [] { glRotatef(30, 0, 0, 0); },
         {c30, 0, 0, 0, 0, c30, 0, 0, 0, 0, c30, 0, 0, 0, 0, 1}},
        {"translate then scale",
         [] {
             // The later call acts on the vertex first, so the scale leaves the translation at 1,
             // 2, 3.
             glTranslatef(1, 2, 3);
             glScalef(2, 3, 4);
         },
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}},
        {"frustum",
         [] { OpenGLES::OpenGLES2::GetCurrentContext()->glFrustumf(-1, 1, -1, 1, 1, 3); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"perspective of 90 degrees is the same frustum",
         [] { gluPerspective(90, 1, 1, 3); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"ortho with a flipped y range",
         [] { glOrtho(0, 640, 480, 0, -1, 1); },
         {2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1}},
        {"frustum with near 0 changes nothing",
         [] { OpenGLES::OpenGLES2::GetCurrentContext()->glFrustumf(-1, 1, -1, 1, 0, 3); }, kIdentity},
        {"frustum with left = right changes nothing",
         [] { OpenGLES::OpenGLES2::GetCurrentContext()->glFrustumf(1, 1, -1, 1, 1, 3); }, kIdentity},
        {"ortho of no depth changes nothing", [] { glOrtho(0, 1, 0, 1, 2, 2); }, kIdentity},
        {"push, translate, pop restores",
         [] {
             glPushMatrix();
             glTranslatef(1, 2, 3);
             glPopMatrix();
         },
         kIdentity},
        {"pop of the last matrix is ignored",
         [] {
             // Nothing was pushed, so there is no matrix to return to and the translation must
             // survive the pop.
             glTranslatef(1, 2, 3);
             glPopMatrix();
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"pushes past the depth are ignored",
         [] {
             for (int i = 0; i < 100; ++i)
                 glPushMatrix();
             // Only the topmost copy is translated; the pops must uncover the identity below it.
             glTranslatef(1, 0, 0);
             for (int i = 0; i < 63; ++i)
                 glPopMatrix();
         },
         kIdentity},
    };
    for (const Case& c : cases) {
        // The expected matrices are absolute, so each case starts from a new context and not from
        // the result of the case before.
        CreateGLESContext();
        c.operations();
        EXPECT_TRUE(MatrixNear(ModelView(), c.expected)) << c.name;
    }
}

TEST_F(MatrixStackTest, ModesSelectTheirStacks)
{
    glMatrixMode(GL_PROJECTION);
    glTranslatef(5, 0, 0);
    // The modelview top is answered whatever stack is current.
    EXPECT_TRUE(MatrixNear(ModelView(), kIdentity));
    EXPECT_EQ(Context().matrixStack().projectionMatrix()[12], 5.0f);

    // An unknown mode leaves the projection stack current.
    glMatrixMode(0x1234);
    // Clears whichever stack is current; the 5 vanishing from the projection proves that the
    // unknown mode did not switch away.
    glLoadIdentity();
    EXPECT_TRUE(MatrixNear(Context().matrixStack().projectionMatrix(), kIdentity));

    glActiveTexture(GL_TEXTURE1);
    glMatrixMode(GL_TEXTURE);
    // Changes the texture stack of unit 1 only. The enable flags lie one after another by unit, so
    // unit 1's flag must turn on while unit 0's stays 0.
    glScalef(2, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(Context().matrixStack().textureMatrix(1)[0], 2.0f);
    EXPECT_EQ(Context().matrixStack().textureMatrix(0)[0], 1.0f);
    EXPECT_NE(State().uniform(OpenGLES::OpenGLES2::kTexture0MatrixEnabled + 1).stateValue(), 0);
    EXPECT_EQ(State().uniform(OpenGLES::OpenGLES2::kTexture0MatrixEnabled).stateValue(), 0);
}

TEST(OpenGLESMathTest, MultiplyPutsTheSecondMatrixOnTheLeft)
{
    const Matrix translate = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const Matrix scale = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    Matrix product{};
    // The product is scale * translate, so the offset is doubled to 2, 4, 6; the other order would
    // keep 1, 2, 3.
    OpenGLES::MultiplyMatrix4(product.data(), translate.data(), scale.data());
    EXPECT_TRUE(MatrixNear(product, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1}));
}

TEST(OpenGLESMathTest, InvertMatrixUndoesAndRefusesSingular)
{
    const Matrix m = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    Matrix inverse{};
    ASSERT_TRUE(OpenGLES::InvertMatrix(inverse.data(), m.data()));
    Matrix product{};
    OpenGLES::MultiplyMatrix4(product.data(), inverse.data(), m.data());
    EXPECT_TRUE(MatrixNear(product, kIdentity));

    // The second column is twice the first, so the determinant is 0 and no inverse exists.
    const Matrix singular = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(OpenGLES::InvertMatrix(inverse.data(), singular.data()));
}

} // namespace
