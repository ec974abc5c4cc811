/*
 * Decides which rooms hold an object and who gives it back at the end. Trigger parts are filed by
 * the centre of their bounds and stay until removed, while lights, emitters and gobs are appended
 * to the rooms' frame lists through one shared rectangle search that falls back to every room.
 * LinkRooms records visibility on both sides at once. Destroying a node releases its contents
 * first, returning each room part's model reference before deleting the part; triggers and frame
 * list entries are borrowed pointers and are left alone.
 */
#include "render/scene/SceneTreeNode.h"

#include <algorithm>

#include "render/models/Model.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Gob.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTrigger.h"
#include "render/scene/Scene.h"

namespace {

// A room part gives back its model reference before it goes; a gob's part
// is left to its gob.
template <class T>
void ReleaseRoomParts(std::vector<T*>& parts)
{
    while (!parts.empty()) {
        T* part = parts.back();
        parts.pop_back();
        if (part == nullptr || part->GetGob() != nullptr)
            continue;
        // This returns the reference HoldModel took when the part was filed. The node is reached
        // through the part, so it has to happen before the delete.
        if (Model* model = GetNodeModel(part->GetNode()))
            model->ReleaseReference();
        delete part;
    }
}

// Appends to the frame list of every room holding the point, or of every
// room when none does. The rooms are walked straight from the scene's list:
// a frame files every gob, light and emitter this way.
template <class T>
void FileByRectangle(Scene* scene, const Vector& point, T* item, void (*append)(RoomContents*, T*))
{
    const std::vector<SceneTreeNode*>& rooms = scene->GetRooms();
    bool filed = false;
    // The walk goes on after a match: edges count as inside, so a point on the border of two
    // touching rectangles is filed in both rooms.
    for (SceneTreeNode* room : rooms) {
        if (room->contents != nullptr && room->RectangleContains(point)) {
            append(room->contents, item);
            filed = true;
        }
    }
    if (filed)
        return;
    // A room with an empty box (100000 down to -100000) holds no point, so this fallback is the
    // only way its lists are filled.
    for (SceneTreeNode* room : rooms)
        if (room->contents != nullptr)
            append(room->contents, item);
}

} // namespace

SceneTreeNode::~SceneTreeNode()
{
    ReleaseRoomContents(this);
    delete roomGob;
    for (Gob* gob : ownGobs)
        delete gob;
}

void LinkRooms(SceneTreeNode* a, SceneTreeNode* b)
{
    if (a == nullptr || b == nullptr)
        return;
    // One search is enough because the two lists grow together below. When A's entry lists B and
    // B's later lists A, the second call finds the link and adds nothing.
    if (std::find(b->visibleRooms.begin(), b->visibleRooms.end(), a) != b->visibleRooms.end())
        return;
    b->visibleRooms.push_back(a);
    a->visibleRooms.push_back(b);
}

void ReleaseRoomContents(SceneTreeNode* node)
{
    if (node == nullptr || node->contents == nullptr)
        return;
    RoomContents* contents = node->contents;
    // Detached before anything is deleted, so a repeated call returns at once.
    node->contents = nullptr;
    // The walk mesh is one of the meshes.
    contents->walkMesh = nullptr;
    ReleaseRoomParts(contents->lights);
    ReleaseRoomParts(contents->meshes);
    ReleaseRoomParts(contents->emitters);
    while (!contents->grassCells.empty()) {
        delete contents->grassCells.back();
        contents->grassCells.pop_back();
    }
    delete contents;
}

void AddTriggerToRooms(Scene* scene, Part* part)
{
    PartTrigger* trigger = scene != nullptr && part != nullptr ? part->AsTrigger() : nullptr;
    if (trigger == nullptr)
        return;
    const Vector centre = (trigger->boundsMin + trigger->boundsMax) * 0.5f;
    for (int i = 0; i < scene->GetRoomCount(); ++i) {
        SceneTreeNode* room = scene->GetRoom(i);
        if (room->contents != nullptr && room->RectangleContains(centre))
            room->contents->triggers.push_back(trigger);
    }
}

void RemoveTriggerFromRooms(Scene* scene, Part* part)
{
    if (scene == nullptr || part == nullptr)
        return;
    for (int i = 0; i < scene->GetRoomCount(); ++i) {
        RoomContents* contents = scene->GetRoom(i)->contents;
        if (contents == nullptr)
            continue;
        // The search runs from the back and drops at most one entry per room, the latest. An erase
        // needs a forward iterator, and stepping the reverse one on before base() gives the one
        // for the same element.
        const auto found = std::find(contents->triggers.rbegin(), contents->triggers.rend(), part);
        if (found != contents->triggers.rend())
            contents->triggers.erase(std::next(found).base());
    }
}

void AssignLightToRooms(Scene* scene, PartLight* light)
{
    if (scene != nullptr && light != nullptr)
        FileByRectangle(scene, light->worldPosition, light, &AppendFrameLight);
}

void AssignEmitterToRooms(Scene* scene, PartEmitter* emitter)
{
    const Gob* owner = emitter != nullptr ? emitter->GetGob() : nullptr;
    if (scene != nullptr && owner != nullptr)
        FileByRectangle(scene, owner->GetPosition(), emitter, &AppendFrameEmitter);
}

void AssignGobToRooms(Scene* scene, Gob* gob)
{
    if (scene == nullptr || gob == nullptr)
        return;
    const Model* model = gob->GetModel();
    const std::uint16_t classification = model != nullptr ? model->classification : 0;
    // Called ahead of the class test because it also stores the gob's frame centre, which a room
    // model's gob needs although its filing point goes unused.
    const Vector filingPoint = PlaceGobForFrame(*gob);
    if ((classification & Model::kClassRoom) != 0) {
        for (SceneTreeNode* room : scene->GetRooms())
            if (room->contents != nullptr)
                AppendFrameGob(room->contents, gob);
        return;
    }
    FileByRectangle(scene, filingPoint, gob, &AppendFrameGob);
}

void VisitTree(SceneTreeNode* node, RoomVisitor visitor, void* data)
{
    if (node != nullptr && visitor != nullptr)
        visitor(node, data);
}

void VisitNodesNear(SceneTreeNode* node, const Vector& point, RoomNearVisitor visitor, float squaredRange)
{
    if (node != nullptr && visitor != nullptr)
        visitor(node, point, squaredRange);
}

void VisitVisibleNodes(SceneTreeNode* node, const Vector& /*eye*/, const std::vector<float>& planes,
                       RoomViewVisitor visitor, void* data)
{
    if (node != nullptr && visitor != nullptr)
        visitor(node, data, planes);
}
