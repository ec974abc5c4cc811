#include "render/scene/FrameLists.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/device/FrameStatistics.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/PartTrigger.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// Size culling: an object farther than this beyond its radius is culled
// when its radius over that distance is below the test's ratio.
constexpr float kSizeCullDistance = 15.0f;

// A ratio of the size test, kept as its reciprocal: the distance beyond its
// radius, per unit of radius, past which an object is culled.
struct SizeRatio {
    constexpr explicit SizeRatio(float ratio) : perRadius(1.0f / ratio) {}
    float perRadius;
};

constexpr SizeRatio kMeshRatio{0.0115f};
constexpr SizeRatio kMiniGameMeshRatio{0.0045f};
constexpr SizeRatio kEmitterRatio{0.05f};
constexpr float kEmitterSizeRadiusCap = 40.0f;
constexpr float kSmallGobRadius = 2.5f;
constexpr SizeRatio kSmallObjectRatio{0.035f};
constexpr SizeRatio kSmallGobRatio{0.015f};
constexpr SizeRatio kSecondGobRatio{1.0f};

Vector g_cullingEye;
// The planes that rejected the last mesh box and the last trigger box: the
// next test starts there, as neighbours tend to fall out the same side.
int g_meshPlane = 0;
int g_triggerPlane = 0;
MiniGameKindQuery g_miniGameKindQuery = nullptr;

template <class T>
void EraseLastOccurrence(std::vector<T*>& list, const void* item)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == item) {
            list.erase(std::next(it).base());
            return;
        }
    }
}

template <class T>
void EraseEveryOccurrence(std::vector<T*>& list, const void* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Culled when the distance less the radius is beyond the far threshold and
// the radius over that difference is below the ratio: then the distance
// exceeds the radius plus the larger of the threshold and radius / ratio,
// which the squared distance shows without a root.
bool CulledBySize(float distanceSquared, float radius, SizeRatio ratio)
{
    const float reach = radius + std::max(kSizeCullDistance, radius * ratio.perRadius);
    return reach < 0.0f || distanceSquared > reach * reach;
}

bool CulledBySize(const Vector& centre, float radius, SizeRatio ratio)
{
    return CulledBySize(DistanceSquared(centre, g_cullingEye), radius, ratio);
}

SizeRatio MeshRatio()
{
    return GetSceneMiniGameKind() != 0 ? kMiniGameMeshRatio : kMeshRatio;
}

bool SphereOutside(const CameraPlane& plane, const Vector& centre, float radius)
{
    return DotProduct(plane.normal, centre) + plane.offset - radius > 0.0f;
}

bool SphereOutsideAny(const CameraPlane* planes, int planeCount, const Vector& centre, float radius)
{
    for (int i = 0; i < planeCount; ++i) {
        if (SphereOutside(planes[i], centre, radius))
            return true;
    }
    return false;
}

// Outside when even the corner deepest on the plane's inner side is out.
bool BoxOutside(const CameraPlane& plane, const Vector& boxMin, const Vector& boxMax)
{
    const Vector& n = plane.normal;
    const Vector nearest{n.x > 0.0f ? boxMin.x : boxMax.x, n.y > 0.0f ? boxMin.y : boxMax.y,
                         n.z > 0.0f ? boxMin.z : boxMax.z};
    return DotProduct(n, nearest) + plane.offset > 0.0f;
}

// Tests the planes from the remembered one round; the plane that rejects
// the box is remembered.
bool BoxOutsideFrom(int& remembered, const CameraPlane* planes, int planeCount, const Vector& boxMin,
                    const Vector& boxMax)
{
    if (planeCount <= 0)
        return false;
    const int start = remembered >= 0 && remembered < planeCount ? remembered : 0;
    int i = start;
    do {
        if (BoxOutside(planes[i], boxMin, boxMax)) {
            remembered = i;
            return true;
        }
        i = i + 1 < planeCount ? i + 1 : 0;
    } while (i != start);
    return false;
}

Vector EmitterPosition(PartEmitter* emitter)
{
    Vector position;
    Quaternion orientation;
    emitter->GetWorldTransform(position, orientation);
    return position;
}

// Turns the gob's bounds centre and box middle by its orientation again,
// after either changed.
[[gnu::noinline]] void TurnForFrame(Gob& gob)
{
    const FrameTurn turn(gob.GetOrientation());
    Vector boxMin;
    Vector boxMax;
    gob.GetBoundingBox(boxMin, boxMax);
    gob.SetFrameTurns(turn(gob.GetBoundsCentre()), turn((boxMin + boxMax) * 0.5f));
}

// PlaceGobForFrame's work, kept here so that the frame's walk over the gobs
// has it inline. A gob that neither turned nor changed its bounds since
// the last frame keeps its turned centres.
inline Vector PlaceForFrame(Gob& gob)
{
    if (gob.AreFrameTurnsStale()) [[unlikely]]
        TurnForFrame(gob);
    const Vector position = gob.GetPosition();
    gob.SetFrameCentre(position + gob.GetTurnedBoundsCentre());
    const Model* model = gob.GetModel();
    if (model != nullptr && (model->classification & Model::kClassCharacter) != 0)
        return position;
    return position + gob.GetTurnedBoxMiddle();
}

Vector WorldCentreOf(const Gob& gob)
{
    return gob.GetPosition() + RotateForFrame(gob.GetOrientation(), gob.GetBoundsCentre());
}

// IsGobCulled about a world centre already found, at its squared distance
// from the culling camera, with the mesh ratio of this frame.
bool GobCulledAt(const Gob& gob, const Vector& centre, float distanceSquared, SizeRatio meshRatio,
                 const CameraPlane* planes, int planeCount)
{
    const float radius = gob.GetBoundsRadius();
    const SizeRatio ratio = radius >= kSmallGobRadius     ? meshRatio
                            : gob.IsSmallObject() != 0 ? kSmallObjectRatio
                                                       : kSmallGobRatio;
    return CulledBySize(distanceSquared, radius, ratio) || SphereOutsideAny(planes, planeCount, centre, radius);
}

void VisitEmitters(RoomContents& contents, const CameraPlane* planes, int planeCount)
{
    std::vector<PartEmitter*>& frameEmitters = FrameEmitters();
    for (PartEmitter* emitter : contents.emitters) {
        if (IsEmitterCulled(emitter, planes, planeCount) == 0)
            frameEmitters.push_back(emitter);
    }
    for (PartEmitter* emitter : contents.frameEmitters) {
        if (IsEmitterCulled(emitter, planes, planeCount) == 0 && !Contains(frameEmitters, emitter))
            frameEmitters.push_back(emitter);
    }
}

// IsMeshCulled with the mesh's node and the size ratio of this frame.
bool MeshCulledWith(PartTriMesh& mesh, const MeshNode* node, SizeRatio ratio, const CameraPlane* planes, int planeCount)
{
    if (node != nullptr) {
        const Vector centre = mesh.position + RotateForFrame(mesh.orientation, node->averagePoint);
        if (CulledBySize(centre, node->radius, ratio))
            return true;
    }
    return BoxOutsideFrom(g_meshPlane, planes, planeCount, mesh.worldBoxMin, mesh.worldBoxMax);
}

// What the culling of a room mesh reads of it, as it stands now, into its
// lane of the block.
[[gnu::noinline]] void RecordMesh(RoomMeshBlock& block, int lane, Part* part)
{
    const auto bit = static_cast<std::uint8_t>(1u << lane);
    block.parts[lane] = part;
    block.meshLanes = static_cast<std::uint8_t>(block.meshLanes & ~bit);
    block.backgroundLanes = static_cast<std::uint8_t>(block.backgroundLanes & ~bit);
    PartTriMesh* mesh = part != nullptr ? part->AsTriMesh() : nullptr;
    if (mesh == nullptr)
        return;
    block.meshLanes = static_cast<std::uint8_t>(block.meshLanes | bit);
    const MeshNode* node = mesh->GetMeshNode();
    if (node != nullptr && node->backgroundGeometry != 0)
        block.backgroundLanes = static_cast<std::uint8_t>(block.backgroundLanes | bit);
    const Vector& position = mesh->position;
    const Vector centre =
        node != nullptr ? mesh->position + RotateForFrame(mesh->orientation, node->averagePoint) : mesh->position;
    block.positionX[lane] = position.x;
    block.positionY[lane] = position.y;
    block.positionZ[lane] = position.z;
    block.centreX[lane] = centre.x;
    block.centreY[lane] = centre.y;
    block.centreZ[lane] = centre.z;
    block.radius[lane] = node != nullptr ? node->radius : 0.0f;
    const Vector& low = mesh->worldBoxMin;
    const Vector& high = mesh->worldBoxMax;
    const float corners[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
    for (int i = 0; i < 6; ++i)
        block.box[i][lane] = corners[i];
}

// The frame's planes side by side, four to a group, for testing one sphere
// against all of them at once with the sums SphereOutside makes, in their
// order. A lane past the last plane rejects
// nothing (its sum is never above 0).
class FramePlanes {
public:
    FramePlanes(const CameraPlane* planes, int planeCount)
        : m_groupCount((std::clamp(planeCount, 0, static_cast<int>(Camera::kPlaneCount)) + kLanes - 1) / kLanes)
    {
        const int count = std::clamp(planeCount, 0, static_cast<int>(Camera::kPlaneCount));
        for (int i = 0; i < kGroups * kLanes; ++i) {
            Group& group = m_groups[i / kLanes];
            const int lane = i % kLanes;
            const CameraPlane unused{{0.0f, 0.0f, 0.0f}, -std::numeric_limits<float>::infinity()};
            const CameraPlane& plane = i < count ? planes[i] : unused;
            group.nx[lane] = plane.normal.x;
            group.ny[lane] = plane.normal.y;
            group.nz[lane] = plane.normal.z;
            group.offset[lane] = plane.offset;
        }
    }

    bool SphereOutside(const Vector& centre, float radius) const
    {
#if defined(__SSE2__)
        const __m128 x = _mm_set1_ps(centre.x);
        const __m128 y = _mm_set1_ps(centre.y);
        const __m128 z = _mm_set1_ps(centre.z);
        const __m128 r = _mm_set1_ps(radius);
        int outside = 0;
        for (int g = 0; g < m_groupCount; ++g)
            outside |=
                _mm_movemask_ps(_mm_cmpgt_ps(_mm_sub_ps(Sum(m_groups[g], x, y, z), r), _mm_setzero_ps()));
        return outside != 0;
#else
        for (int g = 0; g < m_groupCount; ++g) {
            const Group& group = m_groups[g];
            for (int lane = 0; lane < kLanes; ++lane) {
                if (group.nx[lane] * centre.x + group.ny[lane] * centre.y + group.nz[lane] * centre.z +
                        group.offset[lane] - radius >
                    0.0f)
                    return true;
            }
        }
        return false;
#endif
    }

private:
    static constexpr int kLanes = 4;
    static constexpr int kGroups = (Camera::kPlaneCount + kLanes - 1) / kLanes;

    struct alignas(16) Group {
        float nx[kLanes];
        float ny[kLanes];
        float nz[kLanes];
        float offset[kLanes];
    };

#if defined(__SSE2__)
    static __m128 Load(const float* lanes) { return _mm_load_ps(lanes); }
    // n.x * x + n.y * y + n.z * z + offset, added in DotProduct's order.
    static __m128 Sum(const Group& group, __m128 x, __m128 y, __m128 z)
    {
        const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(Load(group.nx), x), _mm_mul_ps(Load(group.ny), y)),
                                      _mm_mul_ps(Load(group.nz), z));
        return _mm_add_ps(dot, Load(group.offset));
    }
#endif

    Group m_groups[kGroups];
    int m_groupCount;
};

// The frame's tests of the room meshes, four meshes at a time: CulledBySize
// from each mesh's position and from its centre, then BoxOutside on every
// plane, each lane with the sums the tests of one mesh make, in their
// order. Which meshes of a room are culled is not predictable: every test
// of the four is made.
class MeshCulling {
public:
    MeshCulling(const CameraPlane* planes, int planeCount, const Vector& eye, SizeRatio ratio)
        : m_planeCount(std::clamp(planeCount, 0, static_cast<int>(Camera::kPlaneCount))), m_eye(eye), m_ratio(ratio)
    {
        for (int i = 0; i < m_planeCount; ++i) {
            const Vector& n = planes[i].normal;
            // The box corner deepest on the plane's inner side, as
            // BoxOutside chooses it.
            m_planes[i] = {n, planes[i].offset, n.x > 0.0f ? 0 : 3, n.y > 0.0f ? 1 : 4, n.z > 0.0f ? 2 : 5};
        }
    }

    // A bit a lane, set for a culled mesh.
    int CulledLanes(const RoomMeshBlock& block) const
    {
#if defined(__SSE2__)
        const __m128 radius = _mm_load_ps(block.radius);
        // CulledBySize's reach: the larger of the threshold and the scaled
        // radius, the threshold when the scaled radius is not a number.
        const __m128 reach = _mm_add_ps(radius, _mm_max_ps(_mm_mul_ps(radius, _mm_set1_ps(m_ratio.perRadius)),
                                                           _mm_set1_ps(kSizeCullDistance)));
        const __m128 reachSquared = _mm_mul_ps(reach, reach);
        __m128 culled = _mm_cmplt_ps(reach, _mm_setzero_ps());
        culled = _mm_or_ps(culled, _mm_cmpgt_ps(DistancesSquared(block.positionX, block.positionY, block.positionZ),
                                                reachSquared));
        culled = _mm_or_ps(
            culled, _mm_cmpgt_ps(DistancesSquared(block.centreX, block.centreY, block.centreZ), reachSquared));
        for (int i = 0; i < m_planeCount; ++i) {
            const Plane& p = m_planes[i];
            const __m128 dot =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(p.normal.x), _mm_load_ps(block.box[p.x])),
                                      _mm_mul_ps(_mm_set1_ps(p.normal.y), _mm_load_ps(block.box[p.y]))),
                           _mm_mul_ps(_mm_set1_ps(p.normal.z), _mm_load_ps(block.box[p.z])));
            culled = _mm_or_ps(culled, _mm_cmpgt_ps(_mm_add_ps(dot, _mm_set1_ps(p.offset)), _mm_setzero_ps()));
        }
        return _mm_movemask_ps(culled);
#else
        int culled = 0;
        for (int lane = 0; lane < RoomMeshBlock::kLanes; ++lane) {
            const float radius = block.radius[lane];
            const Vector position{block.positionX[lane], block.positionY[lane], block.positionZ[lane]};
            const Vector centre{block.centreX[lane], block.centreY[lane], block.centreZ[lane]};
            bool out = CulledBySize(DistanceSquared(position, m_eye), radius, m_ratio) ||
                       CulledBySize(DistanceSquared(centre, m_eye), radius, m_ratio);
            for (int i = 0; i < m_planeCount && !out; ++i) {
                const Plane& p = m_planes[i];
                out = p.normal.x * block.box[p.x][lane] + p.normal.y * block.box[p.y][lane] +
                          p.normal.z * block.box[p.z][lane] + p.offset >
                      0.0f;
            }
            culled |= out ? 1 << lane : 0;
        }
        return culled;
#endif
    }

private:
    struct Plane {
        Vector normal;
        float offset;
        // The rows of the block's box BoxOutside takes.
        int x, y, z;
    };

#if defined(__SSE2__)
    // DistanceSquared from the eye, in its order.
    __m128 DistancesSquared(const float* xs, const float* ys, const float* zs) const
    {
        const __m128 dx = _mm_sub_ps(_mm_load_ps(xs), _mm_set1_ps(m_eye.x));
        const __m128 dy = _mm_sub_ps(_mm_load_ps(ys), _mm_set1_ps(m_eye.y));
        const __m128 dz = _mm_sub_ps(_mm_load_ps(zs), _mm_set1_ps(m_eye.z));
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    }
#endif

    Plane m_planes[Camera::kPlaneCount];
    int m_planeCount;
    Vector m_eye;
    SizeRatio m_ratio;
};

// IsMeshCulled's tests, after a size test from the mesh's position, on the
// room's records four at a time; only the meshes in view are read
// themselves. A list entry that is not the part its lane recorded is
// recorded again.
void VisitMeshes(RoomContents& contents, const CameraPlane* planes, int planeCount)
{
    constexpr int kLanes = RoomMeshBlock::kLanes;
    const std::vector<Part*>& meshes = contents.meshes;
    std::vector<RoomMeshBlock>& blocks = contents.meshBlocks;
    blocks.resize((meshes.size() + kLanes - 1) / kLanes);
    const MeshCulling culling(planes, planeCount, g_cullingEye, MeshRatio());
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        RoomMeshBlock& block = blocks[index];
        const std::size_t first = index * kLanes;
        const int lanes = static_cast<int>(std::min<std::size_t>(kLanes, meshes.size() - first));
        for (int lane = 0; lane < lanes; ++lane) {
            Part* part = meshes[first + static_cast<std::size_t>(lane)];
            if (block.parts[lane] != part) [[unlikely]]
                RecordMesh(block, lane, part);
        }
        unsigned kept = block.meshLanes & ((1u << lanes) - 1u) & ~static_cast<unsigned>(culling.CulledLanes(block));
        // AddMeshToFrameLists, with the node's background flag recorded.
        while (kept != 0) {
            const int lane = std::countr_zero(kept);
            kept &= kept - 1u;
            PartTriMesh* mesh = block.parts[lane]->AsTriMesh();
            if ((block.backgroundLanes & (1u << lane)) != 0) {
                FrameBackgroundMeshes().push_back(mesh);
            } else {
                const std::uint32_t name = mesh->material != nullptr ? mesh->material->GetBaseTextureId() : 0;
                GetFrameTextureBuckets().Add(name, mesh);
            }
        }
    }
}

// GobCulledAt with the frame's planes side by side.
bool GobCulledInFrame(const Gob& gob, const Vector& centre, float distanceSquared, SizeRatio meshRatio,
                      const FramePlanes& planes)
{
    const float radius = gob.GetBoundsRadius();
    const SizeRatio ratio = radius >= kSmallGobRadius     ? meshRatio
                            : gob.IsSmallObject() != 0 ? kSmallObjectRatio
                                                       : kSmallGobRatio;
    return CulledBySize(distanceSquared, radius, ratio) || planes.SphereOutside(centre, radius);
}

void VisitTriggers(RoomContents& contents, const CameraPlane* planes, int planeCount)
{
    std::vector<Part*>& frameTriggers = FrameTriggers();
    for (Part* part : contents.triggers) {
        const PartTrigger* trigger = part->AsTrigger();
        if (trigger == nullptr ||
            BoxOutsideFrom(g_triggerPlane, planes, planeCount, trigger->boundsMin, trigger->boundsMax))
            continue;
        if (!Contains(frameTriggers, part))
            frameTriggers.push_back(part);
    }
}

void VisitGrass(RoomContents& contents, const CameraPlane* planes, int planeCount)
{
    for (GrassPatch* cell : contents.grassCells) {
        if (!SphereOutsideAny(planes, planeCount, cell->GetCentre(), cell->GetRadius()))
            FrameGrassCells().push_back(cell);
    }
}

// The rooms' rectangles of the frame, with a coarse grid over them: a point
// is tested only against the rooms whose rectangles reach its grid cell,
// and not at all in a cell each of whose rooms covers it whole. Every gob,
// moving light and emitter is filed into rooms each frame; the grid is
// kept while the rectangles stay as they were.
class RoomRectangles {
public:
    void Build(const std::vector<SceneTreeNode*>& rooms)
    {
        m_building.clear();
        for (SceneTreeNode* room : rooms) {
            if (room->contents != nullptr)
                m_building.push_back(
                    {room->boxMin.x, room->boxMax.x, room->boxMin.y, room->boxMax.y, room->contents, false});
        }
        if (m_built && std::equal(m_building.begin(), m_building.end(), m_rooms.begin(), m_rooms.end(), SamePlace))
            return;
        m_rooms.swap(m_building);
        BuildGrid();
        m_built = true;
        ++m_version;
    }

    // Changes each time the rooms' rectangles do: a point's rooms found
    // under one version are its rooms while it lasts.
    std::uint32_t GetVersion() const { return m_version; }

    // Marks the rooms the frame draws, for File to tell whether a drawn
    // room took the object.
    void MarkDrawn(const std::vector<SceneTreeNode*>& drawnRooms)
    {
        m_anyDrawn = false;
        for (Rectangle& room : m_rooms) {
            room.drawn = std::any_of(drawnRooms.begin(), drawnRooms.end(),
                                     [&](const SceneTreeNode* drawn) { return drawn->contents == room.contents; });
            m_anyDrawn = m_anyDrawn || room.drawn;
        }
    }

    // The index File gives for a point that more than one room, or every
    // room, takes.
    static constexpr std::uint32_t kNotOneRoom = std::numeric_limits<std::uint32_t>::max();

    // As the room filing does: every room whose rectangle holds the point,
    // ends included, in order; every room when none does. True when a room
    // marked drawn took the item. The index of the room is given to
    // onlyRoom when just one room took it (kNotOneRoom otherwise).
    template <class T, class Append>
    bool File(const Vector& point, T* item, Append append, std::uint32_t* onlyRoom = nullptr) const
    {
        std::uint32_t took = 0;
        std::uint32_t last = kNotOneRoom;
        bool drawn = false;
        const auto add = [&](std::uint32_t index) {
            const Rectangle& room = m_rooms[index];
            append(room.contents, item);
            ++took;
            last = index;
            drawn = drawn || room.drawn;
        };
        if (!m_gridUsable) {
            for (std::size_t index = 0; index < m_rooms.size(); ++index) {
                if (m_rooms[index].Holds(point.x, point.y))
                    add(static_cast<std::uint32_t>(index));
            }
        } else if (point.x >= m_gridMinX && point.x <= m_gridMaxX && point.y >= m_gridMinY && point.y <= m_gridMaxY) {
            const GridCell& cell = m_cells[static_cast<std::size_t>(Cell(point.y, m_gridMinY, m_scaleY)) * kGridCells +
                                           static_cast<std::size_t>(Cell(point.x, m_gridMinX, m_scaleX))];
            const std::uint32_t* const first = m_cellRooms.data() + cell.start;
            if (cell.whole != 0) {
                for (std::uint32_t at = 0; at < cell.count; ++at)
                    add(first[at]);
            } else {
                for (std::uint32_t at = 0; at < cell.count; ++at) {
                    if (m_rooms[first[at]].Holds(point.x, point.y))
                        add(first[at]);
                }
            }
        }
        if (onlyRoom != nullptr)
            *onlyRoom = took == 1 ? last : kNotOneRoom;
        if (took > 0)
            return drawn;
        for (const Rectangle& room : m_rooms)
            append(room.contents, item);
        return m_anyDrawn;
    }

    // Files the gob into the room of the index, as File did when that room
    // alone took its point; true when the room is marked drawn.
    bool FileInRoom(std::uint32_t index, Gob* gob) const
    {
        const Rectangle& room = m_rooms[index];
        AppendFrameGob(room.contents, gob);
        return room.drawn;
    }

    bool FileEveryRoom(Gob* gob) const
    {
        for (const Rectangle& room : m_rooms)
            AppendFrameGob(room.contents, gob);
        return m_anyDrawn;
    }

private:
    // Fine enough that most cells of rooms laid out as tiles lie inside
    // one room, small enough to stay in the first-level cache.
    static constexpr int kGridCells = 32;

    struct Rectangle {
        float minX, maxX, minY, maxY;
        RoomContents* contents;
        bool drawn;

        // Without branches: rooms beside each other share a cell, and
        // which of them holds a point is not predictable.
        bool Holds(float x, float y) const { return (x >= minX) & (x <= maxX) & (y >= minY) & (y <= maxY); }
        // A rectangle that can hold a point at all (an empty room box, or
        // one with a NaN, cannot).
        bool Ordered() const { return minX <= maxX && minY <= maxY; }
        bool Finite() const
        {
            return std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY);
        }
    };

    // A cell's rooms are m_cellRooms[start .. start + count); whole when
    // every one of them holds every point of the cell.
    struct GridCell {
        std::uint32_t start;
        std::uint16_t count;
        std::uint16_t whole;
    };

    static bool SamePlace(const Rectangle& a, const Rectangle& b)
    {
        return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY &&
               a.contents == b.contents;
    }

    // The cell of a coordinate inside the grid: monotonic in the
    // coordinate, so a rectangle's cells from its corners hold every point
    // it holds, and a point in a cell strictly between its corners' cells
    // lies strictly between its sides.
    static int Cell(float value, float gridMin, float scale)
    {
        const float at = (value - gridMin) * scale;
        if (!(at > 0.0f))
            return 0;
        return at >= static_cast<float>(kGridCells) ? kGridCells - 1 : static_cast<int>(at);
    }

    static float Scale(float low, float high)
    {
        const float scale = static_cast<float>(kGridCells) / (high - low);
        return high > low && std::isfinite(scale) ? scale : 0.0f;
    }

    // The cells a rectangle reaches, from its corners, each with whether
    // the rectangle covers it whole.
    template <class Visit>
    void ForEachCell(const Rectangle& room, Visit visit) const
    {
        const int x0 = Cell(room.minX, m_gridMinX, m_scaleX);
        const int x1 = Cell(room.maxX, m_gridMinX, m_scaleX);
        const int y0 = Cell(room.minY, m_gridMinY, m_scaleY);
        const int y1 = Cell(room.maxY, m_gridMinY, m_scaleY);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                visit(static_cast<std::size_t>(y) * kGridCells + static_cast<std::size_t>(x),
                      x0 < x && x < x1 && y0 < y && y < y1);
    }

    void BuildGrid()
    {
        m_cells.assign(static_cast<std::size_t>(kGridCells) * kGridCells, GridCell{0, 0, 1});
        m_cellRooms.clear();
        // Rooms that can hold points must have finite rectangles for the
        // grid, and be few enough to count in a cell; otherwise every room
        // is tested.
        bool any = false;
        m_gridUsable = m_rooms.size() <= std::numeric_limits<std::uint16_t>::max();
        if (!m_gridUsable)
            return;
        for (const Rectangle& room : m_rooms) {
            if (!room.Ordered())
                continue;
            if (!room.Finite()) {
                m_gridUsable = false;
                return;
            }
            m_gridMinX = any ? std::min(m_gridMinX, room.minX) : room.minX;
            m_gridMaxX = any ? std::max(m_gridMaxX, room.maxX) : room.maxX;
            m_gridMinY = any ? std::min(m_gridMinY, room.minY) : room.minY;
            m_gridMaxY = any ? std::max(m_gridMaxY, room.maxY) : room.maxY;
            any = true;
        }
        if (!any) {
            // No room holds any point: the grid's empty range sends every
            // point to every room.
            m_gridMinX = m_gridMinY = 1.0f;
            m_gridMaxX = m_gridMaxY = -1.0f;
            return;
        }
        m_scaleX = Scale(m_gridMinX, m_gridMaxX);
        m_scaleY = Scale(m_gridMinY, m_gridMaxY);
        // The rooms of each cell side by side in one array, in room order:
        // counted, then placed.
        for (const Rectangle& room : m_rooms) {
            if (room.Ordered())
                ForEachCell(room, [this](std::size_t cell, bool whole) {
                    ++m_cells[cell].count;
                    m_cells[cell].whole &= whole ? 1 : 0;
                });
        }
        std::uint32_t start = 0;
        for (GridCell& cell : m_cells) {
            cell.start = start;
            start += cell.count;
            cell.count = 0;
        }
        m_cellRooms.resize(start);
        for (std::size_t index = 0; index < m_rooms.size(); ++index) {
            if (m_rooms[index].Ordered())
                ForEachCell(m_rooms[index], [&](std::size_t cell, bool) {
                    GridCell& entry = m_cells[cell];
                    m_cellRooms[entry.start + entry.count++] = static_cast<std::uint32_t>(index);
                });
        }
    }

    std::vector<Rectangle> m_rooms;
    std::vector<Rectangle> m_building;
    bool m_built = false;
    std::uint32_t m_version = 0;
    bool m_anyDrawn = false;
    std::vector<GridCell> m_cells;
    std::vector<std::uint32_t> m_cellRooms;
    bool m_gridUsable = false;
    float m_gridMinX = 0.0f;
    float m_gridMaxX = 0.0f;
    float m_gridMinY = 0.0f;
    float m_gridMaxY = 0.0f;
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
};

// Step 11: the gobs found in view go to the list their model asks for; the
// size test takes the world centres found as the gobs were filed.
void ClassifyGobs(const Scene& scene)
{
    for (Gob* gob : scene.GetGobs()) {
        const Model* model = gob->GetModel();
        if (model == nullptr)
            continue;
        const std::uint16_t classes = model->classification;
        if (!gob->IsInViewVolume() && (classes & Model::kClassDrawnOutOfView) == 0 && gob->IsDrawnOutOfView() == 0) {
            gob->SetNotDrawn(1);
            continue;
        }
        gob->SetNotDrawn(0);
        if (gob->HasStencilMark() != 0 || (classes & Model::kClassStencilMarked) != 0) {
            FrameMarkedGobs().push_back(gob);
        } else if ((classes & Model::kClassSecondGobList) != 0) {
            if (!CulledBySize(gob->GetFrameCentre(), gob->GetBoundsRadius(), kSecondGobRatio))
                FrameSecondGobs().push_back(gob);
        } else {
            FrameVisibleGobs().push_back(gob);
        }
    }
}

} // namespace

namespace GLRender {

FrameStatistics& GetFrameStatistics()
{
    static FrameStatistics statistics;
    return statistics;
}

} // namespace GLRender

// ---- The lists ----

void FrameTextureBuckets::Add(std::uint32_t textureName, PartTriMesh* part)
{
    if (textureName >= kBucketCount) {
        m_spill.push_back(part);
        return;
    }
    std::vector<PartTriMesh*>& bucket = m_buckets[textureName];
    if (bucket.empty())
        m_touched.push_back(textureName);
    bucket.push_back(part);
}

const std::vector<PartTriMesh*>& FrameTextureBuckets::GetBucket(std::uint32_t textureName) const
{
    static const std::vector<PartTriMesh*> none;
    return textureName < kBucketCount ? m_buckets[textureName] : none;
}

void FrameTextureBuckets::Reset()
{
    for (std::uint32_t name : m_touched)
        m_buckets[name].clear();
    m_touched.clear();
    m_spill.clear();
}

void FrameTextureBuckets::Remove(const Part* part)
{
    for (std::uint32_t name : m_touched)
        EraseEveryOccurrence(m_buckets[name], part);
    EraseEveryOccurrence(m_spill, part);
}

FrameTextureBuckets& GetFrameTextureBuckets()
{
    static FrameTextureBuckets buckets;
    return buckets;
}

std::vector<PartTriMesh*>& FrameBackgroundMeshes()
{
    static std::vector<PartTriMesh*> meshes;
    return meshes;
}

std::vector<Gob*>& FrameVisibleGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<Gob*>& FrameMarkedGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<Gob*>& FrameSecondGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<Gob*>& FrameLitGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<PartEmitter*>& FrameEmitters()
{
    static std::vector<PartEmitter*> emitters;
    return emitters;
}

std::vector<Part*>& FrameTriggers()
{
    static std::vector<Part*> triggers;
    return triggers;
}

std::vector<GrassPatch*>& FrameGrassCells()
{
    static std::vector<GrassPatch*> cells;
    return cells;
}

std::vector<GrassPatch*>& NearGrassCells()
{
    static std::vector<GrassPatch*> cells;
    return cells;
}

std::vector<GrassPatch*>& PreviousNearGrassCells()
{
    static std::vector<GrassPatch*> cells;
    return cells;
}

void ResetFrameLists()
{
    GetFrameTextureBuckets().Reset();
    FrameBackgroundMeshes().clear();
    FrameVisibleGobs().clear();
    FrameMarkedGobs().clear();
    FrameSecondGobs().clear();
    FrameLitGobs().clear();
    FrameEmitters().clear();
    FrameTriggers().clear();
    FrameGrassCells().clear();
    PreviousNearGrassCells() = NearGrassCells();
    NearGrassCells().clear();
}

void ClearGrassLists()
{
    NearGrassCells().clear();
    PreviousNearGrassCells().clear();
}

void RemoveGobFromFrameLists(Gob* gob)
{
    EraseLastOccurrence(FrameVisibleGobs(), gob);
    // The other gob lists are raw pointers too: a destroyed gob leaves them
    // all, so no pass of this frame draws it.
    EraseEveryOccurrence(FrameMarkedGobs(), gob);
    EraseEveryOccurrence(FrameSecondGobs(), gob);
    EraseEveryOccurrence(FrameLitGobs(), gob);
}

void RemovePartFromFrameLists(Part* part)
{
    if (part == nullptr)
        return;
    if (PartEmitter* emitter = part->AsEmitter())
        EraseEveryOccurrence(FrameEmitters(), emitter);
    EraseEveryOccurrence(FrameTriggers(), part);
}

// ---- Culling ----

void SetCullingCameraPosition(const Vector& position)
{
    g_cullingEye = position;
}

Vector PlaceGobForFrame(Gob& gob)
{
    return PlaceForFrame(gob);
}

int IsGobCulled(Gob* gob, const CameraPlane* planes, int planeCount)
{
    if (gob->IsInViewVolume())
        return 1;
    const Vector centre = WorldCentreOf(*gob);
    const float distanceSquared = DistanceSquared(g_cullingEye, centre);
    return GobCulledAt(*gob, centre, distanceSquared, MeshRatio(), planes, planeCount) ? 1 : 0;
}

int IsMeshCulled(PartTriMesh* mesh, const CameraPlane* planes, int planeCount)
{
    return MeshCulledWith(*mesh, mesh->GetMeshNode(), MeshRatio(), planes, planeCount) ? 1 : 0;
}

int IsEmitterCulled(PartEmitter* emitter, const CameraPlane* planes, int planeCount)
{
    const Vector position = EmitterPosition(emitter);
    const float radius = emitter->GetExtent();
    // Large emitters are judged by size as if no larger than the cap, so a
    // wide cloud stays in view from afar; the planes see their full reach.
    if (CulledBySize(position, std::min(radius, kEmitterSizeRadiusCap), kEmitterRatio))
        return 1;
    return SphereOutsideAny(planes, planeCount, position, radius) ? 1 : 0;
}

void AddMeshToFrameLists(PartTriMesh* mesh)
{
    const MeshNode* node = mesh->GetMeshNode();
    if (node != nullptr && node->backgroundGeometry != 0) {
        FrameBackgroundMeshes().push_back(mesh);
        return;
    }
    const std::uint32_t name = mesh->material != nullptr ? mesh->material->GetBaseTextureId() : 0;
    GetFrameTextureBuckets().Add(name, mesh);
}

// ---- Rooms ----

void GetRoomsToDraw(const Scene& scene, std::vector<SceneTreeNode*>& rooms)
{
    rooms.clear();
    SceneTreeNode* current = scene.GetCurrentRoom();
    if (current != nullptr && scene.GetDrawAllRooms() == 0) {
        rooms.push_back(current);
        rooms.insert(rooms.end(), current->visibleRooms.begin(), current->visibleRooms.end());
        return;
    }
    rooms = scene.GetRooms();
}

void VisitRoomForFrame(SceneTreeNode* room, Scene& /*scene*/, const CameraPlane* planes, int planeCount)
{
    if (room == nullptr || room->contents == nullptr)
        return;
    RoomContents& contents = *room->contents;
    VisitEmitters(contents, planes, planeCount);
    VisitMeshes(contents, planes, planeCount);
    VisitTriggers(contents, planes, planeCount);
    VisitGrass(contents, planes, planeCount);
}

// ---- Grass ----

void CollectNearGrass(SceneTreeNode* room, const Vector& point, float squaredRange)
{
    if (room == nullptr || room->contents == nullptr)
        return;
    for (GrassPatch* cell : room->contents->grassCells) {
        const float d = std::max(Distance(point, cell->GetCentre()) - cell->GetRadius(), 0.0f);
        if (d * d < squaredRange) {
            cell->SetDistance(d * d);
            NearGrassCells().push_back(cell);
        }
    }
}

void UpdateNearGrass()
{
    if (GLRender::GetRenderOptions().grass == 0 || !GLRender::IsGrassSupported())
        return;
    const std::vector<GrassPatch*>& near = NearGrassCells();
    for (GrassPatch* cell : near)
        cell->Build();
    for (GrassPatch* cell : PreviousNearGrassCells()) {
        if (!Contains(near, static_cast<const GrassPatch*>(cell)))
            cell->FreeBuffers();
    }
}

// ---- The preparation ----

void PrepareFrame(Scene& scene)
{
    SetLightsChanged(1);
    const std::vector<SceneTreeNode*>& allRooms = scene.GetRooms();
    if (allRooms.empty())
        return;

    ResetFrameLists();
    for (SceneTreeNode* room : allRooms) {
        if (room->contents == nullptr)
            continue;
        room->contents->frameGobs.clear();
        room->contents->frameLights.clear();
        room->contents->frameEmitters.clear();
    }

    // Without a rendering camera nothing is culled by planes, and distances
    // are measured from the focus point.
    Camera* camera = CurrentRenderCamera();
    const Vector eye = camera != nullptr ? camera->GetPosition() : scene.GetFocusPosition();
    float nearDistance = 0.0f;
    float farDistance = GetSceneViewDistance();
    if (camera != nullptr)
        camera->GetNearFar(nearDistance, farDistance);
    CameraPlane planes[Camera::kPlaneCount];
    const int planeCount = camera != nullptr ? Camera::kPlaneCount : 0;
    for (int i = 0; i < planeCount; ++i)
        planes[i] = camera->GetPlane(i);

    // The filing of AssignLightToRooms, AssignEmitterToRooms and
    // AssignGobToRooms, over the rooms' rectangles of this frame.
    static std::vector<SceneTreeNode*> roomsToDraw;
    GetRoomsToDraw(scene, roomsToDraw);
    static RoomRectangles rectangles;
    rectangles.Build(allRooms);
    rectangles.MarkDrawn(roomsToDraw);
    LightManager& lights = scene.GetLightManager();
    lights.ClearCandidates();
    lights.UpdateLightPositions();
    for (PartLight* light : lights.GetMovableLights())
        rectangles.File(light->worldPosition, light,
                        [](RoomContents* contents, PartLight* filed) { AppendFrameLight(contents, filed); });
    lights.CollectRoomLights(scene.GetDrawAllRooms() == 0 ? scene.GetCurrentRoom() : nullptr, allRooms);
    lights.GatherRoomLightsNear(scene.GetFocusPosition(), farDistance);

    for (PartEmitter* emitter : scene.GetEmitters()) {
        if (const Gob* owner = emitter->GetGob())
            rectangles.File(owner->GetPosition(), emitter,
                            [](RoomContents* contents, PartEmitter* filed) { AppendFrameEmitter(contents, filed); });
    }
    // Every gob's in-view mark is cleared (step 3) in the same walk that
    // places the gobs with a model and tests them against the frame's
    // planes and sizes, while their lines are at hand: a gob is tested the
    // same in every room, so the rooms' walk (step 10) leaves the gobs to
    // the filing, which marks those in view that a drawn room took. The
    // places are found first and filed after, so that the walk over the
    // gobs waits on no room list and one gob's loads overlap the next's.
    // A place keeps the room that alone took its point the last frame, and
    // the rooms' version then: a gob at the same place, with the rooms as
    // they were, goes to that room without a search.
    struct FilingPlace {
        Gob* gob;
        Vector point;
        float distanceSquared;
        bool everyRoom;
        bool inView;
        std::uint32_t room;
        std::uint32_t version;
    };
    static std::vector<FilingPlace> places;
    std::size_t placeCount = 0;
    SetCullingCameraPosition(eye);
    const SizeRatio meshRatio = MeshRatio();
    const FramePlanes framePlanes(planes, planeCount);
    for (Gob* gob : scene.GetGobs()) {
        gob->ClearViewVolumeFlag();
        const Model* model = gob->GetModel();
        if (model == nullptr)
            continue;
        if (placeCount == places.size())
            places.push_back({nullptr, {}, 0.0f, false, false, RoomRectangles::kNotOneRoom, 0});
        // Filled in place: a place built aside and copied in is read back
        // wider than it was written, which stalls every gob on the copy.
        FilingPlace& place = places[placeCount++];
        place.gob = gob;
        const Vector point = PlaceForFrame(*gob);
        const bool everyRoom = (model->classification & Model::kClassRoom) != 0;
        if (!(point == place.point) || everyRoom != place.everyRoom)
            place.room = RoomRectangles::kNotOneRoom;
        place.point = point;
        place.everyRoom = everyRoom;
        const Vector& centre = gob->GetFrameCentre();
        place.distanceSquared = DistanceSquared(eye, centre);
        place.inView = !GobCulledInFrame(*gob, centre, place.distanceSquared, meshRatio, framePlanes);
    }
    const std::uint32_t version = rectangles.GetVersion();
    for (std::size_t index = 0; index < placeCount; ++index) {
        FilingPlace& place = places[index];
        Gob* gob = place.gob;
        bool drawn = false;
        if (place.room != RoomRectangles::kNotOneRoom && place.version == version) {
            drawn = rectangles.FileInRoom(place.room, gob);
        } else if (place.everyRoom) {
            drawn = rectangles.FileEveryRoom(gob);
        } else {
            drawn = rectangles.File(
                place.point, gob, [](RoomContents* contents, Gob* filed) { AppendFrameGob(contents, filed); },
                &place.room);
            place.version = version;
        }
        if (drawn && place.inView && !gob->IsInViewVolume()) {
            gob->SetViewVolumeFlag();
            gob->SetCameraDistance(std::sqrt(place.distanceSquared));
        }
    }

    for (SceneTreeNode* room : roomsToDraw)
        CollectNearGrass(room, eye, GetGrassRange());
    UpdateNearGrass();
    for (SceneTreeNode* room : roomsToDraw) {
        SetCullingCameraPosition(eye);
        VisitRoomForFrame(room, scene, planes, planeCount);
    }

    lights.ChooseLights(scene.GetFocusPosition(), 1);
    ClassifyGobs(scene);
    if (camera != nullptr)
        camera->SetViewVolumeFlag();
}

// ---- The client's minigame ----

void SetMiniGameKindQuery(MiniGameKindQuery query)
{
    g_miniGameKindQuery = query;
}

MiniGameKindQuery GetMiniGameKindQuery()
{
    return g_miniGameKindQuery;
}

std::int32_t GetSceneMiniGameKind()
{
    return g_miniGameKindQuery != nullptr ? g_miniGameKindQuery() : 0;
}
