// The frame's render lists: what the frame preparation found visible in the
// scene being drawn, for the scene's passes to draw in the same frame. The
// preparation refiles the moving lights, emitters and gobs into the rooms
// they stand in, walks the rooms to draw with the camera's frustum, culls
// their contents by planes and by projected size, and chooses the lights
// of the focus point. Entries are raw pointers: gobs, emitters and
// triggers leave the lists as they are destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

class Gob;
class GrassPatch;
class Part;
class PartEmitter;
class PartLight;
class PartTriMesh;
class Scene;
struct CameraPlane;
struct SceneTreeNode;

// The opaque room meshes of the frame, grouped by the GL name of their base
// texture so that each texture is bound once. Names from 5000 on have no
// bucket and go to a spill list, drawn each binding its own texture.
class FrameTextureBuckets {
public:
    static constexpr std::uint32_t kBucketCount = 5000;

    void Add(std::uint32_t textureName, PartTriMesh* part);
    const std::vector<PartTriMesh*>& GetBucket(std::uint32_t textureName) const;
    // The buckets given parts since the last reset, in the order first
    // given: the pass draws those the static texture order leaves out.
    const std::vector<std::uint32_t>& GetTouchedBuckets() const { return m_touched; }
    const std::vector<PartTriMesh*>& GetSpill() const { return m_spill; }
    // Empties every bucket given parts and the spill list.
    void Reset();
    // Takes a part out wherever it is listed.
    void Remove(const Part* part);

private:
    std::vector<std::vector<PartTriMesh*>> m_buckets = std::vector<std::vector<PartTriMesh*>>(kBucketCount);
    std::vector<std::uint32_t> m_touched;
    std::vector<PartTriMesh*> m_spill;
};

FrameTextureBuckets& GetFrameTextureBuckets();
// Visible room meshes of background geometry, drawn before the buckets.
std::vector<PartTriMesh*>& FrameBackgroundMeshes();
// Visible gobs of ordinary models, drawn from the end.
std::vector<Gob*>& FrameVisibleGobs();
// Visible gobs drawn into the stencil for the post effects.
std::vector<Gob*>& FrameMarkedGobs();
// Visible gobs drawn through the second gob list with lights of their own.
std::vector<Gob*>& FrameSecondGobs();
// Gobs queued by gob rendering for the blended pass.
std::vector<Gob*>& FrameLitGobs();
std::vector<PartEmitter*>& FrameEmitters();
std::vector<Part*>& FrameTriggers();
std::vector<GrassPatch*>& FrameGrassCells();
// The grass cells near the camera this frame and in the frame before.
std::vector<GrassPatch*>& NearGrassCells();
std::vector<GrassPatch*>& PreviousNearGrassCells();

// Empties every list for a new frame, keeping their storage; this frame's
// near grass cells become the previous frame's.
void ResetFrameLists();
// Empties the near grass lists (a scene going takes its cells with it).
void ClearGrassLists();
// Fills the lists for the scene the current camera draws; a scene without
// rooms prepares nothing.
void PrepareFrame(Scene& scene);
// Take a destroyed object out of the lists.
void RemoveGobFromFrameLists(Gob* gob);
void RemovePartFromFrameLists(Part* part);

// RotateVector's rotation, the same sums, as a matrix found once: the frame
// turns two points of every gob (its filing point and its bounds centre) by
// one orientation.
class FrameTurn {
public:
    explicit FrameTurn(const Quaternion& q) : m_identity(q.w == 1.0f || q.w == -1.0f)
    {
        const float w = q.w;
        const float x = q.x;
        const float y = q.y;
        const float z = q.z;
        m_rows[0] = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w), 2.0f * (x * z + y * w)};
        m_rows[1] = {2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - x * w)};
        m_rows[2] = {2.0f * (x * z - y * w), 2.0f * (y * z + x * w), 1.0f - 2.0f * (x * x + y * y)};
    }

    Vector operator()(const Vector& v) const
    {
        if (m_identity)
            return v;
        return {DotProduct(m_rows[0], v), DotProduct(m_rows[1], v), DotProduct(m_rows[2], v)};
    }

private:
    bool m_identity;
    Vector m_rows[3];
};

inline Vector RotateForFrame(const Quaternion& q, const Vector& v)
{
    return FrameTurn(q)(v);
}

// The rooms to walk this frame: the current room and the rooms it sees
// while the scene draws by visibility, else every room.
void GetRoomsToDraw(const Scene& scene, std::vector<SceneTreeNode*>& rooms);
// Culls one room's emitters, meshes, triggers and grass into the frame
// lists; the frame's gobs are culled as they are filed into the rooms.
void VisitRoomForFrame(SceneTreeNode* room, Scene& scene, const CameraPlane* planes, int planeCount);
// 1 when the object is to be skipped this frame, 0 when it is visible.
int IsMeshCulled(PartTriMesh* mesh, const CameraPlane* planes, int planeCount);
int IsEmitterCulled(PartEmitter* emitter, const CameraPlane* planes, int planeCount);
int IsGobCulled(Gob* gob, const CameraPlane* planes, int planeCount);
// Files a visible room mesh into the background list or its bucket.
void AddMeshToFrameLists(PartTriMesh* mesh);
// The point all size tests of this frame measure from.
void SetCullingCameraPosition(const Vector& position);

// The grass visitor: the room's cells nearer the point than the squared
// range join the near cells with their squared distance.
void CollectNearGrass(SceneTreeNode* room, const Vector& point, float squaredRange);
// Builds the near cells' grass and releases the grass of cells left behind.
void UpdateNearGrass();

// The client's answer to whether its current area runs a minigame (the
// minigame's type plus one, 0 for none), which makes size culling keep
// smaller meshes. The client installs it at its start-up; 0 until then.
using MiniGameKindQuery = std::int32_t (*)();
void SetMiniGameKindQuery(MiniGameKindQuery query);
MiniGameKindQuery GetMiniGameKindQuery();
std::int32_t GetSceneMiniGameKind();
