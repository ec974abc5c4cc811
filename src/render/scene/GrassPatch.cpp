#include "render/scene/GrassPatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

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
    // Probabilities that sum to nothing (or to no number) choose evenly.
    if (!(sum > 0.0f) || !std::isfinite(sum))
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
constexpr std::size_t kDrawsPerQuad = 6;
constexpr std::size_t kQuadsPerBatch = 256;

// A draw's value r() is one of 10,000 steps in [0, 1), and a quad's turn
// that step of a full turn: the steps' values, cosines and sines are
// computed once.
struct StepTable {
    float fraction[kRandomSteps];
    float cosine[kRandomSteps];
    float sine[kRandomSteps];
    StepTable()
    {
        for (unsigned int step = 0; step < kRandomSteps; ++step) {
            fraction[step] = static_cast<float>(step) / static_cast<float>(kRandomSteps);
            const float angle = fraction[step] * kFullTurn;
            cosine[step] = std::cos(angle);
            sine[step] = std::sin(angle);
        }
    }
};

const StepTable& Steps()
{
    static const StepTable table;
    return table;
}

// The quarter of the texture a draw t picks: the first of the running
// probabilities it falls below (t less each one before), 0 past them all,
// counted as the number of them it does not fall below before the first it
// does (4, past them all, wraps to 0). Worked out without branches: the
// draws are random, so branches on them would be mispredicted half the time.
int PickQuadrant(float t, float p0, float p1, float p2, float p3)
{
    const int above0 = !(t < p0);
    const int above1 = above0 & !((t -= p0) < p1);
    const int above2 = above1 & !((t -= p1) < p2);
    const int above3 = above2 & !((t -= p2) < p3);
    return (above0 + above1 + above2 + above3) & 3;
}

// A batch of quads drawn for one face, one array per value so that the
// arithmetic on them runs side by side: the weights a, b, c of each place on
// the face, its quarter of the texture, and its corners' coordinates
// (bottom-left, bottom-right, top-right, top-left; x, y, z each).
struct QuadBatch {
    float a[kQuadsPerBatch];
    float b[kQuadsPerBatch];
    float c[kQuadsPerBatch];
    int quadrant[kQuadsPerBatch];
    float placed[12][kQuadsPerBatch];
};

// The quads of the draws (six a quad): each placed at its weights on the
// face, turned by its step of a full turn about +Z, its top raised by its
// height scale.
void PlaceQuadBatch(const int* draws, std::size_t batch, const StepTable& steps, const std::array<float, 4>& p,
                    const std::array<Vector, 3>& face, const Vector (&offsets)[4], QuadBatch& quads)
{
    // Every draw (0 ... 32767) to its step, all in one run.
    unsigned int step[kDrawsPerQuad * kQuadsPerBatch];
    for (std::size_t i = 0; i < batch * kDrawsPerQuad; ++i)
        step[i] = static_cast<unsigned int>(draws[i]) % kRandomSteps;
    float cosine[kQuadsPerBatch];
    float sine[kQuadsPerBatch];
    float quarter[kQuadsPerBatch];
    float height[kQuadsPerBatch];
    for (std::size_t quad = 0; quad < batch; ++quad) {
        const unsigned int* draw = step + quad * kDrawsPerQuad;
        quads.a[quad] = steps.fraction[draw[0]];
        quads.b[quad] = steps.fraction[draw[1]];
        quads.c[quad] = steps.fraction[draw[2]];
        cosine[quad] = steps.cosine[draw[3]];
        sine[quad] = steps.sine[draw[3]];
        quarter[quad] = steps.fraction[draw[4]];
        height[quad] = steps.fraction[draw[5]];
    }
    // Plain copies of the corners and offsets: the compiler cannot tell that
    // the batch's arrays do not overlap them.
    const Vector p0 = face[0];
    const Vector p1 = face[1];
    const Vector p2 = face[2];
    const Vector corners[4] = {offsets[0], offsets[1], offsets[2], offsets[3]};
    const auto [q0, q1, q2, q3] = p;
    for (std::size_t quad = 0; quad < batch; ++quad) {
        // Weights summing to nothing stay as drawn: x / 1 is x (and a sum
        // that is not 0 is left as it is by adding 0).
        const float sum = quads.a[quad] + quads.b[quad] + quads.c[quad];
        const float divisor = sum + static_cast<float>(sum == 0.0f);
        const float a = quads.a[quad] / divisor;
        const float b = quads.b[quad] / divisor;
        const float c = quads.c[quad] / divisor;
        quads.a[quad] = a;
        quads.b[quad] = b;
        quads.c[quad] = c;
        const Vector base = p0 * a + p1 * b + p2 * c;
        quads.quadrant[quad] = PickQuadrant(quarter[quad], q0, q1, q2, q3);
        const float scale = 1.0f + (height[quad] - 0.5f) * 0.4f;
        // The bottom corners keep their height: x * 1 is x.
        const float lifts[4] = {1.0f, 1.0f, scale, scale};
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const Vector& offset = corners[corner];
            const Vector turned{offset.x * cosine[quad] - offset.y * sine[quad],
                                offset.x * sine[quad] + offset.y * cosine[quad], offset.z};
            const Vector placed = base + turned * lifts[corner];
            quads.placed[3 * corner][quad] = placed.x;
            quads.placed[3 * corner + 1][quad] = placed.y;
            quads.placed[3 * corner + 2][quad] = placed.z;
        }
    }
}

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
    const Vector offsets[4] = {{-s / 2, 0, 0}, {s / 2, 0, 0}, {s / 2, 0, s}, {-s / 2, 0, s}};
    const StepTable& steps = Steps();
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
        int draws[kDrawsPerQuad * kQuadsPerBatch];
        QuadBatch quads;
        for (std::int32_t done = 0; done < entry->quads; done += static_cast<std::int32_t>(kQuadsPerBatch)) {
            const std::size_t batch = std::min(kQuadsPerBatch, static_cast<std::size_t>(entry->quads - done));
            Zel::FillRand(draws, batch * kDrawsPerQuad);
            PlaceQuadBatch(draws, batch, steps, p, entry->corners, offsets, quads);
            for (std::size_t quad = 0; quad < batch; ++quad) {
                for (const auto& coordinate : quads.placed)
                    *positions++ = coordinate[quad];
                const float a = quads.a[quad];
                const float b = quads.b[quad];
                const float c = quads.c[quad];
                const int quadrant = quads.quadrant[quad];
                const CornerRecords& corners = records[quadrant];
                if (stride == kCornerRecordBytes) {
                    std::memcpy(attributes, corners.data(), sizeof corners);
                    attributes += sizeof corners;
                    continue;
                }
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
    const float seconds = std::min(GetFrameTimeStep(), kMaxWindSeconds);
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
