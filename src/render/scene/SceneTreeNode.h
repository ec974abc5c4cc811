// The scene's room nodes: one per room model of an area's layout, each with
// its world box, the contents the room builder filed into it and the rooms
// that can be seen from it. The frame preparation files the scene's moving
// lights, emitters and gobs into the rooms they stand in every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

class Gob;
class GrassPatch;
class Part;
class PartEmitter;
class PartLight;
class Scene;

// What lies in one room. The room's own parts (no owner gob) and grass
// patches belong to the record; the frame lists are refilled every frame
// and own nothing.
// What the frame's culling reads of four room meshes, side by side with
// the other meshes of their room, each value of the four together: where
// each one's size is measured from (its position and its world centre),
// its radius and its world box. The lanes of parts that are not meshes,
// and those past the room's last mesh, are skipped.
struct alignas(64) RoomMeshBlock {
    static constexpr int kLanes = 4;
    float positionX[kLanes] = {};
    float positionY[kLanes] = {};
    float positionZ[kLanes] = {};
    // The position when the part has no mesh node.
    float centreX[kLanes] = {};
    float centreY[kLanes] = {};
    float centreZ[kLanes] = {};
    float radius[kLanes] = {};
    // The box's low corner's x, y and z, then its high corner's.
    float box[6][kLanes] = {};
    Part* parts[kLanes] = {};
    // A bit a lane, set for a mesh; and for a mesh of background geometry.
    std::uint8_t meshLanes = 0;
    std::uint8_t backgroundLanes = 0;
};

struct RoomContents {
    RoomContents() = default;
    RoomContents(const RoomContents&) = delete;
    RoomContents& operator=(const RoomContents&) = delete;

    // Makes the frame record the meshes again: what moves a room mesh, or
    // changes its node or box, after a frame recorded it calls this. The
    // frame records a part it finds in the list in place of another by
    // itself.
    void MarkMeshesMoved() { meshBlocks.clear(); }

    std::vector<PartLight*> lights;
    std::vector<Part*> meshes;
    std::vector<PartEmitter*> emitters;
    // Trigger parts whose centre lies in the room; their creator owns them.
    std::vector<Part*> triggers;
    std::vector<GrassPatch*> grassCells;
    // The room's last AABB mesh, the one segment tests walk.
    Part* walkMesh = nullptr;
    // The frame's records of the meshes, four to a block in their order.
    std::vector<RoomMeshBlock> meshBlocks;
    std::vector<Gob*> frameGobs;
    std::vector<PartLight*> frameLights;
    std::vector<PartEmitter*> frameEmitters;
};

struct SceneTreeNode {
    static constexpr int kNameSize = 64;
    // The corners of an empty box.
    static constexpr float kEmptyBoxMin = 100000.0f;
    static constexpr float kEmptyBoxMax = -100000.0f;

    SceneTreeNode() = default;
    // Releases the contents (ReleaseRoomContents), then deletes the room's
    // gob and the gobs made for its references.
    ~SceneTreeNode();
    SceneTreeNode(const SceneTreeNode&) = delete;
    SceneTreeNode& operator=(const SceneTreeNode&) = delete;

    void MakeBoxEmpty()
    {
        boxMin = {kEmptyBoxMin, kEmptyBoxMin, kEmptyBoxMin};
        boxMax = {kEmptyBoxMax, kEmptyBoxMax, kEmptyBoxMax};
    }
    bool HasEmptyBox() const { return boxMin.x > boxMax.x; }
    // The room's rectangle (its box in x and y) holds the point, edges
    // included.
    bool RectangleContains(const Vector& point) const
    {
        return point.x >= boxMin.x && point.x <= boxMax.x && point.y >= boxMin.y && point.y <= boxMax.y;
    }

    Vector boxMin{kEmptyBoxMin, kEmptyBoxMin, kEmptyBoxMin};
    Vector boxMax{kEmptyBoxMax, kEmptyBoxMax, kEmptyBoxMax};
    RoomContents* contents = nullptr;
    std::vector<SceneTreeNode*> visibleRooms;
    // Gobs the room builder made for the room's reference parts.
    std::vector<Gob*> ownGobs;
    // The gob of an animated room; the room deletes it with the others.
    Gob* roomGob = nullptr;
    char name[kNameSize] = {};
};

// The grass grid of one room build: square cells of kCellSize units over
// the room's walk meshes, from their minimum corner (x, y); a cell's patch
// is made when its first grassy face arrives.
struct RoomGrassGrid {
    static constexpr float kCellSize = 2.6f;
    // A grid never has fewer than one row and column, nor more than this.
    static constexpr int kMaxCells = 1024;

    GrassPatch*& At(int row, int column)
    {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }

    Vector origin;
    int rows = 0;
    int columns = 0;
    std::vector<GrassPatch*> cells;
};

// Makes two rooms visible to each other: a is appended to b's list and b to
// a's, unless a is already in b's list (a's own list is not searched).
void LinkRooms(SceneTreeNode* a, SceneTreeNode* b);

// Gives back the room's own lights, meshes and emitters (each part that
// belongs to no gob returns its model reference and is deleted, from the
// last entry to the first), deletes its grass patches and then the record.
void ReleaseRoomContents(SceneTreeNode* node);

// Trigger parts are filed in every room whose rectangle holds the centre of
// their bounds, and in none when no room does.
void AddTriggerToRooms(Scene* scene, Part* part);
void RemoveTriggerFromRooms(Scene* scene, Part* part);

// The per-frame filing: appended without a duplicate test (inline, as the
// frame files every gob with them).
inline void AppendFrameGob(RoomContents* contents, Gob* gob)
{
    contents->frameGobs.push_back(gob);
}
inline void AppendFrameLight(RoomContents* contents, PartLight* light)
{
    contents->frameLights.push_back(light);
}
inline void AppendFrameEmitter(RoomContents* contents, PartEmitter* emitter)
{
    contents->frameEmitters.push_back(emitter);
}
// Each object goes to every room whose rectangle holds its point, or to
// every room when none does: it is still drawn wherever a room is.
void AssignLightToRooms(Scene* scene, PartLight* light);
// Emitters without an owner gob are drawn through their room's own list
// and are not filed.
void AssignEmitterToRooms(Scene* scene, PartEmitter* emitter);
// Characters stand at their position, other gobs at their box centre; a
// gob of a room model goes to every room.
void AssignGobToRooms(Scene* scene, Gob* gob);
// Keeps the gob's world centre as its frame centre, for the culling of the
// rooms it is filed in, and gives the point AssignGobToRooms files a gob of
// an ordinary model by: both turned by one orientation.
Vector PlaceGobForFrame(Gob& gob);

// The plane-tree traversals over a room. A room has no plane and no
// children, so each calls its visitor once, for the room.
using RoomVisitor = void (*)(SceneTreeNode* node, void* data);
using RoomNearVisitor = void (*)(SceneTreeNode* node, const Vector& point, float squaredRange);
using RoomViewVisitor = void (*)(SceneTreeNode* node, void* data, const std::vector<float>& planes);
void VisitTree(SceneTreeNode* node, RoomVisitor visitor, void* data);
void VisitNodesNear(SceneTreeNode* node, const Vector& point, RoomNearVisitor visitor, float squaredRange);
void VisitVisibleNodes(SceneTreeNode* node, const Vector& eye, const std::vector<float>& planes,
                       RoomViewVisitor visitor, void* data);
