/*
 * Checks how glBegin and glEnd batches turn into buffers and draw calls. Batch numbers its
 * vertices through their x coordinate, and DrawRecorder keeps the draws and the bytes given to
 * BufferData, so a test can read the vertex order back from what was uploaded. The recorder
 * replaces three entries of the driver table while it lives and must be made before the batch it
 * records. An uploaded vertex takes 48 bytes, with x at the start and the colour in the last 16.
 */
#include <cstring>
#include <vector>

#include "GLTestContext.h"

namespace {

using GLTest::CallWatch;
using GLTest::GLES1Test;
using Functions = OpenGLES::GLES2Functions;

// What reached the driver: draws, and the contents of the buffers given.
class DrawRecorder {
public:
    // Draws add up over the recorder's life, while each BufferData call replaces the bytes kept
    // for its target, so only the last upload can be read. The data pointer must not be null
    // unless the size is 0.
    DrawRecorder()
        : m_arrays([this](GLenum mode, GLint first, GLsizei count) {
              arrays.push_back({mode, first, count});
          }),
          m_elements([this](GLenum mode, GLsizei count, GLenum, const void*) {
              elements.push_back({mode, 0, count});
          }),
          m_buffers([this](GLenum target, GLsizeiptr size, const void* data, GLenum) {
              const auto* bytes = static_cast<const std::uint8_t*>(data);
              auto& kept = target == GL_ARRAY_BUFFER ? vertexBytes : indexBytes;
              kept.assign(bytes, bytes + size);
          })
    {
    }

    // Indexed draws are stored with first as 0, since DrawElements has no such argument.
    struct Draw {
        GLenum mode;
        GLint first;
        GLsizei count;
        bool operator==(const Draw& other) const
        {
            return mode == other.mode && first == other.first && count == other.count;
        }
    };
    std::vector<Draw> arrays;
    std::vector<Draw> elements;
    std::vector<std::uint8_t> vertexBytes;
    std::vector<std::uint8_t> indexBytes;

    std::vector<GLushort> indices() const
    {
        std::vector<GLushort> result(indexBytes.size() / sizeof(GLushort));
        // An empty vector may give a null pointer, which memcpy must not be handed even for a size
        // of 0.
        if (!result.empty())
            std::memcpy(result.data(), indexBytes.data(), result.size() * sizeof(GLushort));
        return result;
    }
    // The x coordinate of each vertex uploaded.
    std::vector<float> xs() const
    {
        std::vector<float> result;
        // A remainder shorter than one whole vertex is left out.
        for (std::size_t at = 0; at + 48 <= vertexBytes.size(); at += 48) {
            float x = 0;
            std::memcpy(&x, vertexBytes.data() + at, sizeof x);
            result.push_back(x);
        }
        return result;
    }
    // The colour of the first vertex uploaded.
    std::vector<float> firstColour() const
    {
        std::vector<float> colour(4);
        // Needs at least one uploaded vertex, 48 bytes, or the copy would read past the end.
        std::memcpy(colour.data(), vertexBytes.data() + 32, 4 * sizeof(float));
        return colour;
    }

private:
    CallWatch<&Functions::DrawArrays> m_arrays;
    CallWatch<&Functions::DrawElements> m_elements;
    CallWatch<&Functions::BufferData> m_buffers;
};

using ImmediateModeTest = GLES1Test;

void Batch(GLenum mode, int vertices)
{
    glBegin(mode);
    for (int i = 0; i < vertices; ++i)
        glVertex2f(static_cast<float>(i), 0);
    glEnd();
}

TEST_F(ImmediateModeTest, QuadsBecomeTriangleStrips)
{
    using Draw = DrawRecorder::Draw;
    struct Case {
        const char* name;
        GLenum mode;
        int vertices;
        std::vector<float> uploaded;
        std::vector<Draw> arrays;
        std::vector<GLushort> indices;
    };
    // A lone quad has its last two vertices swapped and needs no indices. Further quads are joined
    // by repeating the last index of one and the first of the next, as in 2, 2, 4, 4; the flat
    // triangles this makes draw nothing. Six vertices are uploaded in full, but the two left over
    // get no indices.
    const Case cases[] = {
        {"one quad is the strip 0, 1, 3, 2", GL_QUADS, 4, {0, 1, 3, 2}, {{GL_TRIANGLE_STRIP, 0, 4}}, {}},
        {"two quads are one indexed strip", GL_QUADS, 8, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {0, 1, 3, 2, 2, 4, 4, 5, 7, 6}},
        {"six vertices of quads draw one quad", GL_QUADS, 6, {0, 1, 2, 3, 4, 5}, {}, {0, 1, 3, 2}},
        {"a quad strip is a triangle strip", GL_QUAD_STRIP, 6, {0, 1, 2, 3, 4, 5}, {{GL_TRIANGLE_STRIP, 0, 6}}, {}},
        {"other primitives pass", GL_LINES, 2, {0, 1}, {{GL_LINES, 0, 2}}, {}},
        {"no vertices draw nothing", GL_TRIANGLES, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        DrawRecorder recorder;
        Batch(c.mode, c.vertices);
        EXPECT_EQ(recorder.xs(), c.uploaded) << c.name;
        EXPECT_EQ(recorder.arrays, c.arrays) << c.name;
        EXPECT_EQ(recorder.indices(), c.indices) << c.name;
        EXPECT_EQ(recorder.elements.size(), c.indices.empty() ? 0u : 1u) << c.name;
    }
}

TEST_F(ImmediateModeTest, AfterABatchOnlyTheColourArrayIsOff)
{
    Batch(GL_TRIANGLES, 3);
    // The enabled flags are kept both by the front end and by the context, and the two must agree
    // after a batch, so the colour and position arrays are checked in both.
    const auto& arrays = OpenGLES::GetStateFrontEnd().arrays;
    EXPECT_FALSE(arrays[OpenGLES::kColourRecord].enabled);
    EXPECT_TRUE(arrays[OpenGLES::kVertexRecord].enabled);
    EXPECT_TRUE(arrays[OpenGLES::kNormalRecord].enabled);
    EXPECT_TRUE(arrays[OpenGLES::kTexCoord0Record].enabled);
    EXPECT_FALSE(State().clientArray(OpenGLES::OpenGLES2::kColorArray).enabled);
    EXPECT_TRUE(State().clientArray(OpenGLES::OpenGLES2::kPositionArray).enabled);
    // Starts at -1 so that a query that writes nothing fails. A buffer left bound would make later
    // client array pointers count as offsets into it.
    GLint bound = -1;
    OpenGLES::GLES2().GetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(ImmediateModeTest, ColoursGoToTheVerticesAndTheContext)
{
    DrawRecorder recorder;
    const GLubyte bytes[] = {255, 128, 0, 255};
    glColor4ubv(bytes);
    Batch(GL_POINTS, 1);
    // Compared exactly, so bytes must be scaled by this same float factor; dividing by 255 might
    // differ in the last bit.
    const std::vector<float> expected = {1.0f, 128 * 0.003921569f, 0.0f, 1.0f};
    EXPECT_EQ(recorder.firstColour(), expected);
    GLfloat current[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(std::vector<float>(current, current + 4), expected);

    glColor3f(0.25f, 0.5f, 0.75f);
    Batch(GL_POINTS, 1);
    EXPECT_EQ(recorder.firstColour(), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(ImmediateModeTest, ABatchKeepsItsCapacity)
{
    DrawRecorder recorder;
    // The 100 vertices beyond the capacity are dropped: there is one draw of the full capacity and
    // no second one.
    Batch(GL_POINTS, OpenGLES::kImmediateBatchVertices + 100);
    EXPECT_EQ(recorder.vertexBytes.size(), static_cast<std::size_t>(OpenGLES::kImmediateBatchVertices) * 48);
    EXPECT_EQ(recorder.arrays, (std::vector<DrawRecorder::Draw>{{GL_POINTS, 0, OpenGLES::kImmediateBatchVertices}}));
}

TEST_F(ImmediateModeTest, QuadIndicesStayWithinSixteenBits)
{
    struct Case {
        const char* name;
        GLsizei vertices;
        GLint first;
        std::size_t indexCount;
        GLushort lastIndex;
    };
    // n quads take 6 * n - 2 indices, and the last one is the third vertex of the last quad: from
    // vertex 4, two quads end at 8 + 2 = 10. From 65528 only the quads at 65528 and 65532 fit in
    // 16 bits, so two of the four are drawn and the last index is 65534.
    const Case cases[] = {
        {"from vertex 4", 8, 4, 10, 10},
        {"128 quads", 512, 0, 6 * 128 - 2, 510},
        {"only the quads that 16 bits reach", 16, 65528, 10, 65534},
        {"none reach", 8, 65536, 0, 0},
    };
    for (const Case& c : cases) {
        DrawRecorder recorder;
        OpenGLES::DrawQuadsIndexed(c.vertices, c.first);
        const std::vector<GLushort> indices = recorder.indices();
        ASSERT_EQ(indices.size(), c.indexCount) << c.name;
        if (!indices.empty())
            EXPECT_EQ(indices.back(), c.lastIndex) << c.name;
    }
}

TEST_F(ImmediateModeTest, ANewContextGetsBuffersOfItsOwn)
{
    {
        // Ends with its block, before the new context is made; ending later, it would write the
        // old function over the newly loaded one. Two batches generate buffers once, so the second
        // reuses them.
        CallWatch<&Functions::GenBuffers> generated;
        Batch(GL_TRIANGLES, 3);
        Batch(GL_TRIANGLES, 3);
        EXPECT_EQ(generated.count(), 1);
    }
    // The new context loads the driver's functions again: watch it after.
    CreateGLESContext();
    CallWatch<&Functions::GenBuffers> generated;
    Batch(GL_TRIANGLES, 3);
    // Buffer names kept from the old context would make this 0.
    EXPECT_EQ(generated.count(), 1);
}

TEST_F(ImmediateModeTest, TheTextGlueBindsOnlyAChangedTexture)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Returns 1 when it binds and 0 when the texture is the one already bound.
    EXPECT_EQ(OpenGLES::BindTextureIfChanged(texture), 1);
    EXPECT_EQ(OpenGLES::BindTextureIfChanged(texture), 0);
    glDeleteTextures(1, &texture);
}

} // namespace
