// The scene's room nodes: one per room model of an area's layout, each with
// its world box, the contents the room builder filed into it and the rooms
// that can be seen from it.
#pragma once

#include <vector>

#include "exobase/Vector.h"

class Gob;
class Part;
class PartEmitter;
class PartLight;

// What lies in one room. The room's own parts (no owner gob) belong to the
// record; the frame lists are refilled every frame and own nothing.
struct RoomContents {
    std::vector<PartLight*> lights;
    std::vector<Part*> meshes;
    std::vector<PartEmitter*> emitters;
    // The room's last AABB mesh, the one segment tests walk.
    Part* walkMesh = nullptr;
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
    ~SceneTreeNode();
    SceneTreeNode(const SceneTreeNode&) = delete;
    SceneTreeNode& operator=(const SceneTreeNode&) = delete;

    void MakeBoxEmpty()
    {
        boxMin = {kEmptyBoxMin, kEmptyBoxMin, kEmptyBoxMin};
        boxMax = {kEmptyBoxMax, kEmptyBoxMax, kEmptyBoxMax};
    }
    bool HasEmptyBox() const { return boxMin.x > boxMax.x; }

    Vector boxMin{kEmptyBoxMin, kEmptyBoxMin, kEmptyBoxMin};
    Vector boxMax{kEmptyBoxMax, kEmptyBoxMax, kEmptyBoxMax};
    RoomContents* contents = nullptr;
    std::vector<SceneTreeNode*> visibleRooms;
    // Gobs the room builder made for the room's reference parts; the room
    // deletes them.
    std::vector<Gob*> ownGobs;
    // The gob of an animated room, which the room builder hands to its
    // caller: the caller deletes it.
    Gob* roomGob = nullptr;
    char name[kNameSize] = {};
};

// Makes two rooms visible to each other: a is appended to b's list and b to
// a's, unless a is already in b's list (a's own list is not searched).
void LinkRooms(SceneTreeNode* a, SceneTreeNode* b);
