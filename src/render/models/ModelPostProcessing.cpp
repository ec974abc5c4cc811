/*
 * Turns a node just read from a text model into what the renderer draws, and later evens out
 * normals where meshes meet. PostProcessNode picks the work by node type. For a drawn mesh that
 * means checking the face indices, smoothing normals, merging face corners into distinct vertices,
 * computing face planes and neighbours, uploading indices and writing a block into the vertex
 * buffer the model's meshes share. MeshBuildData carries the lists between these steps, and the
 * texture index lists are state shared by every mesh, so they have to be cleared before the next
 * one is built. Faults come back as text, with an empty string for success. WeldSeamNormals works
 * on finished vertex blocks and so has to run after the nodes are built.
 */
#include "render/models/ModelPostProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "exobase/Quaternion.h"
#include "render/device/Material.h"
#include "render/device/RequestPool.h"
#include "render/models/BinaryModel.h"
#include "render/models/MeshBuildData.h"
#include "render/models/Model.h"
#include "render/models/ModelListStorage.h"
#include "render/models/TextModelReader.h"
#include "render/models/TriangleStripBuilder.h"
#include "render/textures/Texture.h"

// While this is false, each built mesh gets a single triangle list. Setting it true makes
// BuildMeshIndices produce strips plus an extra list of loose triangles. It is read at build time,
// so a change does not affect meshes already built.
bool UseTriangleStrips = false;

namespace {

constexpr int kStaticBufferUsage = 2;
// Slots of the component offsets.
constexpr int kPositionSlot = 0;
constexpr int kNormalSlot = 1;
// Texture set n uses slot 3 + n, so the four sets fill slots 3 to 6 and the tangent frame takes
// slot 7 after them.
constexpr int kTexCoordSlot = 3;
constexpr int kTangentSlot = 7;
// Indexed by texture set: the vertex flag that tells the set is present.
constexpr std::uint32_t kTexCoordFlags[4] = {0x02, 0x04, 0x08, 0x10};
// Nine floats of four bytes, the 3 by 3 matrix that ComputeTangentFrames writes for each vertex.
constexpr std::int32_t kTangentFrameBytes = 36;
// The position of the extra vertex after a mesh's last.
constexpr float kBeyondLastVertex = 10000000.0f;
// An animated mesh holds at most this many samples of each kind in all.
constexpr std::uint64_t kMaxAnimationSamples = 4194304;

// The numbers in these two texts are written out by hand, so they must be changed together with
// kMaxMeshVertices and kMaxAnimationSamples.
const char* const kTooManyVertices = "it has more than 32767 distinct vertices";
const char* const kTooManySamples = "its vertices would take more than 4194304 samples";

// Hashes floats by their bits (both zeros alike), so that values the merges
// compare as exactly equal meet in one bucket.
std::size_t HashFloats(std::initializer_list<float> values, std::size_t h = 0)
{
    for (float f : values) {
        std::uint32_t bits = 0;
        // Negative zero equals zero but has different bits, so it is replaced before the bits are
        // taken; otherwise two equal records could land in different buckets and not merge.
        f = f == 0.0f ? 0.0f : f;
        std::memcpy(&bits, &f, sizeof bits);
        // The multiplication binds first, then the bits are mixed in, so the order of the floats
        // matters: (1, 2, 3) and (3, 2, 1) take different paths. Passing an earlier result as h
        // chains several calls into one hash.
        h = h * 1000003u ^ bits;
    }
    return h;
}

struct PositionHash {
    std::size_t operator()(const Vector& v) const { return HashFloats({v.x, v.y, v.z}); }
};

// Hashes the fields that every kind of record compares, plus the constraint, which only dangly
// records set. The source indices of animated records are left out: records that differ only there
// share a bucket and are told apart by operator==. A field added here must also be compared there,
// or equal records could hash differently.
struct VertexRecordHash {
    std::size_t operator()(const VertexRecord& r) const
    {
        std::size_t h = HashFloats({r.constraint}, r.kind);
        for (const Vector* v : {&r.position, &r.normal, &r.color, &r.texCoords[0], &r.texCoords[1], &r.texCoords[2],
                                &r.texCoords[3]})
            h = HashFloats({v->x, v->y, v->z}, h);
        return h;
    }
};

Model* ModelOfNode(const ModelNode* node)
{
    return GetNodeModel(node);
}

// The faces each position index is a corner of, in face order.
std::vector<std::vector<std::uint32_t>> FacesByPosition(const MeshBuildData& data)
{
    // The indices are used without a check here, so CheckBuildData has to have passed before this
    // is called.
    std::vector<std::vector<std::uint32_t>> byPosition(data.positions.size());
    for (std::uint32_t f = 0; f < data.faces.size(); ++f)
        for (const std::int32_t p : data.faces[f].positions) {
            auto& list = byPosition[static_cast<std::size_t>(p)];
            // Faces are visited in rising order, so looking at the last entry is enough to keep a
            // face that names the same position twice from being listed twice.
            if (list.empty() || list.back() != f)
                list.push_back(f);
        }
    return byPosition;
}

// Every index a face gives must name an entry of its list.
std::string CheckBuildData(const MeshNode* mesh, const MeshBuildData& data)
{
    // The sign is tested before the cast, as a negative index would otherwise become a huge
    // unsigned number.
    const auto inRange = [](std::int32_t index, std::size_t size) {
        return index >= 0 && static_cast<std::size_t>(index) < size;
    };
    // An empty list is allowed and means that the set borrows set 0's indices. A list that is
    // present must match the faces one to one, since ApplyTextureIndexLists pairs them by number.
    for (int set = 1; set <= 3; ++set) {
        const std::vector<Vector>& list = TextureIndexList(set);
        if (!list.empty() && list.size() != data.faces.size())
            return "its \"texindices" + std::to_string(set) + "\" list does not hold one entry a face";
    }
    // Foresees the case in which ApplyTextureIndexLists fills set 1's list from set 0's indices,
    // so that the check covers the indices the build will use.
    const bool lightMapCopy = mesh->lightMapped != 0 && TextureIndexList(1).empty();
    for (const BuildFace& face : data.faces) {
        for (int corner = 0; corner < 3; ++corner) {
            if (!inRange(face.positions[corner], data.positions.size()))
                return "a face names a vertex it does not have";
            // Colours have no index of their own and are looked up by position index, so a colour
            // list shorter than the positions is a fault as soon as a face reaches past its end.
            if (!data.colors.empty() && !inRange(face.positions[corner], data.colors.size()))
                return "a face names a colour it does not have";
        }
        for (int set = 0; set < 4; ++set) {
            if (data.texCoords[set].empty())
                continue;
            // A set with its own list is checked in the loop over the lists further down. The
            // others are tested here with set 0's indices against their own size, because that is
            // what their corners will use: a set 2 with 10 entries fails if set 0's index is 12.
            const bool fromList = set > 0 && !TextureIndexList(set).empty();
            // Set 1 of a light-mapped mesh without its list takes set 0's.
            const bool fromSetZero = set == 1 && lightMapCopy;
            for (int corner = 0; corner < 3; ++corner) {
                const std::int32_t index = fromList || fromSetZero || set == 0 ? face.texture[(fromSetZero ? 0 : set) * 3 + corner]
                                                                               : face.texture[corner];
                if (!fromList && !inRange(index, data.texCoords[set].size()))
                    return "a face names a texture coordinate it does not have";
            }
        }
    }
    // The test is written as a negated range so that a value that is not a number fails too. It
    // comes before the casts to integers in ApplyTextureIndexLists. A list given for a set without
    // coordinates also fails, as no index is below 0 entries.
    for (int set = 1; set <= 3; ++set)
        for (const Vector& entry : TextureIndexList(set))
            for (const float index : {entry.x, entry.y, entry.z})
                if (!(index >= 0.0f && index < static_cast<float>(data.texCoords[set].size())))
                    return "a \"texindices" + std::to_string(set) + "\" entry names a texture coordinate it does not have";
    return {};
}

// Step 1 of the smoothing: the texture indices of sets 1 to 3.
void ApplyTextureIndexLists(const MeshNode* mesh, MeshBuildData& data)
{
    // A light-mapped mesh without a list for set 1 gets one made from set 0's indices. It is
    // stored in the shared list, so it stays there until ClearTextureIndexLists runs.
    std::vector<Vector>& setOne = TextureIndexList(1);
    if (setOne.empty() && mesh->lightMapped != 0)
        for (const BuildFace& face : data.faces)
            setOne.push_back({static_cast<float>(face.texture[0]), static_cast<float>(face.texture[1]),
                              static_cast<float>(face.texture[2])});
    for (int set = 1; set <= 3; ++set) {
        const std::vector<Vector>& list = TextureIndexList(set);
        for (std::size_t f = 0; f < data.faces.size(); ++f) {
            // A face keeps twelve texture indices, three for each set: set 2 is at 6 to 8. Set 0's
            // three are read from the text and are not written here.
            std::int32_t* indices = data.faces[f].texture + set * 3;
            if (f < list.size()) {
                indices[0] = static_cast<std::int32_t>(list[f].x);
                indices[1] = static_cast<std::int32_t>(list[f].y);
                indices[2] = static_cast<std::int32_t>(list[f].z);
            } else {
                // Without a list a set's corners use set 0's indices.
                std::copy(data.faces[f].texture, data.faces[f].texture + 3, indices);
            }
        }
    }
}

// The lists belong to no mesh. Left filled, they would be taken as the next mesh's own, and would
// either fail its face count check or give it wrong coordinates.
void ClearTextureIndexLists()
{
    for (int set = 1; set <= 3; ++set)
        TextureIndexList(set).clear();
}

// Twice the face's area times its normal, left at that length on purpose of the sum it goes into:
// when faces are added up at a corner, larger ones weigh more. The edges p1 - p0 and p2 - p1 give
// the same product as two edges from p0.
Vector FaceCross(const MeshBuildData& data, const BuildFace& face)
{
    const Vector& p0 = data.positions[static_cast<std::size_t>(face.positions[0])];
    const Vector& p1 = data.positions[static_cast<std::size_t>(face.positions[1])];
    const Vector& p2 = data.positions[static_cast<std::size_t>(face.positions[2])];
    return CrossProduct(p1 - p0, p2 - p1);
}

// Gives each face corner an index into data.normals and sets the mesh's bounds, average point and
// radius. The texture indices are settled first because the vertex merge reads them from the faces
// later. Requires checked indices, as nothing here tests a range.
void ComputeSmoothNormalsAndBounds(MeshNode* mesh)
{
    MeshBuildData& data = *mesh->buildData;
    ApplyTextureIndexLists(mesh, data);
    const auto byPosition = FacesByPosition(data);
    std::vector<Vector> crosses(data.faces.size());
    for (std::size_t f = 0; f < data.faces.size(); ++f)
        crosses[f] = FaceCross(data, data.faces[f]);
    for (std::uint32_t i = 0; i < data.faces.size(); ++i) {
        BuildFace& face = data.faces[i];
        for (int j = 0; j < 3; ++j) {
            face.normals[j] = -1;
            Vector sum;
            // The faces come in rising order, so those before face i already have their normals
            // when they are reached here.
            for (const std::uint32_t k : byPosition[static_cast<std::size_t>(face.positions[j])]) {
                const BuildFace& other = data.faces[k];
                // Finds which corner of the other face lies on this position. The search must end,
                // since byPosition lists only faces that have it.
                int b = 2;
                while (other.positions[b] != face.positions[j])
                    --b;
                // A face counts towards its own corner whatever its groups, so a face in group 0
                // keeps a flat normal. Other faces count only when they share a group bit: groups
                // 1 and 3 blend, 1 and 2 do not.
                if (k != i && (other.smoothingGroups & face.smoothingGroups) == 0)
                    continue;
                sum += crosses[k];
                // An earlier face with exactly the same groups has already summed the same set of
                // faces at this position, so its normal is reused. That keeps one entry for the
                // whole smooth patch and drops the partial sum gathered so far.
                if (k < i && other.smoothingGroups == face.smoothingGroups) {
                    face.normals[j] = other.normals[b];
                    break;
                }
            }
            // Faces without area can add up to zero, and such a normal stays zero instead of being
            // divided by its length.
            if (sum.Magnitude() != 0.0f)
                sum.Normalize();
            if (face.normals[j] == -1) {
                data.normals.push_back(sum);
                face.normals[j] = static_cast<std::int32_t>(data.normals.size() - 1);
            }
        }
    }
    // Bounds and average run over every build position, including those no face uses. The bounds
    // and radius only widen the values the node already holds.
    Vector total;
    for (const Vector& p : data.positions) {
        mesh->boundsMin = MinVector(mesh->boundsMin, p);
        mesh->boundsMax = MaxVector(mesh->boundsMax, p);
        total += p;
    }
    // With no positions the average is the zero vector, which avoids dividing by zero.
    mesh->averagePoint = data.positions.empty() ? total : total * (1.0f / static_cast<float>(data.positions.size()));
    for (const Vector& p : data.positions)
        mesh->radius = std::max(mesh->radius, (p - mesh->averagePoint).Magnitude());
}

// Gathers everything that makes a corner distinct. Two faces meeting at one position yield one
// vertex only if normal, colour and all texture coordinates agree, so a texture seam or a hard
// edge splits it.
VertexRecord CornerRecord(const MeshBuildData& data, const BuildFace& face, int corner)
{
    VertexRecord record;
    const auto position = static_cast<std::size_t>(face.positions[corner]);
    record.position = data.positions[position];
    for (int set = 0; set < 4; ++set) {
        if (data.texCoords[set].empty())
            continue;
        record.texCoords[set] = data.texCoords[set][static_cast<std::size_t>(face.texture[set * 3 + corner])];
        // One bit for each set the mesh has: sets 0 and 1 give 3. It depends on the mesh's lists
        // and not on the corner, so all records of a mesh carry the same bits.
        record.textureSets |= static_cast<std::uint8_t>(1u << set);
    }
    record.normal = data.normals[static_cast<std::size_t>(face.normals[corner])];
    if (!data.colors.empty())
        record.color = data.colors[position];
    return record;
}

// Merges the corners into distinct vertices, the first found keeping its
// index; false past the 16-bit vertex count.
bool MergeVertices(MeshNode* mesh, const std::function<void(VertexRecord&, const BuildFace&, int)>& adjust)
{
    MeshBuildData& data = *mesh->buildData;
    std::unordered_map<VertexRecord, std::uint32_t, VertexRecordHash> found;
    for (std::uint32_t f = 0; f < data.faces.size(); ++f)
        for (int corner = 0; corner < 3; ++corner) {
            VertexRecord record = CornerRecord(data, data.faces[f], corner);
            // The kind's own fields have to be set before the lookup, because they take part in
            // the comparison.
            adjust(record, data.faces[f], corner);
            // The index offered is the one the record would get if it is new; for a record already
            // found the map keeps the earlier index. Four corners of a quad split into two
            // triangles thus give 0, 1, 2 and then, for 0, 2, 3, only one new vertex.
            const auto [at, added] = found.try_emplace(record, static_cast<std::uint32_t>(data.vertices.size()));
            if (added) {
                // Tested before the push, so the list never exceeds the limit and each index fits
                // the signed 16-bit corner. On failure the faces are left partly filled, and the
                // callers give up on the mesh.
                if (data.vertices.size() >= kMaxMeshVertices)
                    return false;
                data.vertices.push_back(record);
            }
            mesh->faces[f].vertexIndices[corner] = static_cast<std::int16_t>(at->second);
        }
    return true;
}

// Removes faces whose corners collapsed onto fewer than three vertices, with
// their build faces, from the last to the first.
void RemoveCollapsedFaces(MeshNode* mesh)
{
    MeshBuildData& data = *mesh->buildData;
    // Going backwards means that closing a gap moves only faces already looked at.
    for (std::uint32_t f = mesh->faces.count; f-- > 0;) {
        const std::int16_t* v = mesh->faces[f].vertexIndices;
        if (v[0] != v[1] && v[1] != v[2] && v[0] != v[2])
            continue;
        std::copy(mesh->faces.data + f + 1, mesh->faces.end(), mesh->faces.data + f);
        --mesh->faces.count;
        // The build face goes with the mesh face, so that number f names the same face in both
        // lists. The planes, the neighbours and the tangent frames rely on this.
        data.faces.erase(data.faces.begin() + f);
    }
}

bool BuildUniqueVertices(MeshNode* mesh)
{
    if (!MergeVertices(mesh, [](VertexRecord&, const BuildFace&, int) {}))
        return false;
    // An aabb mesh keeps its collapsed faces, so its faces keep the numbers they were read with.
    if (mesh->type != kNodeAabb)
        RemoveCollapsedFaces(mesh);
    return true;
}

bool BuildDanglyVertices(DanglyNode* dangly)
{
    const MeshBuildData& data = *dangly->buildData;
    // As read, the constraints are listed by source position. The merge needs them in that order,
    // and only afterwards is the node's list replaced by one weight for each built vertex.
    const std::vector<float> constraints(dangly->constraints.begin(), dangly->constraints.end());
    if (!MergeVertices(dangly, [&](VertexRecord& record, const BuildFace& face, int corner) {
            record.kind = VertexRecord::kDangly;
            // One fixed colour for all corners, so differing source colours do not split a dangly
            // vertex; its constraint does that instead.
            record.color = {1.0f, 1.0f, 1.0f};
            const auto position = static_cast<std::size_t>(face.positions[corner]);
            // A position past the end of the list gets weight 0 instead of a fault.
            record.constraint = position < constraints.size() ? constraints[position] : 0.0f;
        }))
        return false;
    std::vector<float> weights;
    for (const VertexRecord& record : data.vertices)
        weights.push_back(record.constraint);
    AssignList(dangly->constraints, weights);
    return true;
}

// Samples per source entry: the list's length over the entries', or a fault
// when the list does not split evenly among them.
std::string CountSamplesPerEntry(std::size_t samples, std::size_t entries, const char* list, std::uint32_t& perEntry)
{
    perEntry = 0;
    if (samples == 0)
        return {};
    // For example, 12 samples for 4 entries make 3 each, while 13 are a fault. Samples without any
    // entry are a fault too, which also keeps the remainder from dividing by zero.
    if (entries == 0 || samples % entries != 0)
        return std::string("its \"") + list + "\" list does not hold the same number of samples for every vertex";
    perEntry = static_cast<std::uint32_t>(samples / entries);
    return {};
}

// The sample counts from the text's lists, and the period, which counts as 0
// when it is negative or not finite.
std::string TakeSampleCounts(AnimMeshNode* mesh)
{
    const MeshBuildData& data = *mesh->buildData;
    mesh->samplePeriod = std::isfinite(data.samplePeriod) && data.samplePeriod > 0.0f ? data.samplePeriod : 0.0f;
    std::string fault = CountSamplesPerEntry(data.animatedVertices.size(), data.positions.size(), "animverts",
                                             mesh->positionSampleCount);
    if (fault.empty())
        fault = CountSamplesPerEntry(data.animatedTexCoords.size(), data.texCoords[0].size(), "animtverts",
                                     mesh->texCoordSampleCount);
    // Each corner may become a vertex of its own with its own samples.
    const std::uint64_t vertices = std::min<std::uint64_t>(data.faces.size() * 3, kMaxMeshVertices);
    const std::uint32_t perVertex = std::max(mesh->positionSampleCount, mesh->texCoordSampleCount);
    if (fault.empty() && vertices * perVertex > kMaxAnimationSamples)
        fault = kTooManySamples;
    return fault;
}

// Each built vertex takes the samples of its source entry, `components`
// floats of each sample.
void MapSamples(const std::vector<Vector>& source, std::uint32_t perEntry, int components,
                std::int32_t VertexRecord::*entry, const std::vector<VertexRecord>& vertices, ModelList<float>& out)
{
    std::vector<float> samples;
    samples.reserve(vertices.size() * perEntry * static_cast<std::size_t>(components));
    for (const VertexRecord& vertex : vertices) {
        // Samples of one entry lie side by side: with 3 for each, entry 5 owns samples 15 to 17.
        // An untextured vertex has entry -1, but its count is then 0, so the loop does not run and
        // nothing is read.
        const std::size_t first = static_cast<std::size_t>(vertex.*entry) * perEntry;
        for (std::size_t k = first; k < first + perEntry; ++k) {
            const float values[3] = {source[k].x, source[k].y, source[k].z};
            // Positions take all three floats, texture coordinates only x and y.
            samples.insert(samples.end(), values, values + components);
        }
    }
    AssignList(out, samples);
}

// Corners merge as plain ones do, but only those of one source position and
// texture coordinate, whose samples the merged vertex takes.
bool BuildAnimatedVertices(AnimMeshNode* mesh)
{
    const MeshBuildData& data = *mesh->buildData;
    const bool textured = !data.texCoords[0].empty();
    if (!MergeVertices(mesh, [textured](VertexRecord& record, const BuildFace& face, int corner) {
            record.kind = VertexRecord::kAnimated;
            // The source indices become part of the record's identity. Two positions with equal
            // coordinates at rest may move apart in later samples, so merging them would lose one
            // of the two motions.
            record.sourcePosition = face.positions[corner];
            record.sourceTexCoord = textured ? face.texture[corner] : -1;
        }))
        return false;
    RemoveCollapsedFaces(mesh);
    // Runs after the merge because it writes samples in the order of the built vertices. The
    // counts were set by TakeSampleCounts before the build began.
    MapSamples(data.animatedVertices, mesh->positionSampleCount, 3, &VertexRecord::sourcePosition, data.vertices,
               mesh->positionSamples);
    MapSamples(data.animatedTexCoords, mesh->texCoordSampleCount, 2, &VertexRecord::sourceTexCoord, data.vertices,
               mesh->texCoordSamples);
    return true;
}

// Planes from the build positions; neighbours are the lowest other face
// sharing both positions of an edge, in either direction.
void ComputeFacePlanesAndAdjacency(MeshNode* mesh)
{
    const MeshBuildData& data = *mesh->buildData;
    // Built from the faces that are left, so the numbers found here match mesh->faces after
    // collapsed faces were removed.
    const auto byPosition = FacesByPosition(data);
    for (std::uint32_t i = 0; i < mesh->faces.count; ++i) {
        const BuildFace& face = data.faces[i];
        MeshFace& out = mesh->faces[i];
        const Vector& p0 = data.positions[static_cast<std::size_t>(face.positions[0])];
        out.normal = TriangleNormal(p0, data.positions[static_cast<std::size_t>(face.positions[1])],
                                    data.positions[static_cast<std::size_t>(face.positions[2])]);
        // A point p lies on the plane when the dot product of normal and p, plus the distance, is
        // 0: a face looking up at height 5 has normal (0, 0, 1) and distance -5.
        out.distance = -DotProduct(out.normal, p0);
        for (int e = 0; e < 3; ++e) {
            // Edge e runs from corner e to the next one, so edge 2 joins corners 2 and 0. Source
            // positions are compared, not built vertices, so faces stay neighbours across a
            // texture seam or a hard edge.
            const std::int32_t a = face.positions[e];
            const std::int32_t b = face.positions[(e + 1) % 3];
            // Stays -1 for an open edge, one that no other face shares.
            out.adjacentFaces[e] = -1;
            for (const std::uint32_t k : byPosition[static_cast<std::size_t>(a)]) {
                if (k == i)
                    continue;
                const std::int32_t* q = data.faces[k].positions;
                // Face k is known to have position a because it comes from a's list, so only b has
                // to be looked for. The list is in rising order, which makes the first match the
                // lowest.
                if (q[0] == b || q[1] == b || q[2] == b) {
                    out.adjacentFaces[e] = static_cast<std::int16_t>(k);
                    break;
                }
            }
        }
    }
}

// Creates an index buffer of two bytes an index and returns its handle. The handle is not recorded
// here; BuildMeshIndices adds it to the model's list.
std::int32_t UploadIndices(const std::vector<std::uint16_t>& indices)
{
    const std::int32_t handle = RequestPoolAlloc(true, static_cast<std::uint32_t>(indices.size() * 2),
                                                 kStaticBufferUsage, 0, nullptr);
    if (void* buffer = RequestPoolLock(handle, 0, 0, GLRender::kLockWrite)) {
        std::memcpy(buffer, indices.data(), indices.size() * 2);
        RequestPoolUnlock(handle);
    }
    return handle;
}

// Counts and buffers grow together, so entry n of one belongs to entry n of the other.
void AppendGroup(const std::vector<std::uint16_t>& indices, std::vector<std::int32_t>& counts,
                 std::vector<std::int32_t>& buffers)
{
    counts.push_back(static_cast<std::int32_t>(indices.size()));
    buffers.push_back(UploadIndices(indices));
}

// Makes the mesh's index buffers from the merged faces, so it has to follow the merge. Without
// strips there is one group holding all triangles. With them, each long strip is a group, and
// short strips and loose triangles share one extra triangle list.
void BuildMeshIndices(MeshNode* mesh)
{
    std::vector<std::uint32_t> corners;
    // Corners go through an unsigned 16-bit type before widening, so no sign bits are spread into
    // the 32-bit index.
    for (const MeshFace& face : mesh->faces)
        for (const std::int16_t v : face.vertexIndices)
            corners.push_back(static_cast<std::uint16_t>(v));
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> buffers;
    mesh->extraIndexBuffer = -1;
    mesh->extraIndexCount = 0;
    if (!UseTriangleStrips) {
        AppendGroup(std::vector<std::uint16_t>(corners.begin(), corners.end()), counts, buffers);
        mesh->primitiveKind = MeshNode::kTriangleLists;
    } else {
        std::vector<std::vector<std::uint32_t>> strips;
        TriangleStripBuilder(corners, strips);
        std::vector<std::uint16_t> leftOver;
        // The last list from the builder is not a strip but loose triangles, added further down.
        // Writing the bound as s + 1 also keeps an empty result from wrapping below zero.
        for (std::size_t s = 0; s + 1 < strips.size(); ++s) {
            const std::vector<std::uint32_t>& strip = strips[s];
            // Five indices make three triangles, the shortest strip that gets a buffer and a group
            // of its own.
            if (strip.size() >= 5) {
                AppendGroup(std::vector<std::uint16_t>(strip.begin(), strip.end()), counts, buffers);
                continue;
            }
            // Short strips are drawn as triangles.
            for (std::size_t k = 0; k < strip.size(); ++k) {
                if (k < 3) {
                    leftOver.push_back(static_cast<std::uint16_t>(strip[k]));
                    continue;
                }
                // Every other triangle of a strip is wound the other way.
                const bool odd = k % 2 == 1;
                leftOver.push_back(static_cast<std::uint16_t>(strip[odd ? k : k - 2]));
                leftOver.push_back(static_cast<std::uint16_t>(strip[k - 1]));
                leftOver.push_back(static_cast<std::uint16_t>(strip[odd ? k - 2 : k]));
            }
        }
        if (!strips.empty())
            for (const std::uint32_t i : strips.back())
                leftOver.push_back(static_cast<std::uint16_t>(i));
        if (!leftOver.empty()) {
            // The extra list has its own handle and count on the mesh and is not among the groups.
            // Both stay at -1 and 0 when nothing is left over.
            mesh->extraIndexBuffer = UploadIndices(leftOver);
            mesh->extraIndexCount = static_cast<std::int32_t>(leftOver.size());
            // The draw takes the extra list only from a mesh that lists left-over
            // faces: their number.
            AssignList(mesh->leftoverFaces, std::vector<std::int32_t>{mesh->extraIndexCount / 3});
        }
        mesh->primitiveKind = MeshNode::kStrips;
    }
    AssignList(mesh->indexCounts, counts);
    AssignList(mesh->indexBuffers, buffers);
    // The model lists every buffer made for its meshes, the groups' here and the extra one just
    // after.
    if (Model* model = ModelOfNode(mesh))
        for (const std::int32_t handle : buffers)
            model->bufferHandles.push_back(handle);
    if (Model* model = ModelOfNode(mesh); model != nullptr && mesh->extraIndexBuffer != -1)
        model->bufferHandles.push_back(mesh->extraIndexBuffer);
}

// Step 4: the vertex format after the first distinct vertex's sets.
void SetVertexFormat(MeshNode* mesh)
{
    const MeshBuildData& data = *mesh->buildData;
    // Whether a set is present depends on the whole mesh, so the first vertex speaks for all of
    // them.
    const std::uint8_t sets = data.vertices.empty() ? 0 : data.vertices.front().textureSets;
    std::fill(std::begin(mesh->componentOffsets), std::end(mesh->componentOffsets), -1);
    // Position and normal take three floats each, hence offsets 0 and 12 and a stride of 24. With
    // sets 0 and 1 present, these land at 24 and 32 and the stride becomes 40. Absent parts keep
    // offset -1, which the writers test for.
    mesh->componentOffsets[kPositionSlot] = 0;
    mesh->componentOffsets[kNormalSlot] = 12;
    mesh->vertexFlags = MeshNode::kVertexPosition | MeshNode::kVertexNormal;
    mesh->vertexStride = 24;
    mesh->textureCount = 0;
    for (int set = 0; set < 4; ++set) {
        if ((sets & (1u << set)) == 0)
            continue;
        mesh->componentOffsets[kTexCoordSlot + set] = mesh->vertexStride;
        mesh->vertexFlags |= kTexCoordFlags[set];
        mesh->vertexStride += 8;
        ++mesh->textureCount;
    }
}

// Has to run between SetVertexFormat, whose stride it extends, and PlaceVertexBlock, which
// reserves space by that stride. A mesh with one texture set goes from 32 to 68 bytes a vertex,
// with the frame at offset 32.
void AddTangentFrameIfBumpMapped(MeshNode* mesh)
{
    Material material;
    material.SetTextures(mesh->texture0, nullptr, nullptr, nullptr);
    if (material.ValidateBumpMap() != 1)
        return;
    mesh->componentOffsets[kTangentSlot] = mesh->vertexStride;
    mesh->vertexFlags |= MeshNode::kVertexTangentSpace;
    mesh->vertexStride += kTangentFrameBytes;
}

// Steps 6 and 7: the mesh's block in the model's vertex buffer, 16-byte
// padded by the remainder, with the extra vertex after the last.
std::uint8_t* PlaceVertexBlock(MeshNode* mesh, Model* model)
{
    const std::uint32_t stride = static_cast<std::uint32_t>(mesh->vertexStride);
    const std::uint32_t count = static_cast<std::uint32_t>(mesh->vertexCount);
    const std::uint32_t pad = model->vertexDataSize % 16;
    // One vertex more than the mesh has is reserved, for the extra one that WriteVertices puts
    // after the last.
    const std::uint32_t size = model->vertexDataSize + pad + (count + 1) * stride;
    if (model->vertexBuffer == -1) {
        model->vertexBuffer = RequestPoolAlloc(false, size, kStaticBufferUsage, 0, nullptr);
        model->bufferHandles.push_back(model->vertexBuffer);
        mesh->vertexDataOffset = 0;
        model->vertexDataSize = size;
        // What is returned is the start of the whole buffer, still locked, and not of this mesh's
        // block: the writers add vertexDataOffset themselves. The caller must unlock it, and gets
        // null when the lock fails.
        return static_cast<std::uint8_t*>(RequestPoolLock(model->vertexBuffer, 0, 0, GLRender::kLockWrite));
    }
    // A buffer object's resize keeps its size but not its bytes: the earlier
    // meshes' blocks are copied across.
    std::vector<std::uint8_t> earlier(model->vertexDataSize);
    if (const void* old = RequestPoolLock(model->vertexBuffer, 0, 0, GLRender::kLockReadOnly)) {
        // The copy is held to the smaller of the two sizes, so it does not read past the end of
        // the buffer.
        std::memcpy(earlier.data(), old, std::min<std::size_t>(earlier.size(), GLRender::GetRequestPool()->GetSize(model->vertexBuffer)));
        RequestPoolUnlock(model->vertexBuffer);
    }
    RequestPoolResize(model->vertexBuffer, size);
    // Taken from the old size, so it must come before the size is updated in the next step.
    mesh->vertexDataOffset = static_cast<std::int32_t>(model->vertexDataSize + pad);
    model->vertexDataSize = size;
    auto* buffer = static_cast<std::uint8_t*>(RequestPoolLock(model->vertexBuffer, 0, 0, GLRender::kLockWrite));
    if (buffer != nullptr)
        std::memcpy(buffer, earlier.data(), earlier.size());
    return buffer;
}

// Fills the mesh's block and keeps a second copy of the positions in mesh->vertexPositions, which
// the surface area, the dangly positions and the seam welding read later without locking the
// buffer.
void WriteVertices(MeshNode* mesh, std::uint8_t* buffer)
{
    const MeshBuildData& data = *mesh->buildData;
    const std::size_t count = data.vertices.size();
    delete[] mesh->vertexPositions;
    // One entry more than the vertices, matching the extra vertex in the block.
    mesh->vertexPositions = new Vector[count + 1];
    const auto stride = static_cast<std::size_t>(mesh->vertexStride);
    for (std::size_t i = 0; i <= count; ++i) {
        std::uint8_t* vertex = buffer + static_cast<std::size_t>(mesh->vertexDataOffset) + i * stride;
        // Clears the whole vertex first, so parts not written here, such as the tangent frame,
        // start at zero. ComputeTangentFrames must therefore run after this.
        std::memset(vertex, 0, stride);
        const Vector position = i < count ? data.vertices[i].position
                                          : Vector{kBeyondLastVertex, kBeyondLastVertex, kBeyondLastVertex};
        std::memcpy(vertex, &position, sizeof position);
        mesh->vertexPositions[i] = position;
        if (i == count)
            break;
        const VertexRecord& record = data.vertices[i];
        std::memcpy(vertex + mesh->componentOffsets[kNormalSlot], &record.normal, sizeof record.normal);
        // Texture coordinates are held as vectors, but only the first 8 bytes, x and y, go into
        // the vertex.
        for (int set = 0; set < 4; ++set)
            if (mesh->componentOffsets[kTexCoordSlot + set] >= 0)
                std::memcpy(vertex + mesh->componentOffsets[kTexCoordSlot + set], &record.texCoords[set], 8);
    }
}

// Computes a frame for each face, then sums the frames of smoothly joined faces at each corner and
// writes the result into the vertex. It needs the build data, since the smoothing groups are
// there, and uses texture set 0.
void ComputeTangentFrames(MeshNode* mesh, std::uint8_t* buffer)
{
    const MeshBuildData& data = *mesh->buildData;
    struct Frame {
        Vector s, t, n;
    };
    std::vector<Frame> frames(mesh->faces.count);
    for (std::uint32_t f = 0; f < mesh->faces.count; ++f) {
        const std::int16_t* v = mesh->faces[f].vertexIndices;
        const VertexRecord& a = data.vertices[static_cast<std::size_t>(v[0])];
        const VertexRecord& b = data.vertices[static_cast<std::size_t>(v[1])];
        const VertexRecord& c = data.vertices[static_cast<std::size_t>(v[2])];
        const Vector e1 = b.position - a.position;
        const Vector e2 = c.position - a.position;
        const float du1 = b.texCoords[0].x - a.texCoords[0].x;
        const float du2 = c.texCoords[0].x - a.texCoords[0].x;
        const float dv1 = b.texCoords[0].y - a.texCoords[0].y;
        const float dv2 = c.texCoords[0].y - a.texCoords[0].y;
        // In s the changes in u cancel, and in t those in v, leaving one direction along each
        // texture axis. With corners (0,0,0), (1,0,0), (0,1,0) and equal texture coordinates, s is
        // (0,1,0), t is (-1,0,0) and their cross product n is (0,0,1).
        Frame frame{(e2 * du1 - e1 * du2).Normalized(), (e2 * dv1 - e1 * dv2).Normalized(), {}};
        frame.n = CrossProduct(frame.s, frame.t);
        // Mirrored texture coordinates turn n away from the surface. Negating t along with n keeps
        // n the cross product of s and t.
        if (DotProduct(frame.n, a.normal) < 0.0f) {
            frame.t = -frame.t;
            frame.n = -frame.n;
        }
        frames[f] = frame;
    }
    // The faces with a corner at each position, once per such corner.
    std::unordered_map<Vector, std::vector<std::uint32_t>, PositionHash> byPosition;
    for (std::uint32_t f = 0; f < mesh->faces.count; ++f)
        for (const std::int16_t v : mesh->faces[f].vertexIndices)
            byPosition[data.vertices[static_cast<std::size_t>(v)].position].push_back(f);
    const auto stride = static_cast<std::size_t>(mesh->vertexStride);
    for (std::uint32_t f = 0; f < mesh->faces.count; ++f)
        for (const std::int16_t v : mesh->faces[f].vertexIndices) {
            // The face's own frame starts the sum and the loop skips face f, so it counts once,
            // and also when its smoothing groups are 0.
            Frame sum = frames[f];
            for (const std::uint32_t k : byPosition[data.vertices[static_cast<std::size_t>(v)].position])
                if (k != f && (data.faces[k].smoothingGroups & data.faces[f].smoothingGroups) != 0) {
                    sum.s += frames[k].s;
                    sum.t += frames[k].t;
                    sum.n += frames[k].n;
                }
            sum = {sum.s.Normalized(), sum.t.Normalized(), sum.n.Normalized()};
            // The three vectors form the columns: the first three floats are the x parts of s, t
            // and n. A vertex shared by several faces is written once for each, and the last write
            // stays.
            const float matrix[9] = {sum.s.x, sum.t.x, sum.n.x, sum.s.y, sum.t.y, sum.n.y, sum.s.z, sum.t.z, sum.n.z};
            std::memcpy(buffer + static_cast<std::size_t>(mesh->vertexDataOffset) + static_cast<std::size_t>(v) * stride +
                            static_cast<std::size_t>(mesh->componentOffsets[kTangentSlot]),
                        matrix, sizeof matrix);
        }
}

// Half the length of the cross product of two edges, summed over the faces: legs of 3 and 4 at a
// right angle give 6. It reads vertexPositions, so it has to follow WriteVertices.
float ComputeSurfaceArea(const MeshNode* mesh)
{
    float area = 0.0f;
    for (const MeshFace& face : mesh->faces) {
        const Vector& p0 = mesh->vertexPositions[face.vertexIndices[0]];
        const Vector& p1 = mesh->vertexPositions[face.vertexIndices[1]];
        const Vector& p2 = mesh->vertexPositions[face.vertexIndices[2]];
        area += CrossProduct(p2 - p0, p1 - p0).Magnitude() * 0.5f;
    }
    return area;
}

// The checks and the first steps every mesh build shares; a fault stops it.
std::string BeginMeshBuild(MeshNode* mesh)
{
    if (mesh->buildData == nullptr)
        mesh->buildData = new MeshBuildData;
    // When the counts differ, the face array is replaced by fresh faces, one for each build face,
    // since later steps walk both by the same number.
    if (mesh->faces.count != mesh->buildData->faces.size())
        AssignList(mesh->faces, std::vector<MeshFace>(mesh->buildData->faces.size()));
    // The check must come first, because the smoothing and everything after it use the indices
    // without testing them.
    std::string fault = CheckBuildData(mesh, *mesh->buildData);
    if (fault.empty())
        ComputeSmoothNormalsAndBounds(mesh);
    return fault;
}

} // namespace

// Floats are compared exactly, so corners that differ by the smallest step stay apart. The
// constraint counts only for dangly records and the source indices only for animated ones. The
// texture set bits are not compared, as they are the same across a mesh.
bool VertexRecord::operator==(const VertexRecord& other) const
{
    return position == other.position && normal == other.normal && color == other.color &&
           std::equal(std::begin(texCoords), std::end(texCoords), std::begin(other.texCoords)) &&
           kind == other.kind && (kind != kDangly || constraint == other.constraint) &&
           (kind != kAnimated || (sourcePosition == other.sourcePosition && sourceTexCoord == other.sourceTexCoord));
}

// Called with a node whose data has been read; returns an empty string when all went well or when
// the type needs no work. The casts rely on the node's type naming its real class.
std::string PostProcessNode(ModelNode* node)
{
    switch (node->type) {
    case kNodeLight:
        BindLightFlareTextures(static_cast<LightNode*>(node));
        // The model lists its lights, as a binary model does.
        if (Model* model = ModelOfNode(node); model != nullptr && node->owner == model)
            model->lights.push_back(static_cast<LightNode*>(node));
        return {};
    case kNodeEmitter:
        WidenEmitterModelRadius(node);
        return {};
    case kNodeTriMesh:
    case kNodeAabb:
        return BuildTriMeshNode(static_cast<MeshNode*>(node));
    case kNodeAnimMesh:
        return BuildAnimMeshNode(static_cast<AnimMeshNode*>(node));
    case kNodeSkin:
        return BuildSkinNodeNormals(static_cast<MeshNode*>(node));
    case kNodeDangly:
        return BuildDanglyNode(static_cast<DanglyNode*>(node));
    case kNodeGlowblade:
        return BuildGlowbladeNode(static_cast<MeshNode*>(node));
    default:
        return {};
    }
}

namespace {

// Steps 2 and 3 of the mesh builds: the checks, the smoothing, the distinct
// vertices by the kind's merge, the face planes and the index buffers.
template <class Merge>
std::string BuildFacesAndIndices(MeshNode* mesh, Merge merge)
{
    std::string fault = BeginMeshBuild(mesh);
    // A mesh without faces is no fault. Its vertex count is left as it was, so the callers place
    // no vertex block for it.
    if (!fault.empty() || mesh->faces.count == 0)
        return fault;
    if (!merge())
        return kTooManyVertices;
    // Besides being the size, a count above 0 marks the mesh as built: every build function
    // returns at once when it sees one.
    mesh->vertexCount = static_cast<std::int16_t>(mesh->buildData->vertices.size());
    // Planes and indices are made only after the merge, which fills in the faces' vertex indices
    // and may remove faces.
    ComputeFacePlanesAndAdjacency(mesh);
    BuildMeshIndices(mesh);
    return {};
}

// The build of the meshes drawn from their block of the model's vertex data,
// with the kind's merge.
template <class Merge>
std::string BuildDrawnMesh(MeshNode* mesh, Merge merge)
{
    // Has to precede the build, since the bump map test reads this name.
    if (mesh->texture0[0] == '\0')
        std::strcpy(mesh->texture0, "NULL");
    mesh->texture1[16] = '\0';
    const std::string fault = BuildFacesAndIndices(mesh, merge);
    Model* model = ModelOfNode(mesh);
    // Without a model there is no vertex buffer to write to, so only the faces and indices are
    // kept.
    if (fault.empty() && mesh->vertexCount > 0 && model != nullptr) {
        SetVertexFormat(mesh);
        AddTangentFrameIfBumpMapped(mesh);
        if (std::uint8_t* buffer = PlaceVertexBlock(mesh, model)) {
            WriteVertices(mesh, buffer);
            // Offset -1 means that the mesh has no tangent frame. The frames go in while the
            // buffer is still locked.
            if (mesh->componentOffsets[kTangentSlot] >= 0)
                ComputeTangentFrames(mesh, buffer);
            RequestPoolUnlock(model->vertexBuffer);
        }
    }
    if (fault.empty() && mesh->vertexPositions != nullptr)
        mesh->surfaceArea = ComputeSurfaceArea(mesh);
    // Reached on success and on a fault alike, so neither the build data nor the shared texture
    // index lists outlive the mesh's build.
    ReleaseMeshBuildData(mesh);
    return fault;
}

} // namespace

std::string BuildTriMeshNode(MeshNode* mesh)
{
    if (mesh->vertexCount > 0)
        return {};
    return BuildDrawnMesh(mesh, [mesh] { return BuildUniqueVertices(mesh); });
}

std::string BuildAnimMeshNode(AnimMeshNode* mesh)
{
    if (mesh->vertexCount > 0)
        return {};
    // TakeSampleCounts reads the build data before BeginMeshBuild would have made it, so it is
    // created here.
    if (mesh->buildData == nullptr)
        mesh->buildData = new MeshBuildData;
    if (std::string fault = TakeSampleCounts(mesh); !fault.empty()) {
        // BuildDrawnMesh, which normally releases the build data, is not reached on this path.
        ReleaseMeshBuildData(mesh);
        return fault;
    }
    return BuildDrawnMesh(mesh, [mesh] { return BuildAnimatedVertices(mesh); });
}

// Builds a dangly mesh without the surface area or the tangent frame of the other drawn meshes, so
// a bump-mapped texture does not widen its vertices.
std::string BuildDanglyNode(DanglyNode* dangly)
{
    if (dangly->vertexCount > 0)
        return {};
    const std::string fault = BuildFacesAndIndices(dangly, [dangly] { return BuildDanglyVertices(dangly); });
    Model* model = ModelOfNode(dangly);
    if (fault.empty() && dangly->vertexCount > 0 && model != nullptr) {
        delete[] dangly->danglyPositions;
        dangly->danglyPositions = new Vector[static_cast<std::size_t>(dangly->vertexCount)];
        SetVertexFormat(dangly);
        if (std::uint8_t* buffer = PlaceVertexBlock(dangly, model)) {
            WriteVertices(dangly, buffer);
            RequestPoolUnlock(model->vertexBuffer);
            // The movable positions start as a copy of the built ones. The extra vertex after the
            // last is not copied, as this array has room only for the real vertices.
            std::copy(dangly->vertexPositions, dangly->vertexPositions + dangly->vertexCount, dangly->danglyPositions);
        }
    }
    ReleaseMeshBuildData(dangly);
    return fault;
}

// Only checks and smooths: no vertices are merged and nothing is uploaded. The build data is
// deliberately kept on the node, while the shared texture index lists are cleared at once so that
// the next mesh does not pick them up.
std::string BuildSkinNodeNormals(MeshNode* skin)
{
    if (skin->vertexCount > 0)
        return {};
    std::string fault = BeginMeshBuild(skin);
    ClearTextureIndexLists();
    return fault;
}

std::string BuildGlowbladeNode(MeshNode* blade)
{
    constexpr int kSideVertices = 8;
    // Two sides of 88: eight coded vertices and twenty groups of four copies each.
    constexpr int kBladeVertices = 176;
    if (blade->vertexCount > 0)
        return {};
    std::string fault = BeginMeshBuild(blade);
    if (!fault.empty())
        return fault;
    if (blade->faces.count > 0 && !BuildUniqueVertices(blade))
        return kTooManyVertices;
    auto* node = static_cast<BladeNode*>(blade);
    const MeshBuildData& data = *blade->buildData;
    // With stride 0 the blade takes no block in the model's vertex buffer; its vertices live in
    // the node's own arrays.
    blade->vertexStride = 0;
    // The build vertex of each code of each side: the first whose colour
    // channel (red for side one, blue for side two) encodes it. A blade
    // missing a code gets no blade vertices.
    int coded[2][kSideVertices];
    for (int side = 0; side < 2; ++side)
        for (int code = 0; code < kSideVertices; ++code) {
            coded[side][code] = -1;
            for (std::size_t x = 0; x < data.colors.size() && x < data.positions.size(); ++x) {
                const float channel = side == 0 ? data.colors[x].x : data.colors[x].z;
                // A channel far outside 0..1 (or not a number) codes
                // nothing; it is never turned into an integer.
                const float scaled = channel * 255.0f + 0.5f;
                // The added half rounds to the nearest code: a channel of 3/255 scales to 3.5 and
                // gives 3. Values between -1 and 0 are cut to 0, so they count as code 0. A value
                // that is not a number fails both comparisons.
                if (scaled > -1.0f && scaled < static_cast<float>(kSideVertices) && static_cast<int>(scaled) == code) {
                    coded[side][code] = static_cast<int>(x);
                    break;
                }
            }
            if (coded[side][code] == -1)
                return {};
        }
    delete[] node->bladePositions;
    delete[] node->bladeNormals;
    delete[] node->bladeTexCoords;
    delete[] blade->vertexPositions;
    node->bladePositions = new Vector[kBladeVertices];
    node->bladeNormals = new Vector[kBladeVertices];
    // The trailing parentheses set all coordinates to zero, which is what a vertex past the end of
    // the coordinate list keeps.
    node->bladeTexCoords = new float[kBladeVertices][2]();
    blade->vertexPositions = new Vector[kBladeVertices + 1];
    ++blade->textureCount;
    const auto copy = [node](int to, int from) {
        node->bladePositions[to] = node->bladePositions[from];
        node->bladeNormals[to] = node->bladeNormals[from];
        node->bladeTexCoords[to][0] = node->bladeTexCoords[from][0];
        node->bladeTexCoords[to][1] = node->bladeTexCoords[from][1];
    };
    // Each side: its eight coded vertices, then twenty copies of its first
    // four.
    for (int side = 0; side < 2; ++side) {
        // Side two starts after the first side's 8 + 20 * 4 = 88 vertices.
        const int first = side == 0 ? 0 : 88;
        for (int code = 0; code < kSideVertices; ++code) {
            const auto x = static_cast<std::size_t>(coded[side][code]);
            node->bladePositions[first + code] = data.positions[x];
            // A position's normal is that of the first corner found on it.
            node->bladeNormals[first + code] = {};
            // A zero normal stands for none found yet, so the search takes the first corner on
            // this position whose normal is not zero.
            for (const BuildFace& face : data.faces)
                for (int corner = 0; corner < 3; ++corner)
                    if (static_cast<std::size_t>(face.positions[corner]) == x && face.normals[corner] >= 0 &&
                        node->bladeNormals[first + code] == Vector{})
                        node->bladeNormals[first + code] = data.normals[static_cast<std::size_t>(face.normals[corner])];
            // The coordinate is looked up by the position's number and not by a face's texture
            // index, so the two lists are read as running side by side.
            if (x < data.texCoords[0].size()) {
                node->bladeTexCoords[first + code][0] = data.texCoords[0][x].x;
                node->bladeTexCoords[first + code][1] = data.texCoords[0][x].y;
            }
        }
        // On side two, group 0 copies vertices 88 to 91 to 96 to 99, and group 19 ends at 175, the
        // last entry of the arrays.
        for (int group = 0; group < 20; ++group)
            for (int i = 0; i < 4; ++i)
                copy(first + kSideVertices + group * 4 + i, first + i);
    }
    std::copy(node->bladePositions, node->bladePositions + kBladeVertices, blade->vertexPositions);
    blade->vertexPositions[kBladeVertices] = {};
    return {};
}

void BindLightFlareTextures(LightNode* light)
{
    // Makes one slot for each name before the loop fills them, so that slot i holds the texture of
    // name i.
    ResizeTextureRefArray(light->flareTextures, light->flareTextureNames.count);
    for (std::uint32_t i = light->flareTextureNames.count; i-- > 0;)
        light->flareTextures.slots[i].Set(CVorTexture::Acquire(light->flareTextureNames[i], nullptr));
}

void WidenEmitterModelRadius(ModelNode* emitter)
{
    constexpr float kEmitterModelRadius = 40.0f;
    // The owner may be another kind of record, so its kind is checked before it is cast to a
    // model.
    if (emitter->owner == nullptr || emitter->owner->GetRecordKind() != ModelGeometry::kKindModel)
        return;
    Model* model = static_cast<Model*>(emitter->owner);
    // Only raises the radius: a model of radius 25 becomes 40, while one of 60 stays as it is.
    model->radius = std::max(model->radius, kEmitterModelRadius);
}

// Ends a mesh's build. The pointer is set to null, so calling this again does no harm, but the
// normals, smoothing groups and distinct vertices are gone afterwards.
void ReleaseMeshBuildData(MeshNode* mesh)
{
    ClearTextureIndexLists();
    delete mesh->buildData;
    mesh->buildData = nullptr;
}

namespace {

// A mesh with the transform that takes its vertices to the space shared by all meshes of the tree:
// rotate first, then add the translation.
struct SeamMesh {
    MeshNode* mesh;
    Vector translation;
    Quaternion rotation;
};

void CollectSeamMeshes(ModelNode* root, std::vector<SeamMesh>& meshes, int& skins)
{
    // A list used as a stack takes the place of recursion. Children are pushed last to first, so
    // they are taken in their own order and each node's branch is finished before its next
    // sibling. The root itself is not collected.
    std::vector<ModelNode*> pending;
    pending.reserve(root->children.count);
    for (std::uint32_t i = root->children.count; i-- > 0;)
        pending.push_back(root->children[i]);
    while (!pending.empty()) {
        ModelNode* node = pending.back();
        pending.pop_back();
        // Skipping a glowblade also skips everything below it, since its children are not pushed.
        if (node == nullptr || node->type == kNodeGlowblade)
            continue;
        MeshNode* mesh = AsMeshNode(node);
        if (mesh != nullptr && mesh->render != 0) {
            // Skins are counted even when they have no vertices to weld yet, because
            // WeldSeamNormals only asks whether the model has one.
            if (node->IsKind(kNodeSkin))
                ++skins;
            // Only meshes whose vertices are in the vertex data take part; a
            // skin's are built when its part is prepared.
            if (mesh->vertexPositions != nullptr && mesh->vertexStride > 0) {
                SeamMesh seam{mesh, {}, {}};
                // Applies each node's turn and offset from the mesh up to the top. A mesh at
                // (1,0,0) under a parent at (0,0,5) turned 90 degrees about z first has
                // translation (1,0,0), then (0,1,0) + (0,0,5) = (0,1,5).
                for (const ModelNode* up = node; up != nullptr; up = up->parent) {
                    seam.translation = RotateVector(up->orientation, seam.translation) + up->position;
                    seam.rotation = up->orientation * seam.rotation;
                }
                meshes.push_back(seam);
            }
        }
        for (std::uint32_t i = node->children.count; i-- > 0;)
            pending.push_back(node->children[i]);
    }
}

} // namespace

// Gives vertices of different meshes that meet at one point a common normal, so the light runs
// smoothly over the joint. It changes the vertex buffer in place and does nothing for a model
// without a text store, without a visible skin or with fewer than two meshes to compare.
void WeldSeamNormals(ModelNode* root)
{
    Model* model = ModelOfNode(root);
    if (root == nullptr || model == nullptr || model->textStore == nullptr)
        return;
    std::vector<SeamMesh> meshes;
    int skins = 0;
    CollectSeamMeshes(root, meshes, skins);
    if (skins == 0 || meshes.size() < 2)
        return;
    auto* buffer = static_cast<std::uint8_t*>(RequestPoolLock(model->vertexBuffer, 0, 0, GLRender::kLockWrite));
    if (buffer == nullptr)
        return;
    // Returns a pointer into the locked buffer, good for reading and writing only until the unlock
    // at the end.
    const auto normalAt = [buffer](const MeshNode* mesh, std::int32_t vertex) {
        return reinterpret_cast<Vector*>(buffer + mesh->vertexDataOffset +
                                         static_cast<std::ptrdiff_t>(vertex) * mesh->vertexStride +
                                         mesh->componentOffsets[kNormalSlot]);
    };
    const auto worldOf = [](const SeamMesh& seam, const Vector& p) {
        return RotateVector(seam.rotation, p) + seam.translation;
    };
    // The last mesh needs no turn of its own: any vertex it shares with another mesh is found when
    // that mesh has its turn.
    for (std::size_t m = 0; m + 1 < meshes.size(); ++m) {
        const SeamMesh& seam = meshes[m];
        for (std::int32_t v = 0; v < seam.mesh->vertexCount; ++v) {
            const Vector w = worldOf(seam, seam.mesh->vertexPositions[v]);
            std::vector<std::pair<const SeamMesh*, std::int32_t>> gathered{{&seam, v}};
            // Normals are only turned, not moved, and have to be in the shared space before they
            // can be added up.
            Vector sum = RotateVector(seam.rotation, *normalAt(seam.mesh, v));
            for (const SeamMesh& other : meshes) {
                if (&other == &seam)
                    continue;
                for (std::int32_t u = 0; u <= other.mesh->vertexCount; ++u) {
                    const Vector o = worldOf(other, other.mesh->vertexPositions[u]);
                    // Each axis is compared by itself, so the match is a small box: offsets of
                    // 0.0009 on all three axes still count as the same point.
                    if (std::fabs(o.x - w.x) > 0.001f || std::fabs(o.y - w.y) > 0.001f ||
                        std::fabs(o.z - w.z) > 0.001f)
                        continue;
                    gathered.emplace_back(&other, u);
                    sum += RotateVector(other.rotation, *normalAt(other.mesh, u));
                }
            }
            // A vertex with no partner in another mesh keeps its normal untouched.
            if (gathered.size() == 1)
                continue;
            const Vector mean = (sum * (1.0f / static_cast<float>(gathered.size()))).Normalized();
            // The mean is in the shared space, so each mesh gets it turned back by its own inverse
            // rotation. It is written at once, so later vertices at the same point start from
            // normals that are already welded.
            for (const auto& [owner, index] : gathered)
                *normalAt(owner->mesh, index) = RotateVector(owner->rotation.Inverse(), mean);
        }
    }
    RequestPoolUnlock(model->vertexBuffer);
}
