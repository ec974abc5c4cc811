/*
 * Draws small vertex lists, indexed meshes, outlines and debug shapes through fixed-function GL,
 * and points the vertex arrays at data held by the request pool. Pool data is reached through
 * ArrayBase, which binds the request's buffer and gives offset 0, or gives a memory address, so
 * the same pointer arithmetic serves both modes. Caller-owned vertices go out as client arrays
 * when vertex buffers are supported and through glBegin otherwise. The outline quads and colour
 * tables are kept in one DrawState; CreateQuadVertexRequest lists an outline, DrawOutlineQuads
 * draws the list and ReleaseQuadVertexRequest takes an entry off.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "exobase/Matrix33.h"
#include "platform/EntryState.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"

#ifndef GL_POLYGON
// Supplied only where the included GL headers lack them; the values are those of desktop GL.
#define GL_POLYGON 0x0009
#endif
#ifndef GL_TEXTURE_GEN_S
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61
#define GL_TEXTURE_GEN_R 0x0C62
#endif

namespace GLRender {

namespace {

// Callers pass positions in this table and the next one, so new entries belong at the end.
constexpr GLenum kPrimitives[] = {GL_POINTS,     GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                  GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP, GL_POLYGON,  GL_LINE_LOOP};
constexpr GLenum kRenderStates[] = {GL_BLEND,         GL_ALPHA_TEST,      GL_FOG,        GL_CULL_FACE,
                                    GL_TEXTURE_2D,    GL_LIGHTING,        GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                    GL_TEXTURE_GEN_R, GL_VERTEX_PROGRAM_ARB, GL_STENCIL_TEST, GL_DEPTH_TEST};

// These are positions in kRenderStates, not GL values, and must move with it: entry 1 is
// GL_ALPHA_TEST, 4 GL_TEXTURE_2D, 5 GL_LIGHTING and 11 GL_DEPTH_TEST.
constexpr int kAlphaTestState = 1;
constexpr int kTexture2DState = 4;
constexpr int kLightingState = 5;
constexpr int kDepthTestState = 11;

// A slot for one table; its position in the vector is the number RegisterColorTable gives out. The
// floats come three to an entry, so triples holds 3 * count of them when data was given.
struct ColourTable {
    bool inUse = false;
    GLuint texture = 0;
    std::vector<float> triples;
    std::int32_t count = 0;
};

struct DrawState {
    std::vector<RequestHandle> outlineQuads;
    std::vector<ColourTable> colourTables = std::vector<ColourTable>(2);
};

DrawState& Draw()
{
    static DrawState state;
    return state;
}

RequestPoolManager* Pool()
{
    return GetRequestPool();
}

const void* Offset(std::uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

// The base the array pointers of a request start from: its buffer bound
// (offset 0) in buffer mode, its memory otherwise.
std::uintptr_t ArrayBase(RequestHandle request)
{
    // The binding is a side effect the callers rely on: a gl*Pointer call records the buffer bound
    // at that moment, so this has to run before it. In memory mode buffer 0 is bound, or GL would
    // read the address as an offset into some buffer.
    RequestPoolManager* pool = Pool();
    if (!pool)
        return 0;
    const std::uintptr_t buffer = pool->GetArrayBuffer(request);
    if (pool->UsesBufferObjects()) {
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
        return 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

void ColouredTexturedArrays(std::uintptr_t base)
{
    // Position at byte 0, four colour bytes at 12, texture coordinates at 16. These numbers must
    // match the members of ColouredTexturedVertex, because the glBegin path reads the same data
    // through the struct.
    constexpr GLsizei stride = sizeof(ColouredTexturedVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, Offset(base));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, Offset(base + 12));
    glTexCoordPointer(2, GL_FLOAT, stride, Offset(base + 16));
}

void ImmediateColouredTextured(GLenum mode, const ColouredTexturedVertex* vertices, std::int32_t count)
{
    glBegin(mode);
    for (std::int32_t index = 0; index < count; ++index) {
        // glVertex sends the vertex with the colour and texture coordinate current at that moment,
        // so it has to come last.
        glColor4ubv(vertices[index].colour);
        glTexCoord2f(vertices[index].texCoord[0], vertices[index].texCoord[1]);
        glVertex3fv(vertices[index].position);
    }
    glEnd();
}

void DrawRequest(GLenum mode, RequestHandle request, std::int32_t count)
{
    RequestPoolManager* pool = Pool();
    if (!pool || count <= 0 || pool->GetSize(request) == 0)
        return;
    // The count is cut to the whole vertices the request holds. With 24-byte vertices a request of
    // 100 bytes holds 4, so a count of 6 draws 4.
    const std::uint32_t available = pool->GetSize(request) / sizeof(ColouredTexturedVertex);
    count = std::min<std::int32_t>(count, static_cast<std::int32_t>(available));
    if (HasVertexBuffers() && pool->UsesBufferObjects()) {
        ColouredTexturedArrays(ArrayBase(request));
        glDrawArrays(mode, 0, count);
        // Unbound again so that later client-memory pointers are not taken as offsets into this
        // buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    // Here the pool's value is the address of the vertices in memory, so they can be read
    // directly.
    const auto* vertices = reinterpret_cast<const ColouredTexturedVertex*>(pool->GetArrayBuffer(request));
    ImmediateColouredTextured(mode, vertices, count);
}

} // namespace

// Maps a table position to its GL mode, for example 3 to GL_TRIANGLES and 6 to GL_QUADS. A kind
// outside the table gives 0.
GLenum PrimitiveEnum(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kPrimitives)) ? kPrimitives[kind] : 0;
}

// An index outside the table gives 0, which names no GL capability, so EnableRenderState and
// DisableRenderState skip it.
GLenum RenderStateEnum(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kRenderStates)) ? kRenderStates[index] : 0;
}

void EnableRenderState(int index)
{
    if (const GLenum state = RenderStateEnum(index))
        glEnable(state);
}

void DisableRenderState(int index)
{
    if (const GLenum state = RenderStateEnum(index))
        glDisable(state);
}

void DrawRequestVertices(int primitiveKind, RequestHandle request, std::int32_t count)
{
    if (const GLenum mode = PrimitiveEnum(primitiveKind))
        DrawRequest(mode, request, count);
}

void DrawRequestQuads(RequestHandle request, std::int32_t vertexCount)
{
    DrawRequest(GL_QUADS, request, vertexCount);
}

// The vertices only have to live for the call: glDrawArrays reads client memory before it returns.
// They carry no colour, so the current GL colour applies.
void DrawTexturedQuads(const TexturedVertex* vertices, std::int32_t vertexCount)
{
    if (!vertices || vertexCount <= 0)
        return;
    if (HasVertexBuffers()) {
        constexpr GLsizei stride = sizeof(TexturedVertex);
        // With a buffer still bound, GL would take the addresses below as offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        // An array left enabled by an earlier draw would still be read for these vertices, through
        // a pointer that belongs to other data.
        glDisableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, vertices[0].position);
        glTexCoordPointer(2, GL_FLOAT, stride, vertices[0].texCoord);
        glDrawArrays(GL_QUADS, 0, vertexCount);
        return;
    }
    glBegin(GL_QUADS);
    for (std::int32_t index = 0; index < vertexCount; ++index) {
        glTexCoord2f(vertices[index].texCoord[0], vertices[index].texCoord[1]);
        glVertex3fv(vertices[index].position);
    }
    glEnd();
}

// The same two paths as DrawTexturedQuads, with a colour for each vertex. The three client arrays
// stay enabled afterwards, so a later draw that lacks one of them must switch it off itself.
void DrawQuadVertices(const ColouredTexturedVertex* vertices, std::int32_t vertexCount)
{
    if (!vertices || vertexCount <= 0)
        return;
    if (HasVertexBuffers()) {
        constexpr GLsizei stride = sizeof(ColouredTexturedVertex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, vertices[0].position);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertices[0].colour);
        glTexCoordPointer(2, GL_FLOAT, stride, vertices[0].texCoord);
        glDrawArrays(GL_QUADS, 0, vertexCount);
        return;
    }
    glBegin(GL_QUADS);
    for (std::int32_t index = 0; index < vertexCount; ++index) {
        glColor4ubv(vertices[index].colour);
        glTexCoord2f(vertices[index].texCoord[0], vertices[index].texCoord[1]);
        glVertex3fv(vertices[index].position);
    }
    glEnd();
}

void DrawColouredVertices(int primitiveKind, const ColouredVertex* vertices, std::int32_t count)
{
    const GLenum mode = PrimitiveEnum(primitiveKind);
    if (!vertices || count <= 0 || mode == 0)
        return;
    if (HasVertexBuffers()) {
        constexpr GLsizei stride = sizeof(ColouredVertex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // These vertices have no texture coordinates, so the array an earlier textured draw
        // enabled must not be read.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, vertices[0].position);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertices[0].colour);
        glDrawArrays(mode, 0, count);
        return;
    }
    glBegin(mode);
    for (std::int32_t index = 0; index < count; ++index) {
        glColor4ubv(vertices[index].colour);
        glVertex3fv(vertices[index].position);
    }
    glEnd();
}

// positionCount counts points, not floats: vertex 5 reads positions[15] to positions[17], so the
// table needs 3 * positionCount floats. Faces are left out whole, which keeps the vertices between
// glBegin and glEnd in groups of three.
void DrawFaceList(const WalkFace* faces, std::int32_t faceCount, const float* positions, std::int32_t positionCount,
                  const std::uint32_t* colours, std::int32_t colourCount)
{
    if (!faces || !positions || !colours || faceCount <= 0)
        return;
    glBegin(GL_TRIANGLES);
    for (std::int32_t index = 0; index < faceCount; ++index) {
        const WalkFace& face = faces[index];
        // Walkmesh files are outside input: a face reaching past its tables
        // is left out.
        if (face.material < 0 || face.material >= colourCount)
            continue;
        const bool inside = std::all_of(std::begin(face.vertices), std::end(face.vertices), [&](std::int16_t vertex) {
            return vertex >= 0 && vertex < positionCount;
        });
        if (!inside)
            continue;
        const Vector a{positions[3 * face.vertices[0]], positions[3 * face.vertices[0] + 1],
                       positions[3 * face.vertices[0] + 2]};
        const Vector b{positions[3 * face.vertices[1]], positions[3 * face.vertices[1] + 1],
                       positions[3 * face.vertices[1] + 2]};
        const Vector c{positions[3 * face.vertices[2]], positions[3 * face.vertices[2] + 1],
                       positions[3 * face.vertices[2] + 2]};
        // One normal for the whole face, set before its three vertices, gives flat lighting.
        const Vector normal = TriangleNormal(a, b, c);
        std::uint8_t colour[4];
        // Copies the four bytes in memory order, and glColor4ubv reads them as red, green, blue,
        // alpha. On a little-endian machine red is thus the lowest byte of the value.
        std::memcpy(colour, &colours[face.material], 4);
        glColor4ubv(colour);
        glNormal3f(normal.x, normal.y, normal.z);
        for (const std::int16_t vertex : face.vertices)
            glVertex3fv(&positions[3 * vertex]);
    }
    glEnd();
}

// The circle is an octagon in the xy plane, drawn as a line loop. With radius 2 and scale 0.5, r
// is 1 and d is 0.717, which puts the diagonal points about 1.014 from the centre. Texturing and
// lighting are on after the call, whatever they were before.
void DrawDebugCircle(const float* centre, const float* colour, bool billboard, float radius, float scale)
{
    if (!centre || !colour)
        return;
    const float r = radius * scale;
    const float d = 0.717f * r;
    const float points[8][2] = {{0, r}, {d, d}, {r, 0}, {d, -d}, {0, -r}, {-d, -d}, {-r, 0}, {-d, d}};
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    if (billboard) {
        glPushMatrix();
        GLfloat modelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        // The rotation transposed (undone) and the centre as translation, so
        // the circle faces the viewer.
        GLfloat facing[16] = {};
        // Swaps rows and columns of the upper 3x3, so facing[1] takes modelView[4]. A transposed
        // matrix undoes a rotation only while the model view holds no scaling.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                facing[column * 4 + row] = modelView[row * 4 + column];
        }
        facing[12] = centre[0];
        facing[13] = centre[1];
        facing[14] = centre[2];
        facing[15] = 1.0f;
        glMultMatrixf(facing);
    }
    glColor3f(colour[0], colour[1], colour[2]);
    glBegin(GL_LINE_LOOP);
    for (const auto& point : points) {
        // The matrix already holds the centre here, so adding it to the points as well would move
        // the circle twice.
        if (billboard)
            glVertex3f(point[0], point[1], 0.0f);
        else
            glVertex3f(centre[0] + point[0], centre[1] + point[1], centre[2]);
    }
    glEnd();
    if (billboard)
        glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

// indexCount and firstIndex count 16-bit indices, not bytes. The vertex arrays must already be set
// and enabled, since only the index side is handled here.
void DrawIndexed(int primitiveKind, std::int32_t indexCount, std::int32_t firstIndex, RequestHandle indices)
{
    RequestPoolManager* pool = Pool();
    const GLenum mode = PrimitiveEnum(primitiveKind);
    if (!pool || mode == 0 || indexCount <= 0 || firstIndex < 0)
        return;
    // Added in 64 bits so that two large values cannot wrap below the size. For firstIndex 6 and
    // indexCount 12 the end is 18 * 2 = 36 bytes, and a smaller request draws nothing.
    const std::uint64_t end = (static_cast<std::uint64_t>(firstIndex) + indexCount) * sizeof(std::uint16_t);
    if (end > pool->GetSize(indices))
        return;
    const std::uintptr_t base = pool->BindIndexBuffer(indices);
    glDrawElements(mode, indexCount, GL_UNSIGNED_SHORT, Offset(base + firstIndex * sizeof(std::uint16_t)));
    // Otherwise a later glDrawElements with indices in client memory would read its pointer as an
    // offset into this buffer.
    if (pool->UsesBufferObjects())
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// ArrayBase runs while the arguments are worked out, so the buffer is bound by the time GL records
// the pointer. It stays bound, and the array itself is not enabled here; the three setters that
// follow work the same way.
void SetVertexPointer(GLsizei stride, std::uint32_t offset, RequestHandle request)
{
    glVertexPointer(3, GL_FLOAT, stride, Offset(ArrayBase(request) + offset));
}

void SetNormalPointer(GLsizei stride, std::uint32_t offset, RequestHandle request)
{
    glNormalPointer(GL_FLOAT, stride, Offset(ArrayBase(request) + offset));
}

void SetTexCoordPointer(GLsizei stride, std::uint32_t offset, RequestHandle request)
{
    glTexCoordPointer(2, GL_FLOAT, stride, Offset(ArrayBase(request) + offset));
}

void SetColorPointer(GLsizei stride, std::uint32_t offset, RequestHandle request)
{
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, Offset(ArrayBase(request) + offset));
}

// base is the byte at which the mesh starts inside the request, and the layout's offsets count
// from there. Client unit 0 is selected at the end, so the next plain texture coordinate call
// lands on it.
void SetTexCoordPointers(RequestHandle request, const MeshLayout& layout, std::uint32_t base)
{
    const std::uintptr_t start = ArrayBase(request) + base;
    for (int unit = 0; unit < 2; ++unit) {
        SelectClientTextureUnit(unit);
        glTexCoordPointer(2, GL_FLOAT, layout.stride, Offset(start + layout.texCoordOffsets[unit]));
    }
    SelectClientTextureUnit(0);
}

void SetTexCoordPointersSwapped(RequestHandle request, const MeshLayout& layout, std::uint32_t base)
{
    const std::uintptr_t start = ArrayBase(request) + base;
    for (int unit = 0; unit < 2; ++unit) {
        SelectClientTextureUnit(unit);
        // Unit 0 takes the second set and unit 1 the first, because 1 - unit turns 0 into 1 and 1
        // into 0.
        glTexCoordPointer(2, GL_FLOAT, layout.stride, Offset(start + layout.texCoordOffsets[1 - unit]));
    }
    SelectClientTextureUnit(0);
}

// Each flag bit sets one pointer: 0x01 position, 0x02 to 0x10 texture units 0 to 3, 0x20 normal,
// 0x40 colour, 0x80 the tangent attributes. So 0x63 sets position, unit 0, normal and colour.
// Pointers whose bit is clear keep their old value, and the fixed-function arrays are not enabled
// here. The result is 4 on each path.
int SetMeshArrays(std::uint32_t flags, RequestHandle request, const MeshLayout& layout, std::uint32_t base)
{
    const std::uintptr_t start = ArrayBase(request) + base;
    if (flags & 0x01)
        glVertexPointer(3, GL_FLOAT, layout.stride, Offset(start + layout.positionOffset));
    if (flags & 0x20)
        glNormalPointer(GL_FLOAT, layout.stride, Offset(start + layout.normalOffset));
    if (flags & 0x40)
        glColorPointer(4, GL_UNSIGNED_BYTE, layout.stride, Offset(start + layout.colourOffset));
    for (int unit = 0; unit < 4; ++unit) {
        // The shift walks through 0x02, 0x04, 0x08 and 0x10, stopping just below the normal's
        // 0x20; a fifth unit would collide with it.
        if (flags & (0x02u << unit)) {
            SelectClientTextureUnit(unit);
            glTexCoordPointer(2, GL_FLOAT, layout.stride, Offset(start + layout.texCoordOffsets[unit]));
        }
    }
    SelectClientTextureUnit(0);
    if (!HasVertexPrograms())
        return 4;
    // Three vectors of three floats lie one after another, so attributes 12, 13 and 14 start 0, 12
    // and 24 bytes after tangentOffset.
    for (GLuint index = 12; index <= 14; ++index) {
        if (flags & 0x80) {
            glVertexAttribPointerARB(index, 3, GL_FLOAT, GL_FALSE, layout.stride,
                                     Offset(start + layout.tangentOffset + (index - 12) * 12));
            glEnableVertexAttribArrayARB(index);
        } else {
            // Switched off explicitly, because an attribute array enabled for the previous mesh
            // would otherwise still be read with its old pointer.
            glDisableVertexAttribArrayARB(index);
        }
    }
    // Weights go to attribute 1 and bone indices to attribute 4, four floats each; vertex programs
    // for skinned meshes have to read these numbers.
    if (layout.skinned) {
        glVertexAttribPointerARB(1, 4, GL_FLOAT, GL_FALSE, layout.stride, Offset(start + layout.weightOffset));
        glVertexAttribPointerARB(4, 4, GL_FLOAT, GL_FALSE, layout.stride, Offset(start + layout.boneIndexOffset));
        glEnableVertexAttribArrayARB(1);
        glEnableVertexAttribArrayARB(4);
    } else {
        glDisableVertexAttribArrayARB(1);
        glDisableVertexAttribArrayARB(4);
    }
    return 4;
}

RequestHandle CreateEmptyVertexRequest()
{
    RequestPoolManager* pool = Pool();
    if (!pool)
        return kNoRequest;
    const RequestHandle handle = pool->Alloc(false, 16, 2);
    // A failed lock leaves the 16 bytes unwritten, but the handle is still returned.
    if (void* data = pool->Lock(handle, 0, 0, kLockWrite)) {
        std::memset(data, 0, 16);
        pool->Unlock(handle);
    }
    return handle;
}

// Replaces the model view matrix and leaves GL_MODELVIEW as the current mode.
void SetCameraView(const Vector& position, const Quaternion& orientation)
{
    const Matrix33 rotation = Matrix33::FromRotation(orientation.Inverse());
    GLfloat matrix[16] = {};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            matrix[column * 4 + row] = rotation.m[column * 3 + row];
    }
    matrix[15] = 1.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixf(matrix);
    // GL applies the last multiplied matrix to a point first, so points are moved by the negated
    // position before the inverse rotation turns them. A point at the camera's position lands on
    // the origin; the other order would turn the scene about the world's origin.
    glTranslatef(-position.x, -position.y, -position.z);
}

// Must be paired with End2D, which pops the two matrices pushed here. GL guarantees only two
// entries on the projection stack, so pairs should not be nested.
void Begin2D()
{
    DisableRenderState(kAlphaTestState);
    DisableRenderState(kDepthTestState);
    DisableRenderState(kLightingState);
    glDepthMask(GL_FALSE);
    const Zel::EntryState& entry = Zel::GetEntryState();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one screen pixel, with the origin at the lower left. A width or height of 0
    // makes glOrtho fail and leaves the identity in place.
    glOrtho(0, entry.screenWidth, 0, entry.screenHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Sets fixed values and does not bring back what was active before Begin2D: alpha test, depth
// test, lighting and depth writes end up on, with ordinary alpha blending.
void End2D()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EnableRenderState(kAlphaTestState);
    EnableRenderState(kDepthTestState);
    EnableRenderState(kLightingState);
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_MODELVIEW);
    // glPopMatrix works on the stack of the current mode, hence the mode switch before each pop.
    // The last switch leaves GL_MODELVIEW current for later matrix calls.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Returns the slot's position, which stays valid when the vector grows, while pointers to the
// entries do not. The vector starts with two slots and doubles: if both are taken, the third table
// makes it four and gets number 2.
std::int32_t RegisterColorTable(std::int32_t count, const float* triples)
{
    std::vector<ColourTable>& tables = Draw().colourTables;
    auto free = std::find_if(tables.begin(), tables.end(), [](const ColourTable& table) { return !table.inUse; });
    if (free == tables.end()) {
        const std::size_t first = tables.size();
        tables.resize(tables.size() * 2);
        // resize may move the entries and invalidate the iterator, so it is made anew at the first
        // added slot.
        free = tables.begin() + static_cast<std::ptrdiff_t>(first);
    }
    free->inUse = true;
    free->count = std::max(count, 0);
    // Three floats are copied for each entry, 768 for a count of 256. A negative count became 0
    // above, and null triples leave the list empty while count is kept.
    free->triples.assign(triples, triples ? triples + 3 * free->count : triples);
    glGenTextures(1, &free->texture);
    glBindTexture(GL_TEXTURE_2D, free->texture);
    // The bind above goes round the cache, which could still name the texture bound earlier, so
    // the entry for the current unit is cleared.
    SetBoundTextureCache(GetCurrentTextureUnit(), 0);
    return static_cast<std::int32_t>(free - tables.begin());
}

std::int32_t GetColorTableCapacity()
{
    return static_cast<std::int32_t>(Draw().colourTables.size());
}

void DrawOutlineQuads()
{
    RequestPoolManager* pool = Pool();
    if (!pool)
        return;
    DisableRenderState(kLightingState);
    DisableRenderState(kTexture2DState);
    DisableRenderState(kDepthTestState);
    for (const RequestHandle handle : Draw().outlineQuads) {
        // A full outline is five vertices of 16 bytes, 80 in all; a request that holds less is
        // skipped.
        if (pool->GetSize(handle) < 80)
            continue;
        constexpr GLsizei stride = 16;
        const std::uintptr_t base = ArrayBase(handle);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, Offset(base));
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, Offset(base + 12));
        // A line loop joins the last vertex to the first by itself, so four vertices are enough
        // and the stored fifth is not read.
        glDrawArrays(GL_LINE_LOOP, 0, 4);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EnableRenderState(kDepthTestState);
    EnableRenderState(kLightingState);
}

// The reference follows the live list, so creating or releasing an outline while iterating over it
// can invalidate the iterators.
const std::vector<RequestHandle>& GetOutlineQuads()
{
    return Draw().outlineQuads;
}

} // namespace GLRender

// corners holds four points of three floats. Each stored vertex is 12 bytes of position and 4 of
// colour, the layout DrawOutlineQuads reads. Without a pool or corners the result is kNoRequest.
GLRender::RequestHandle CreateQuadVertexRequest(const float* corners, std::uint32_t colour)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    if (!pool || !corners)
        return GLRender::kNoRequest;
    const GLRender::RequestHandle handle = pool->Alloc(false, 80, GLRender::kLockWrite);
    auto* data = static_cast<std::uint8_t*>(pool->Lock(handle, 0, 0, GLRender::kLockWrite));
    if (!data)
        return handle;
    for (int vertex = 0; vertex < 5; ++vertex) {
        // The fifth vertex closes the outline on the first corner.
        std::memcpy(data + vertex * 16, corners + (vertex % 4) * 3, 12);
        std::memcpy(data + vertex * 16 + 12, &colour, 4);
    }
    pool->Unlock(handle);
    // Listed only after the data is written and unlocked, so DrawOutlineQuads meets filled
    // requests.
    GLRender::Draw().outlineQuads.push_back(handle);
    return handle;
}

// Takes off the newest entry for the handle; a handle that is not listed is left alone. With the
// list 5, 7, 5, the first release of 5 leaves 5, 7 and keeps the request, and the second leaves 7
// and frees it.
void ReleaseQuadVertexRequest(GLRender::RequestHandle handle)
{
    if (handle == GLRender::kNoRequest)
        return;
    std::vector<GLRender::RequestHandle>& list = GLRender::Draw().outlineQuads;
    const auto last = std::find(list.rbegin(), list.rend(), handle);
    if (last == list.rend())
        return;
    // A reverse iterator's base points one element further on, so it is advanced once first to
    // make base name the entry that was found.
    list.erase(std::next(last).base());
    // The request itself goes too (each outline used to keep its buffer),
    // once no entry lists it.
    if (std::find(list.begin(), list.end(), handle) == list.end())
        RequestPoolFree(handle);
}
