/*
 * Emulates glBegin/glEnd drawing: attribute calls update a current colour, normal and texture
 * coordinate, and each vertex call copies them with its position into one fixed batch. glEnd
 * uploads that batch to a buffer object, points the vertex arrays at it, draws and empties it.
 * Quads become triangle strips, either by swapping two vertices or through DrawQuadsIndexed, which
 * also draws from arrays its caller has set up. All of it shares one static state, so
 * ResetImmediateBuffers has to run when the GL context is replaced, before the next draw.
 */
#include "render/gles1/ImmediateMode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/gles1/GLEntryPoints.h"

namespace {

// The layout the vertex-array pointers are given.
struct ImmediateVertex {
    GLfloat position[3];
    GLfloat normal[3];
    GLfloat texCoord[2];
    GLfloat colour[4];
};
static_assert(sizeof(ImmediateVertex) == 48, "the vertex arrays read 48-byte vertices");

constexpr GLsizei kStride = sizeof(ImmediateVertex);
// Byte offsets that follow the field order of ImmediateVertex: 3 floats end at 12, 3 more at 24, 2
// more at 32, and the last 4 fill the 48. Reordering the fields means changing these too.
constexpr std::intptr_t kPositionOffset = 0;
constexpr std::intptr_t kNormalOffset = 12;
constexpr std::intptr_t kTexCoordOffset = 24;
constexpr std::intptr_t kColourOffset = 32;
constexpr GLint kNoPrimitive = -1;
constexpr int kQuadVertices = 4;
// Index lists for up to 127 quads from vertex 0 are kept.
constexpr int kCachedQuadLists = 128;
// 511 / 4 gives 127, the last slot of the cache; 512 vertices would give 128 and index past its
// end.
constexpr GLsizei kMaxCachedVertexCount = 511;
// The highest vertex a 16-bit index reaches.
constexpr GLint kMaxIndexedVertex = 65535;
constexpr float kByteToUnit = 0.003921569f;

struct ImmediateState {
    std::array<ImmediateVertex, OpenGLES::kImmediateBatchVertices> batch;
    int count = 0;
    // Signed so that -1 can mark the time outside glBegin and glEnd.
    GLint mode = kNoPrimitive;
    // GL's current colour starts white.
    GLfloat colour[4] = {1, 1, 1, 1};
    GLfloat normal[3] = {0, 0, 0};
    GLfloat texCoord[2] = {0, 0};
    // Buffer names are 0 until the first draw that needs them.
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
};

ImmediateState& State()
{
    static ImmediateState state;
    return state;
}

std::array<std::vector<GLushort>, kCachedQuadLists>& QuadIndexCache()
{
    static std::array<std::vector<GLushort>, kCachedQuadLists> cache;
    return cache;
}

const void* Offset(std::intptr_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

// Vertices beyond the capacity of the batch are dropped without a sign; the ones already stored
// are still drawn.
void AppendVertex(GLfloat x, GLfloat y, GLfloat z)
{
    ImmediateState& state = State();
    if (state.count >= OpenGLES::kImmediateBatchVertices)
        return;
    ImmediateVertex& vertex = state.batch[static_cast<std::size_t>(state.count++)];
    vertex = {{x, y, z},
              {state.normal[0], state.normal[1], state.normal[2]},
              {state.texCoord[0], state.texCoord[1]},
              {state.colour[0], state.colour[1], state.colour[2], state.colour[3]}};
}

void SetColour(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    // The context gets the colour as well, so its own current colour agrees with the one stored in
    // the batch.
    ContextColor4f(red, green, blue, alpha);
    ImmediateState& state = State();
    state.colour[0] = red;
    state.colour[1] = green;
    state.colour[2] = blue;
    state.colour[3] = alpha;
}

// The strip that joins quads: each quad as g, g+1, g+3, g+2, with the
// degenerate pair g+2, g+4 between one quad and the next.
void FillQuadIndices(std::vector<GLushort>& indices, int quads, GLint firstVertex)
{
    // Four indices a quad plus two for each join: three quads take 12 + 4 = 16. Needs at least one
    // quad. Six indices from one quad to the next is an even step, so every quad keeps the same
    // winding.
    indices.reserve(static_cast<std::size_t>(6 * quads - 2));
    for (int quad = 0; quad < quads; ++quad) {
        const GLint g = firstVertex + kQuadVertices * quad;
        for (const GLint index : {g, g + 1, g + 3, g + 2})
            indices.push_back(static_cast<GLushort>(index));
        if (quad + 1 < quads) {
            indices.push_back(static_cast<GLushort>(g + 2));
            indices.push_back(static_cast<GLushort>(g + 4));
        }
    }
}

} // namespace

namespace OpenGLES {

// The caller has the vertex arrays set up already. Leftover vertices are ignored: 7 vertices draw
// one quad.
void DrawQuadsIndexed(GLsizei vertexCount, GLint firstVertex)
{
    if (firstVertex < 0 || vertexCount < kQuadVertices)
        return;
    int quads = vertexCount / kQuadVertices;
    // Quads past the reach of 16-bit indices cannot be drawn this way.
    quads = std::min(quads, (kMaxIndexedVertex + 1 - firstVertex) / kQuadVertices);
    if (quads <= 0)
        return;

    std::vector<GLushort> temporary;
    // From vertex 0 the list depends on the quad count alone, so 4 to 7 vertices share slot 1.
    // Other lists live in the temporary, which must outlast the upload below.
    const bool cached = firstVertex == 0 && vertexCount <= kMaxCachedVertexCount;
    std::vector<GLushort>& indices = cached ? QuadIndexCache()[static_cast<std::size_t>(quads)] : temporary;
    if (indices.empty())
        FillQuadIndices(indices, quads, firstVertex);

    ImmediateState& state = State();
    if (state.indexBuffer == 0)
        glGenBuffers(1, &state.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_DYNAMIC_DRAW);
    glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    // While an element buffer stays bound, index pointers are read as offsets into it, so later
    // draws from client memory need it unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DrawQuads(GLsizei vertexCount)
{
    DrawQuadsIndexed(vertexCount, 0);
}

// Forgets the names without deleting them, so the next draw generates new ones. The cached index
// lists are plain memory and stay valid.
void ResetImmediateBuffers()
{
    ImmediateState& state = State();
    state.vertexBuffer = 0;
    state.indexBuffer = 0;
    std::fill(std::begin(state.colour), std::end(state.colour), 1.0f);
}

// Returns 1 when it had to bind and 0 when the texture was already bound on the active unit.
int BindTextureIfChanged(GLuint texture)
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (static_cast<GLuint>(bound) == texture)
        return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    return 1;
}

} // namespace OpenGLES

extern "C" {

void glBegin(GLenum mode)
{
    State().mode = static_cast<GLint>(mode);
}

void glEnd()
{
    ImmediateState& state = State();
    if (state.vertexBuffer == 0)
        glGenBuffers(1, &state.vertexBuffer);
    // Must precede the pointer calls: each takes its offset relative to the array buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, state.vertexBuffer);

    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, kStride, Offset(kColourOffset));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, kStride, Offset(kTexCoordOffset));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, kStride, Offset(kNormalOffset));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, kStride, Offset(kPositionOffset));

    GLint mode = state.mode;
    bool indexedQuads = false;
    if (mode == GL_QUAD_STRIP) {
        mode = GL_TRIANGLE_STRIP;
    } else if (mode == GL_QUADS && state.count == kQuadVertices) {
        // One quad 0, 1, 2, 3 is the strip 0, 1, 3, 2.
        std::swap(state.batch[2], state.batch[3]);
        mode = GL_TRIANGLE_STRIP;
    } else if (mode == GL_QUADS) {
        indexedQuads = true;
    }

    // Uploaded only after the swap above, which changes the batch itself. Four vertices send 192
    // bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(state.count) * kStride, state.batch.data(), GL_DYNAMIC_DRAW);
    if (state.count >= 1) {
        if (indexedQuads)
            OpenGLES::DrawQuadsIndexed(state.count, 0);
        else
            glDrawArrays(static_cast<GLenum>(mode), 0, state.count);
    }

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Only the colour array is turned off again; the other three stay enabled.
    glDisableClientState(GL_COLOR_ARRAY);
    state.count = 0;
    state.mode = kNoPrimitive;
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    SetColour(red, green, blue, alpha);
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue)
{
    SetColour(red, green, blue, 1.0f);
}

void glColor4fv(const GLfloat* v)
{
    SetColour(v[0], v[1], v[2], v[3]);
}

void glColor4ubv(const GLubyte* v)
{
    // Scales 0..255 to 0..1: 128 becomes about 0.502.
    SetColour(v[0] * kByteToUnit, v[1] * kByteToUnit, v[2] * kByteToUnit, v[3] * kByteToUnit);
}

void glTexCoord2f(GLfloat s, GLfloat t)
{
    State().texCoord[0] = s;
    State().texCoord[1] = t;
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    State().normal[0] = x;
    State().normal[1] = y;
    State().normal[2] = z;
}

void glNormal3fv(const GLfloat* v)
{
    glNormal3f(v[0], v[1], v[2]);
}

void glVertex2f(GLfloat x, GLfloat y)
{
    AppendVertex(x, y, 0.0f);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    AppendVertex(x, y, z);
}

void glVertex3fv(const GLfloat* v)
{
    AppendVertex(v[0], v[1], v[2]);
}

// The fourth coordinate is ignored, with no division by it.
void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat)
{
    AppendVertex(x, y, z);
}

void glMultiTexCoord2f(GLenum, GLfloat, GLfloat) {}

} // extern "C"
