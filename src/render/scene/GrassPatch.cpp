#include "render/scene/GrassPatch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <type_traits>

#include "platform/WideVectors.h"
#include "platform/WinRuntime.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/device/ShaderStages.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/models/Model.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/WindField.h"
#include "render/textures/Texture.h"

namespace {

std::vector<GrassAreaType>& AreaTypes()
{
    static std::vector<GrassAreaType> types;
    return types;
}

// Surface materials are 0 .. 31: the walk-mesh surface mask has a bit each.
constexpr int kMaxAreaTypes = 32;

} // namespace

namespace GLRender {

void SetGrassAreaType(int index, const GrassAreaType& settings)
{
    if (index < 0 || index >= kMaxAreaTypes)
        return;
    auto& types = AreaTypes();
    if (static_cast<int>(types.size()) <= index)
        types.resize(static_cast<std::size_t>(index) + 1);
    GrassAreaType& type = types[static_cast<std::size_t>(index)];
    type = settings;
    const float sum = std::accumulate(type.quadrantProbabilities.begin(), type.quadrantProbabilities.end(), 0.0f);
    // Chances that are no chance (below 0, or no number) or that sum to
    // nothing choose evenly: a negative one among positives could otherwise
    // cancel them out and leave a normalised set far from summing to 1.
    const bool anyUnusable = std::any_of(type.quadrantProbabilities.begin(), type.quadrantProbabilities.end(),
                                         [](float p) { return !(p >= 0.0f); });
    if (anyUnusable || !(sum > 0.0f) || !std::isfinite(sum))
        type.quadrantProbabilities.fill(0.25f);
    else if (sum != 1.0f)
        for (float& p : type.quadrantProbabilities)
            p /= sum;
    type.inUse = true;
}

void ClearGrassAreaTypes()
{
    AreaTypes().clear();
}

bool IsGrassAreaType(int index)
{
    return GetGrassAreaType(index) != nullptr;
}

const GrassAreaType* GetGrassAreaType(int index)
{
    const auto& types = AreaTypes();
    if (index < 0 || index >= static_cast<int>(types.size()) || !types[static_cast<std::size_t>(index)].inUse)
        return nullptr;
    return &types[static_cast<std::size_t>(index)];
}

} // namespace GLRender

GrassPatch::~GrassPatch()
{
    FreeBuffers();
    CVorTexture* texture = m_texture.Get();
    m_texture.Clear();
    CVorTexture::ReleaseIfUnused(texture);
}

void GrassPatch::AddFace(const MeshFace& face, PartTriMesh* part, const MeshNode& node)
{
    const GrassAreaType* type = GLRender::GetGrassAreaType(face.surfaceId);
    if (type == nullptr || part == nullptr || node.vertexPositions == nullptr)
        return;
    if (m_areaType == -1) {
        m_areaType = face.surfaceId;
        CVorTexture* previous = m_texture.Get();
        m_texture.Set(CVorTexture::Acquire(type->textureName.c_str()));
        if (previous != m_texture.Get())
            CVorTexture::ReleaseIfUnused(previous);
    }

    Vector position;
    Quaternion orientation;
    part->GetWorldTransform(position, orientation);
    FaceEntry entry;
    for (int k = 0; k < 3; ++k) {
        const std::int16_t index = face.vertexIndices[k];
        if (index < 0 || index >= node.vertexCount)
            return;
        entry.corners[static_cast<std::size_t>(k)] = RotateVector(orientation, node.vertexPositions[index]) + position;
    }
    const auto& [p0, p1, p2] = entry.corners;
    const float area = CrossProduct(p1 - p0, p2 - p1).Magnitude() * 0.5f;
    const float quads = area * type->density;
    // A face too small for one quad (or of no density) adds nothing; a huge
    // one, or one that would pass the patch's cap, is not grown.
    if (!(quads >= 1.0f) || quads > static_cast<float>(kMaxQuads) ||
        static_cast<std::int64_t>(m_totalQuads) + static_cast<std::int64_t>(quads) > kMaxQuads)
        return;
    entry.quads = static_cast<std::int32_t>(quads);
    entry.face = &face;
    entry.part = part;

    if (node.lightMapped != 0)
        m_flags |= kLightmapped;
    else if (part->extraBuffer != GLRender::kNoRequest && (m_flags & kLightmapped) == 0)
        m_flags |= kVertexColoured;

    m_faces.push_back(entry);
    m_totalQuads += entry.quads;
    if ((m_flags & kBoundsStarted) == 0) {
        m_boundsMin = m_boundsMax = p0;
        m_flags |= kBoundsStarted;
    }
    for (const Vector& corner : entry.corners) {
        m_boundsMin = MinVector(m_boundsMin, corner);
        m_boundsMax = MaxVector(m_boundsMax, corner);
    }
    m_centre = (m_boundsMin + m_boundsMax) * 0.5f;
}

void GrassPatch::ComputeBoundingSphere()
{
    m_centre = (m_boundsMin + m_boundsMax) * 0.5f;
    m_radius = Distance(m_boundsMax, m_boundsMin) * 0.5f;
}

namespace {

float g_grassRange = 900.0f;

} // namespace

float GetGrassRange()
{
    return g_grassRange;
}

void SetGrassRange(float squaredRange)
{
    g_grassRange = squaredRange;
}

namespace {

constexpr float kNearSquared = 225.0f;
constexpr float kFarSquared = 900.0f;
constexpr float kFullTurn = 2.0f * 3.1415927f;
constexpr float kMaxWindSeconds = 0.1f;
constexpr float kCalmWind = 5.0f;
constexpr std::size_t kPositionBytesPerQuad = 48;

constexpr unsigned int kRandomSteps = 10000;

// Each quad draws six values of the sequence, in this order: the three
// weights of its place on the face, its turn, its quarter of the texture
// and its height. A face takes the draws of this many quads at once.
enum QuadDraw : std::size_t { kWeightA, kWeightB, kWeightC, kTurn, kQuarter, kHeight, kDrawsPerQuad };
constexpr std::size_t kQuadsPerBatch = 256;

// A corner's normal and texture coordinate, the part of its attribute record
// every patch writes.
constexpr std::size_t kCornerRecordBytes = 20;
using CornerRecords = std::array<std::array<std::uint8_t, kCornerRecordBytes>, 4>;

// Texture coordinates: U = 0.5 for quadrants 1 and 3, V = 0.5 for quadrants 2
// and 3; the corners run bottom-left, bottom-right, top-right, top-left.
CornerRecords QuadrantRecords(const Vector& normal, int quadrant)
{
    const float u = (quadrant & 1) != 0 ? 0.5f : 0.0f;
    const float v = (quadrant & 2) != 0 ? 0.5f : 0.0f;
    const float texCoords[4][2] = {{u, v}, {u + 0.5f, v}, {u + 0.5f, v + 0.5f}, {u, v + 0.5f}};
    CornerRecords records;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        std::memcpy(records[corner].data(), &normal, 12);
        std::memcpy(records[corner].data() + 12, texCoords[corner], 8);
    }
    return records;
}

// The vector helpers below are all inlined, so no vector crosses a call: the
// warning that passing one without the wide instructions changes the calling
// convention does not apply (to the end of the file, where GCC gives it).
#pragma GCC diagnostic ignored "-Wpsabi"

// Quads are worked out a lane each of the compiler's vector types (the same
// arithmetic as one at a time, lane by lane): eight at a time in the wide
// build, four in the baseline one, where eight would be two vectors of four
// and the registers too few for them.
constexpr std::size_t kMaxLanes = 8;

template <std::size_t Lanes>
struct LaneVectors;

template <>
struct LaneVectors<4> {
    using Floats = float __attribute__((vector_size(4 * sizeof(float))));
    using Ints = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));
};

template <>
struct LaneVectors<8> {
    using Floats = float __attribute__((vector_size(8 * sizeof(float))));
    using Ints = std::int32_t __attribute__((vector_size(8 * sizeof(std::int32_t))));
};

// A float or a lane-wise conversion of a vector.
template <typename To, typename From>
[[gnu::always_inline]] constexpr To Convert(From value)
{
    if constexpr (std::is_arithmetic_v<From>)
        return static_cast<To>(value);
    else
        return __builtin_convertvector(value, To);
}

// r() of a draw (0 ... 32767): its remainder by 10,000 as a fraction of
// 10,000, worked out in float steps that run side by side (where an integer
// remainder and a division take many) and are exact for every draw (checked
// below). The quotient by 10,000 is (draw + 0.5) / 10,000 truncated, never
// near enough a whole number to round the wrong way; the fraction is the sum
// of two products of the remainder with 10,000's reciprocal split in two,
// the first product exact (a 14-bit remainder times a 10-bit part).
constexpr float kStepReciprocalHigh = 0x1.a3p-14f;
constexpr float kStepReciprocalLow = 0x1.b8bac8p-24f;

template <typename Float, typename Int>
[[gnu::always_inline]] constexpr Float DrawStep(Int draw)
{
    const Float value = Convert<Float>(draw);
    const Float wholeSteps = Convert<Float>(Convert<Int>((value + 0.5f) * 1.0e-4f));
    return value - wholeSteps * static_cast<float>(kRandomSteps);
}

template <typename Float, typename Int>
[[gnu::always_inline]] constexpr Float DrawFraction(Int draw)
{
    const Float step = DrawStep<Float>(draw);
    return step * kStepReciprocalHigh + step * kStepReciprocalLow;
}

constexpr bool DrawFractionsAreExact()
{
    for (int draw = 0; draw <= 32767; ++draw)
        if (std::bit_cast<std::uint32_t>(DrawFraction<float>(draw)) !=
            std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<unsigned int>(draw) % kRandomSteps) /
                                         static_cast<float>(kRandomSteps)))
            return false;
    return true;
}
static_assert(DrawFractionsAreExact());

// A quad's turn is its draw's step of a full turn: the cosines and sines of
// the steps are computed once.
struct TurnTable {
    struct Turn {
        float cosine;
        float sine;
    };
    Turn steps[kRandomSteps];
    TurnTable()
    {
        for (unsigned int step = 0; step < kRandomSteps; ++step) {
            const float angle = static_cast<float>(step) / static_cast<float>(kRandomSteps) * kFullTurn;
            steps[step] = {std::cos(angle), std::sin(angle)};
        }
    }
};

const TurnTable& Turns()
{
    static const TurnTable table;
    return table;
}

// The quarters of the texture the draws t pick: the first of the running
// probabilities each falls below (t less each one before), 0 past them all,
// counted as the number of them it does not fall below before the first it
// does (4, past them all, wraps to 0). Worked out without branches: the
// draws are random, so branches on them would be mispredicted half the time.
template <typename Floats>
[[gnu::always_inline]] inline auto PickQuadrants(Floats t, const std::array<float, 4>& p)
{
    // Comparisons give -1 in the lanes where they hold.
    const auto above0 = ~(t < p[0]);
    const auto above1 = above0 & ~((t -= p[0]) < p[1]);
    const auto above2 = above1 & ~((t -= p[1]) < p[2]);
    const auto above3 = above2 & ~((t -= p[2]) < p[3]);
    return -(above0 + above1 + above2 + above3) & 3;
}

// A vector read from, or stored at, any address (four-byte aligned), moved
// whole: a copy of its bytes may go in narrower pieces. (Declared apart for
// each vector type: GCC drops the attributes of a type made in a template.)
template <typename Lanes>
struct Unaligned;

template <>
struct Unaligned<LaneVectors<4>::Floats> {
    typedef LaneVectors<4>::Floats Type __attribute__((aligned(4), may_alias));
};

template <>
struct Unaligned<LaneVectors<8>::Floats> {
    typedef LaneVectors<8>::Floats Type __attribute__((aligned(4), may_alias));
};

template <>
struct Unaligned<LaneVectors<4>::Ints> {
    typedef LaneVectors<4>::Ints Type __attribute__((aligned(4), may_alias));
};

template <>
struct Unaligned<LaneVectors<8>::Ints> {
    typedef LaneVectors<8>::Ints Type __attribute__((aligned(4), may_alias));
};

template <typename Lanes>
[[gnu::always_inline]] inline Lanes Load(const void* from)
{
    return *static_cast<const typename Unaligned<Lanes>::Type*>(from);
}

template <typename Lanes>
[[gnu::always_inline]] inline void Store(void* to, const Lanes& value)
{
    *static_cast<typename Unaligned<Lanes>::Type*>(to) = value;
}

// Four vectors to rows, by runs of four lanes: the first four lanes of each
// become the first four values of r0 (lane 0), r1 (lane 1), r2 and r3, and
// the next four (lanes 4 to 7 of vectors of eight) the next four.
template <typename Floats>
[[gnu::always_inline]] inline void Transpose(Floats& r0, Floats& r1, Floats& r2, Floats& r3)
{
    if constexpr (sizeof(Floats) == 4 * sizeof(float)) {
        const Floats low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
        const Floats low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
        const Floats high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
        const Floats high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
        r0 = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
        r1 = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
        r2 = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
        r3 = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
    } else {
        const Floats low01 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 4, 12, 5, 13);
        const Floats low23 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 4, 12, 5, 13);
        const Floats high01 = __builtin_shufflevector(r0, r1, 2, 10, 3, 11, 6, 14, 7, 15);
        const Floats high23 = __builtin_shufflevector(r2, r3, 2, 10, 3, 11, 6, 14, 7, 15);
        r0 = __builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13);
        r1 = __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15);
        r2 = __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13);
        r3 = __builtin_shufflevector(high01, high23, 2, 3, 10, 11, 6, 7, 14, 15);
    }
}

// The first four lanes of two vectors of eight (half 0), or their last four
// (half 1), as one vector.
template <std::size_t Half, typename Floats>
[[gnu::always_inline]] inline Floats JoinFours(const Floats& a, const Floats& b)
{
    if constexpr (Half == 0)
        return __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
    else
        return __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
}

// Two quads' values, three runs of eight: the first quad's first two runs of
// four, its third and the second quad's first, the second quad's last two.
// The quads are lanes lane and lane + 1 of the placed corners' vectors, in
// their first four lanes (half 0) or their last four (half 1).
template <std::size_t Half, typename Floats>
[[gnu::always_inline]] inline void WriteQuadPair(const Floats (&placed)[12], std::size_t lane, float* corners)
{
    const Floats* const first = placed + lane;
    const Floats* const second = placed + lane + 1;
    float* const to = corners + 12 * (lane + 4 * Half);
    Store(to, JoinFours<Half>(first[0], first[4]));
    Store(to + 8, JoinFours<Half>(first[8], second[0]));
    Store(to + 16, JoinFours<Half>(second[4], second[8]));
}

// A batch of quads drawn for one face, one array per value: the draws of
// each quad (rounded up to whole vectors), the weights a, b, c of its place
// on the face and its quarter of the texture.
struct QuadBatch {
    alignas(32) int draws[kDrawsPerQuad][kQuadsPerBatch + kMaxLanes];
    alignas(32) float a[kQuadsPerBatch + kMaxLanes];
    alignas(32) float b[kQuadsPerBatch + kMaxLanes];
    alignas(32) float c[kQuadsPerBatch + kMaxLanes];
    alignas(32) int quadrant[kQuadsPerBatch + kMaxLanes];
};

// Where a batch's quads go: their positions and, for patches of the plain
// layout, their attribute records, each quad's four those of its quarter of
// the texture (the records of the four quarters; null for other layouts).
struct QuadOutput {
    float* positions = nullptr;
    std::uint8_t* attributes = nullptr;
    const CornerRecords* records = nullptr;
};

// Places the drawn quads of a batch and writes them out: each quad at its
// weights on the face, turned by its step of a full turn about +Z (the
// corners' offsets (-s/2, 0, 0), (s/2, 0, 0), (s/2, 0, s), (-s/2, 0, s)
// turned), its top raised by its height scale.
template <std::size_t Lanes>
[[gnu::always_inline]] inline void PlaceQuads(std::size_t batch, const std::array<float, 4>& p,
                                              const std::array<Vector, 3>& face, float size, QuadBatch& quads,
                                              const QuadOutput& output)
{
    using Floats = typename LaneVectors<Lanes>::Floats;
    using Ints = typename LaneVectors<Lanes>::Ints;
    float* const positions = output.positions;
    const TurnTable& turns = Turns();
    const auto& [p0, p1, p2] = face;
    const float half = size / 2;
    for (std::size_t quad = 0; quad < batch; quad += Lanes) {
        const Floats drawnA = DrawFraction<Floats>(Load<Ints>(&quads.draws[kWeightA][quad]));
        const Floats drawnB = DrawFraction<Floats>(Load<Ints>(&quads.draws[kWeightB][quad]));
        const Floats drawnC = DrawFraction<Floats>(Load<Ints>(&quads.draws[kWeightC][quad]));
        // Weights summing to nothing stay as drawn: x / 1 is x (and a sum
        // that is not 0 is left as it is by adding 0).
        const Floats sum = drawnA + drawnB + drawnC;
        const Floats divisor = sum + Convert<Floats>(-(sum == 0.0f));
        const Floats a = drawnA / divisor;
        const Floats b = drawnB / divisor;
        const Floats c = drawnC / divisor;
        Store(&quads.a[quad], a);
        Store(&quads.b[quad], b);
        Store(&quads.c[quad], c);
        const Ints quadrant = PickQuadrants(DrawFraction<Floats>(Load<Ints>(&quads.draws[kQuarter][quad])), p);
        Store(&quads.quadrant[quad], quadrant);
        const Floats scale = 1.0f + (DrawFraction<Floats>(Load<Ints>(&quads.draws[kHeight][quad])) - 0.5f) * 0.4f;
        const Ints turnSteps = Convert<Ints>(DrawStep<Floats>(Load<Ints>(&quads.draws[kTurn][quad])));
        std::int32_t steps[Lanes];
        std::memcpy(steps, &turnSteps, sizeof steps);
        float cosines[Lanes];
        float sines[Lanes];
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            const TurnTable::Turn& turn = turns.steps[steps[lane]];
            cosines[lane] = turn.cosine;
            sines[lane] = turn.sine;
        }
        const Floats cosine = Load<Floats>(cosines);
        const Floats sine = Load<Floats>(sines);
        const Floats x = p0.x * a + p1.x * b + p2.x * c;
        const Floats y = p0.y * a + p1.y * b + p2.y * c;
        const Floats z = p0.z * a + p1.z * b + p2.z * c;
        // The offsets turned: x' = x cos - y sin, y' = x sin + y cos, y being
        // 0 for every corner; the left corners' x is -s/2, the right ones'
        // s/2. The bottom corners keep their height (x * 1 is x), the top
        // ones' offsets are scaled.
        const Floats sineOfNothing = 0.0f * sine;
        const Floats cosineOfNothing = 0.0f * cosine;
        const Floats leftX = -half * cosine - sineOfNothing;
        const Floats leftY = -half * sine + cosineOfNothing;
        const Floats rightX = half * cosine - sineOfNothing;
        const Floats rightY = half * sine + cosineOfNothing;
        const Floats bottomZ = z + 0.0f;
        const Floats topZ = z + size * scale;
        // Each corner's x, y and z, a quad a lane, then each quad's twelve
        // values in a row, in three runs of four.
        Floats placed[12] = {x + leftX,          y + leftY,          bottomZ, x + rightX,
                             y + rightY,         bottomZ,            x + rightX * scale,
                             y + rightY * scale, topZ,               x + leftX * scale,
                             y + leftY * scale,  topZ};
        for (std::size_t run = 0; run < 3; ++run)
            Transpose(placed[4 * run], placed[4 * run + 1], placed[4 * run + 2], placed[4 * run + 3]);
        const auto write = [&placed](float* corners) {
            if constexpr (Lanes == 8) {
                WriteQuadPair<0>(placed, 0, corners);
                WriteQuadPair<0>(placed, 2, corners);
                WriteQuadPair<1>(placed, 0, corners);
                WriteQuadPair<1>(placed, 2, corners);
            } else {
                for (std::size_t lane = 0; lane < 4; ++lane)
                    for (std::size_t run = 0; run < 3; ++run)
                        Store(corners + 12 * lane + 4 * run, placed[4 * run + lane]);
            }
        };
        const CornerRecords* const records = output.records;
        std::uint8_t* const attributes = output.attributes;
        const auto copyRecords = [records, attributes, &quads, quad](std::size_t count) {
            if (records != nullptr)
                for (std::size_t lane = 0; lane < count; ++lane) {
                    // Twenty floats: two vectors of eight and one of four.
                    using Eight = LaneVectors<8>::Floats;
                    using Four = LaneVectors<4>::Floats;
                    const std::uint8_t* const from = records[quads.quadrant[quad + lane]][0].data();
                    std::uint8_t* const to = attributes + (quad + lane) * sizeof(CornerRecords);
                    Store(to, Load<Eight>(from));
                    Store(to + sizeof(Eight), Load<Eight>(from + sizeof(Eight)));
                    Store(to + 2 * sizeof(Eight), Load<Four>(from + 2 * sizeof(Eight)));
                }
        };
        if (quad + Lanes <= batch) {
            write(positions + 12 * quad);
            copyRecords(Lanes);
        } else {
            // The batch's last quads, short of a whole vector.
            float rows[Lanes][12];
            write(rows[0]);
            std::memcpy(positions + 12 * quad, rows, (batch - quad) * sizeof rows[0]);
            copyRecords(batch - quad);
        }
    }
}

#if ZEL_WIDE_VECTOR_BUILD
ZEL_WIDE_VECTORS void PlaceQuadsWide(std::size_t batch, const std::array<float, 4>& p,
                                     const std::array<Vector, 3>& face, float size, QuadBatch& quads,
                                     const QuadOutput& output)
{
    PlaceQuads<8>(batch, p, face, size, quads, output);
}
#endif

void PlaceQuadsPlain(std::size_t batch, const std::array<float, 4>& p, const std::array<Vector, 3>& face,
                     float size, QuadBatch& quads, const QuadOutput& output)
{
    PlaceQuads<4>(batch, p, face, size, quads, output);
}

// Draws the next quads of a face, six values each, and places them.
void PlaceQuadBatch(std::size_t batch, const std::array<float, 4>& p, const std::array<Vector, 3>& face,
                    float size, QuadBatch& quads, const QuadOutput& output)
{
    int* columns[kDrawsPerQuad];
    for (std::size_t draw = 0; draw < kDrawsPerQuad; ++draw) {
        columns[draw] = quads.draws[draw];
        // The lanes past the batch's last quad work on draws of 0.
        std::fill_n(columns[draw] + batch, kMaxLanes, 0);
    }
    Zel::FillRandColumns(columns, kDrawsPerQuad, batch);
#if ZEL_WIDE_VECTOR_BUILD
    if (Zel::HasWideVectors())
        return PlaceQuadsWide(batch, p, face, size, quads, output);
#endif
    PlaceQuadsPlain(batch, p, face, size, quads, output);
}

// The face's seed: its corners' sum truncated, as an unsigned 32-bit value.
unsigned int FaceSeed(const std::array<Vector, 3>& corners)
{
    const double sum = static_cast<double>(corners[0].x) + corners[1].y + corners[2].z;
    if (!std::isfinite(sum) || std::fabs(sum) > 9.0e18)
        return 0;
    return static_cast<unsigned int>(static_cast<std::int64_t>(sum));
}

// The texture-coordinate set 1 (or the colour) of a room vertex, when the
// part's data holds it.
struct VertexExtras {
    const std::uint8_t* vertexData = nullptr;
    std::size_t vertexDataSize = 0;
    const std::uint8_t* colours = nullptr;
    std::size_t colourBytes = 0;
};

bool ReadLightmapCoordinate(const MeshNode& node, const VertexExtras& extras, std::int16_t vertex, float out[2])
{
    constexpr int kSecondSetSlot = 4;
    const std::int32_t offset = node.componentOffsets[kSecondSetSlot];
    if (extras.vertexData == nullptr || offset < 0 || vertex < 0 || vertex >= node.vertexCount)
        return false;
    const std::uint64_t at = static_cast<std::uint64_t>(node.vertexDataOffset) +
                             static_cast<std::uint64_t>(vertex) * static_cast<std::uint64_t>(node.vertexStride) +
                             static_cast<std::uint64_t>(offset);
    if (at + 8 > extras.vertexDataSize)
        return false;
    std::memcpy(out, extras.vertexData + at, 8);
    return true;
}

} // namespace

std::size_t GrassPatch::GetBufferSize() const
{
    return m_buffer ? static_cast<std::size_t>(m_totalQuads) * 4 * static_cast<std::size_t>(m_bytesPerVertex) : 0;
}

void GrassPatch::Build()
{
    if (IsBuilt() || m_totalQuads <= 0)
        return;
    m_bytesPerVertex = (m_flags & kLightmapped) != 0 ? 40 : (m_flags & kVertexColoured) != 0 ? 36 : 32;
    BuildQuads();
}

void GrassPatch::FreeBuffers()
{
    if (!IsBuilt())
        return;
    m_buffer.reset();
    m_lightmapGroups.clear();
    m_flags &= static_cast<std::uint8_t>(~(kBufferAllocated | kQuadsBuilt));
}

void GrassPatch::BuildQuads()
{
    const GrassAreaType* type = GLRender::GetGrassAreaType(m_areaType);
    if (type == nullptr)
        return;
    const std::uint64_t vertices = static_cast<std::uint64_t>(m_totalQuads) * 4;
    m_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(vertices * static_cast<std::uint64_t>(m_bytesPerVertex));
    m_flags |= kBufferAllocated;
    const bool lightmapped = (m_flags & kLightmapped) != 0;
    const bool coloured = (m_flags & kVertexColoured) != 0;

    // Lightmapped patches draw by room part: the faces of one part form a
    // group whose quads lie together.
    std::vector<const FaceEntry*> order;
    for (const FaceEntry& entry : m_faces)
        order.push_back(&entry);
    if (lightmapped) {
        std::stable_sort(order.begin(), order.end(),
                         [](const FaceEntry* a, const FaceEntry* b) { return a->part < b->part; });
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i == 0 || order[i]->part != order[i - 1]->part) {
                auto group = std::make_unique<LightmapGroup>();
                Material* material = order[i]->part != nullptr ? order[i]->part->material.get() : nullptr;
                group->lightmap.Set(material != nullptr ? material->GetTexture(Material::kSecondTexture) : nullptr);
                m_lightmapGroups.push_back(std::move(group));
            }
            m_lightmapGroups.back()->quads += order[i]->quads;
        }
    }

    auto* positions = reinterpret_cast<float*>(m_buffer.get());
    std::uint8_t* attributes = m_buffer.get() + kPositionBytesPerQuad * static_cast<std::size_t>(m_totalQuads);
    const std::size_t stride = static_cast<std::size_t>(m_bytesPerVertex) - 12;
    const float s = type->quadSize;
    const auto& p = type->quadrantProbabilities;
    for (const FaceEntry* entry : order) {
        const MeshNode* node = entry->part != nullptr ? entry->part->GetMeshNode() : nullptr;
        const Model* model = node != nullptr ? GetNodeModel(node) : nullptr;
        VertexExtras extras;
        if (lightmapped && model != nullptr) {
            extras.vertexData = static_cast<const std::uint8_t*>(
                RequestPoolLock(model->vertexBuffer, 0, model->vertexDataSize, GLRender::kLockReadOnly));
            extras.vertexDataSize = model->vertexDataSize;
        }
        if (coloured && entry->part != nullptr) {
            extras.colours = static_cast<const std::uint8_t*>(
                RequestPoolLock(entry->part->extraBuffer, 0, 0, GLRender::kLockReadOnly));
            extras.colourBytes = GLRender::GetRequestPool() != nullptr
                                     ? GLRender::GetRequestPool()->GetSize(entry->part->extraBuffer)
                                     : 0;
        }
        float lightmapCorners[3][2] = {};
        std::uint8_t colourCorners[3][4] = {};
        for (int k = 0; k < 3 && node != nullptr; ++k) {
            const std::int16_t vertex = entry->face->vertexIndices[k];
            if (lightmapped)
                ReadLightmapCoordinate(*node, extras, vertex, lightmapCorners[k]);
            if (extras.colours != nullptr && vertex >= 0 &&
                static_cast<std::size_t>(vertex) * 4 + 4 <= extras.colourBytes)
                std::memcpy(colourCorners[k], extras.colours + static_cast<std::size_t>(vertex) * 4, 4);
        }

        // The normal and texture coordinates of the four corners of a quad on
        // each quarter of the texture, copied whole for each quad.
        CornerRecords records[4];
        for (int quadrant = 0; quadrant < 4; ++quadrant)
            records[quadrant] = QuadrantRecords(entry->face->normal, quadrant);
        Zel::srand(FaceSeed(entry->corners));
        QuadBatch quads;
        for (std::int32_t done = 0; done < entry->quads; done += static_cast<std::int32_t>(kQuadsPerBatch)) {
            const std::size_t batch = std::min(kQuadsPerBatch, static_cast<std::size_t>(entry->quads - done));
            const bool plain = stride == kCornerRecordBytes;
            PlaceQuadBatch(batch, p, entry->corners, s, quads, {positions, attributes, plain ? records : nullptr});
            positions += 12 * batch;
            if (plain) {
                attributes += sizeof(CornerRecords) * batch;
                continue;
            }
            for (std::size_t quad = 0; quad < batch; ++quad) {
                const float a = quads.a[quad];
                const float b = quads.b[quad];
                const float c = quads.c[quad];
                const CornerRecords& corners = records[quads.quadrant[quad]];
                float lightmap[2] = {};
                std::uint8_t colour[4] = {};
                if (lightmapped) {
                    for (int axis = 0; axis < 2; ++axis)
                        lightmap[axis] =
                            a * lightmapCorners[0][axis] + b * lightmapCorners[1][axis] + c * lightmapCorners[2][axis];
                } else if (coloured) {
                    for (int channel = 0; channel < 4; ++channel)
                        colour[channel] = static_cast<std::uint8_t>(std::clamp(a * colourCorners[0][channel] +
                                                                                   b * colourCorners[1][channel] +
                                                                                   c * colourCorners[2][channel],
                                                                               0.0f, 255.0f));
                }
                for (int corner = 0; corner < 4; ++corner) {
                    std::memcpy(attributes, corners[static_cast<std::size_t>(corner)].data(), kCornerRecordBytes);
                    if (lightmapped)
                        std::memcpy(attributes + kCornerRecordBytes, lightmap, 8);
                    else if (coloured)
                        std::memcpy(attributes + kCornerRecordBytes, colour, 4);
                    attributes += stride;
                }
            }
        }
        if (extras.vertexData != nullptr)
            RequestPoolUnlock(model->vertexBuffer);
        if (extras.colours != nullptr)
            RequestPoolUnlock(entry->part->extraBuffer);
    }
    m_flags |= kQuadsBuilt;
}

void DrawGrassArrays(const std::uint8_t* positions, const std::uint8_t* attributes, std::int32_t stride,
                     std::int32_t firstVertex, std::int32_t quads)
{
    if (!GLRender::IsGrassSupported() || quads <= 0)
        return;
    const bool buffers = GLRender::HasVertexBuffers();
    if (buffers)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexPointer(3, GL_FLOAT, 12, positions);
    glNormalPointer(GL_FLOAT, stride, attributes);
    glTexCoordPointer(2, GL_FLOAT, stride, attributes + 12);
    GLRender::SelectClientTextureUnit(1);
    glTexCoordPointer(2, GL_FLOAT, stride, attributes + 20);
    GLRender::SelectClientTextureUnit(0);
    glDrawArrays(GL_QUADS, firstVertex, 4 * quads);
    if (buffers)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GrassPatch::Draw(int grassType, const Vector& /*cameraPosition*/, WindField& wind)
{
    if (!(GLRender::HasShaderPath() || GLRender::HasMultitexture()) || !IsBuilt() || m_totalQuads <= 0 ||
        grassType != m_areaType)
        return;
    const GrassAreaType* type = GLRender::GetGrassAreaType(m_areaType);
    const float d = m_distance;
    if (type == nullptr || !(d < kFarSquared))
        return;
    const float fade = d < kNearSquared ? 1.0f : 1.0f - (d - kNearSquared) / (kFarSquared - kNearSquared);
    if (fade <= 0.0f)
        return;
    const float ambient[4] = {type->ambient.x, type->ambient.y, type->ambient.z, 1.0f};
    const float diffuse[4] = {type->diffuse.x, type->diffuse.y, type->diffuse.z, fade};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // The shader set's programs (the lightmapped grass always draws through
    // one) light with the light-material registers, not the fixed-function
    // material: the same colours and fade go there too, and the next mesh
    // sends its own again.
    if (GLRender::HasVertexPrograms()) {
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, MeshRegisters::kEmissive, 0.0f, 0.0f, 0.0f, 1.0f);
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, MeshRegisters::kDiffuse, diffuse[0], diffuse[1], diffuse[2],
                                   fade);
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, MeshRegisters::kAmbient, ambient[0], ambient[1], ambient[2],
                                   1.0f);
        GetLightMaterialCache().dirty = 1;
    }
    // Near grass sways while the scene's motion runs (drawn outside a
    // scene, by the field it is given).
    const Scene* scene = CurrentScene();
    if (d < kNearSquared && (scene == nullptr || scene->IsMotionEnabled() != 0))
        ApplyWind(wind);
    if (CVorTexture* texture = m_texture.Get())
        texture->Bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const std::uint8_t* positions = m_buffer.get();
    const std::uint8_t* attributes = positions + kPositionBytesPerQuad * static_cast<std::size_t>(m_totalQuads);
    const std::int32_t stride = m_bytesPerVertex - 12;
    if ((m_flags & kLightmapped) != 0) {
        GLRender::SelectClientTextureUnit(1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        GLRender::SelectClientTextureUnit(0);
        glEnable(GL_ALPHA_TEST);
        std::int32_t first = 0;
        for (const auto& group : m_lightmapGroups) {
            GLRender::ShadingStageCallback(26, m_texture.Get(), group->lightmap.Get(), nullptr, nullptr);
            DrawGrassArrays(positions, attributes, stride, first * 4, group->quads);
            first += group->quads;
        }
        glDisable(GL_ALPHA_TEST);
        GLRender::ShadingStageCallback(0, nullptr, nullptr, nullptr, nullptr);
        GLRender::SelectClientTextureUnit(1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        GLRender::SelectClientTextureUnit(0);
    } else {
        DrawGrassArrays(positions, attributes, stride, 0, m_totalQuads);
    }
    // The grass quads count among the frame's drawn primitives.
    GetRenderStatistics().triangles += static_cast<std::uint32_t>(m_totalQuads);
}

void GrassPatch::ApplyWind(WindField& wind)
{
    const float gust = wind.GetWind().Magnitude();
    const float calm = gust > kCalmWind ? kCalmWind / gust : 1.0f;
    const float seconds = std::min(GetLastFrameSeconds(), kMaxWindSeconds);
    const float s = GLRender::GetGrassAreaType(m_areaType)->quadSize;
    auto* positions = reinterpret_cast<Vector*>(m_buffer.get());
    for (std::int32_t quad = 0; quad < m_totalQuads; ++quad) {
        Vector* corners = positions + 4 * quad;
        Vector& bottomLeft = corners[0];
        Vector& bottomRight = corners[1];
        Vector& topRight = corners[2];
        Vector& topLeft = corners[3];
        const Vector middle{(bottomLeft.x + bottomRight.x) * 0.5f, (bottomLeft.y + bottomRight.y) * 0.5f, bottomLeft.z};
        const Vector w = wind.GetGroundWindAt(middle, 1.0f) * calm;
        const Vector o = wind.GetGustAt(middle);
        const float dx = o.x + (bottomLeft.x - topLeft.x + w.x);
        const float dy = o.y + (bottomLeft.y - topLeft.y + w.y);
        if (dx == 0.0f && dy == 0.0f && o.z + w.z == 0.0f)
            continue;
        topLeft.x += s * seconds * dx;
        topLeft.y += s * seconds * dy;
        topRight.x = bottomRight.x + (topLeft.x - bottomLeft.x);
        topRight.y = bottomRight.y + (topLeft.y - bottomLeft.y);
    }
}
