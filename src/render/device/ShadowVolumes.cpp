/*
 * Turns the silhouette marks and edges gathered for a mesh into one triangle strip and draws that
 * strip twice into the stencil buffer. All steps share one static state, so a volume must be
 * finished before the next mesh's tables are filled. The order is fixed: the vertex build replaces
 * the marks with numbers, the index build looks those numbers up for each edge, and the draw runs
 * the index build itself before it touches GL.
 */
#include "render/device/ShadowVolumes.h"

#include <memory>

#include "exobase/CExoSystem.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"

namespace {

struct ShadowState {
    std::vector<std::uint32_t> marks;
    std::vector<GLRender::ShadowEdge> edges;
    // The marked vertices of the last build, in vertex order; room for
    // every vertex.
    std::vector<std::uint32_t> marked;
    std::unique_ptr<std::uint8_t[]> vertexBuffer;
    std::size_t vertexCapacity = 0;
    // Points into vertexBuffer and is set by the vertex build; null until the first build, which
    // the index build takes as nothing to draw.
    const Vector* volumeVertices = nullptr;
    std::vector<std::uint16_t> indices;
    bool warnedOversized = false;
};

ShadowState& State()
{
    static ShadowState state;
    return state;
}

// Numbers the first count vertices whose mark is not 0 in vertex order
// (1, 2, 3 ...), lists them in marked (room for count) and answers how
// many there are. Marks are few among many vertices, so runs of unmarked
// ones are passed over at once, and a run with marks is numbered without a
// branch a vertex.
std::uint32_t NumberMarked(std::uint32_t* __restrict marks, std::size_t count, std::uint32_t* __restrict marked)
{
    constexpr std::size_t kRun = 16;
    std::uint32_t k = 0;
    // Writes the candidate before knowing whether it counts; an unmarked one is overwritten by the
    // next. As k never passes i, the write stays within count. Marks 0, 1, 0, 1 become 0, 1, 0, 2,
    // with marked starting 1, 3 and k = 2.
    const auto number = [&](std::size_t i) {
        const std::uint32_t set = marks[i] != 0 ? 1 : 0;
        marked[k] = static_cast<std::uint32_t>(i);
        k += set;
        marks[i] = k * set;
    };
    std::size_t i = 0;
    for (; i + kRun <= count; i += kRun) {
        std::uint32_t any = 0;
        for (std::size_t j = i; j < i + kRun; ++j)
            any |= marks[j];
        if (any == 0)
            continue;
        for (std::size_t j = i; j < i + kRun; ++j)
            number(j);
    }
    // The tail of fewer than 16 vertices, numbered one by one with k carried on from the runs.
    for (; i < count; ++i)
        number(i);
    return k;
}

} // namespace

void ClipPointToPlane(Vector& point, const Vector& start, const Plane& plane)
{
    if (plane.SignedDistance(point) <= 0.0f)
        return;
    const float along = DotProduct(plane.normal, point - start);
    // The fraction of the way from start at which the signed distance reaches 0. With start at -4
    // and the point at 4, along is 8 and t is 0.5, so the point moves to the middle. The zero test
    // avoids a division by 0.
    const float t = along == 0.0f ? 0.0f : -plane.SignedDistance(start) / along;
    point = start + (point - start) * t;
}

namespace GLRender {

std::vector<std::uint32_t>& ShadowSilhouetteMarks()
{
    return State().marks;
}

std::vector<ShadowEdge>& ShadowSilhouetteEdges()
{
    return State().edges;
}

void* GetShadowVertexBuffer(std::size_t size)
{
    ShadowState& state = State();
    if (!state.vertexBuffer || size > state.vertexCapacity) {
        state.vertexBuffer.reset();
        state.vertexBuffer = std::make_unique<std::uint8_t[]>(size);
        state.vertexCapacity = size;
    }
    return state.vertexBuffer.get();
}

std::size_t GetShadowVertexBufferCapacity()
{
    return State().vertexCapacity;
}

std::int32_t BuildShadowVolumeVertices(const Vector& light, float extrusion, const Plane& clip, const Vector& nearCap,
                                       const Vector& farCap, std::int32_t vertexCount, const Vector* positions)
{
    ShadowState& state = State();
    std::vector<std::uint32_t>& marks = state.marks;
    const auto count = static_cast<std::size_t>(std::max<std::int32_t>(vertexCount, 0));
    // Only grows, so marks of a larger earlier mesh can remain past count; the numbering below
    // reads just the first count.
    if (marks.size() < count)
        marks.resize(count, 0);
    if (state.marked.size() < count)
        state.marked.resize(count);
    const std::uint32_t k = NumberMarked(marks.data(), count, state.marked.data());
    // Room for k pairs and the pair of caps, at two 12-byte vectors a pair: k = 2 takes 72 bytes
    // for 6 vertices. Even k = 0 has room for the caps.
    auto* vertices = static_cast<Vector*>(GetShadowVertexBuffer((static_cast<std::size_t>(k) + 1) * 24));
    state.volumeVertices = vertices;
    for (std::uint32_t m = 0; m < k; ++m) {
        Vector near = positions[state.marked[m]];
        // Taken before the clipping, which may move the near point, so both ends stay on the
        // vertex's own ray.
        const Vector direction = (near - light).Normalized();
        Vector far = light + direction * extrusion;
        ClipPointToPlane(near, light, clip);
        ClipPointToPlane(far, light, clip);
        // A vertex is never pushed back towards the light.
        if (DotProduct(near - far, direction) > 0.0f)
            far = near;
        vertices[2 * m] = near;
        vertices[2 * m + 1] = far;
    }
    vertices[2 * k] = nearCap;
    vertices[2 * k + 1] = farCap;
    return static_cast<std::int32_t>(k);
}

const Vector* GetShadowVolumeVertices()
{
    return State().volumeVertices;
}

// The first argument must be the k that the vertex build answered, because the cap indices 2k and
// 2k + 1 are derived from it. The old strip is cleared first, so each early return leaves an empty
// one.
std::size_t BuildShadowVolumeIndices(std::int32_t silhouetteVertices, std::int32_t edgeCount)
{
    ShadowState& state = State();
    state.indices.clear();
    if (silhouetteVertices <= 0 || edgeCount <= 0 || state.volumeVertices == nullptr)
        return 0;
    if (silhouetteVertices > kMaxShadowSilhouetteVertices) {
        if (!state.warnedOversized)
            ReportExoWarning(__LINE__, __FILE_NAME__,
                             "DrawShadowVolume: a silhouette passes 32767 vertices; it casts no shadow");
        state.warnedOversized = true;
        return 0;
    }
    const auto k = static_cast<std::uint32_t>(silhouetteVertices);
    const auto edges = static_cast<std::size_t>(std::min<std::int64_t>(edgeCount, state.edges.size()));
    const auto nearCap = static_cast<std::uint16_t>(2 * k);
    const auto farCap = static_cast<std::uint16_t>(2 * k + 1);
    for (std::size_t j = 0; j < edges; ++j) {
        const std::uint32_t a = state.edges[j].first;
        const std::uint32_t b = state.edges[j].second;
        const std::uint32_t ma = a < state.marks.size() ? state.marks[a] : 0;
        const std::uint32_t mb = b < state.marks.size() ? state.marks[b] : 0;
        // An edge needs both ends numbered within the volume; otherwise it is left out of the
        // strip.
        if (ma == 0 || mb == 0 || ma > k || mb > k)
            continue;
        const auto va = static_cast<std::uint16_t>(2 * ma - 2);
        const auto vb = static_cast<std::uint16_t>(2 * mb - 2);
        // Six indices make four triangles: near cap, two for the side, far cap. With k = 3 and an
        // edge numbered 1 and 2 they are 6, 0, 2, 1, 3, 7.
        const std::uint16_t even[6] = {nearCap, va, vb, static_cast<std::uint16_t>(va + 1),
                                       static_cast<std::uint16_t>(vb + 1), farCap};
        // Odd edges run the six the other way, so every edge's faces keep
        // one winding along the strip.
        if ((state.indices.size() / 6) % 2 == 0)
            state.indices.insert(state.indices.end(), std::begin(even), std::end(even));
        else
            state.indices.insert(state.indices.end(), std::rbegin(even), std::rend(even));
    }
    return state.indices.size();
}

void DrawShadowVolume(std::int32_t silhouetteVertices, std::int32_t edgeCount)
{
    ShadowState& state = State();
    if (BuildShadowVolumeIndices(silhouetteVertices, edgeCount) == 0)
        return;
    const auto indexCount = static_cast<GLsizei>(state.indices.size());
    // With a buffer bound, GL would read the client pointers given below as offsets into it; the
    // same holds for the index buffer.
    if (HasVertexBuffers())
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexPointer(3, GL_FLOAT, 12, state.volumeVertices);
    const bool culling = glIsEnabled(GL_CULL_FACE) != GL_FALSE;
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // The second operation is the one for a failed depth test. The incrementing pass goes first
    // because GL_DECR stops at 0 and would lose counts on a cleared stencil.
    glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
    if (HasVertexBuffers())
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, state.indices.data());
    glFrontFace(GL_CCW);
    glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
    glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, state.indices.data());
    // Only the culling switch is put back; the decrementing stencil operation and the
    // counter-clockwise front face stay set for the caller.
    if (!culling)
        glDisable(GL_CULL_FACE);
}

const std::vector<std::uint16_t>& GetShadowVolumeIndices()
{
    return State().indices;
}

} // namespace GLRender
