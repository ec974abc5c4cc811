// The scene's rooms: reading the area layout's room and track lines,
// building room nodes from room models, and the visibility text that says
// which rooms are seen from which.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <limits>
#include <span>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Scene.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/SceneTreeNode.h"
#include "render/textures/Texture.h"

namespace {

// A word read from a line: long enough that a name over the room name field
// is seen whole enough to be refused.
constexpr int kWordSize = 256;
#define ZEL_WORD_SCAN "%255s"

void Warn(const std::string& message)
{
    ReportExoWarning(__LINE__, __FILE_NAME__, message.c_str());
}

bool NameFitsRoom(const char* name)
{
    return std::strlen(name) < static_cast<std::size_t>(SceneTreeNode::kNameSize);
}

// A name and a finite position, as "%s %f%f%f"; false for a line that lacks
// any of them.
bool ReadPlacement(const char* line, char (&name)[kWordSize], Vector& position)
{
    return std::sscanf(line, ZEL_WORD_SCAN " %f%f%f", name, &position.x, &position.y, &position.z) == 4 &&
           position.IsFinite();
}

// The count after a keyword line's first word; 0 when there is none or it
// is negative.
int ReadKeywordCount(const char* line)
{
    int count = 0;
    if (std::sscanf(line, "%*s %d", &count) != 1 || count < 0)
        return 0;
    return count;
}

bool FirstWordIs(const char* line, const char* keyword)
{
    const std::size_t length = std::strlen(keyword);
    return strncasecmp(line, keyword, length) == 0 &&
           (line[length] == '\0' || std::isspace(static_cast<unsigned char>(line[length])));
}

// A part and the world transform the flattening gives it.
struct PlacedPart {
    Part* part = nullptr;
    Vector position;
    Quaternion orientation;
};

PlacedPart PlaceChild(const PlacedPart& parent, Part* child)
{
    return {child, parent.position + RotateVector(parent.orientation, child->position),
            parent.orientation * child->orientation};
}

// A reference part places another model: a gob of it stands in the room at
// the part's world transform, its "default" animation started.
void CreateRoomReferenceGob(Scene& scene, Part* part, SceneTreeNode& room)
{
    const ReferenceNode* node = AsReferenceNode(part->GetNode());
    if (node == nullptr)
        return;
    char modelName[sizeof node->refModel + 1] = {};
    std::memcpy(modelName, node->refModel, sizeof node->refModel);
    Gob* gob = CreateModelGob(modelName, nullptr, nullptr, nullptr);
    if (gob == nullptr)
        return;
    gob->SetPosition(part->position);
    gob->SetOrientation(part->orientation);
    StartReferenceAnimation(gob);
    gob->MoveToScene(&scene);
    room.ownGobs.push_back(gob);
}

// Takes the room's part tree apart into world space, parents before
// children: each part leaves its parent and takes its world transform as its
// own. With keptChildName, the root and its child of that name (case
// ignored) stay together with the room's gob and only the root's other
// children are taken.
std::vector<Part*> FlattenRoomParts(Scene& scene, Part* root, const char* keptChildName, const PlacedPart& placement,
                                    SceneTreeNode& room)
{
    std::vector<Part*> parts;
    if (root == nullptr)
        return parts;
    const PlacedPart placedRoot{root, placement.position + RotateVector(placement.orientation, root->position),
                                placement.orientation * root->orientation};
    std::deque<PlacedPart> queue;
    if (keptChildName == nullptr) {
        queue.push_back(placedRoot);
    } else {
        Part* kept = nullptr;
        for (Part* child : root->children) {
            if (kept == nullptr && _stricmp(child->GetName(), keptChildName) == 0)
                kept = child;
            else
                queue.push_back(PlaceChild(placedRoot, child));
        }
        root->children.clear();
        if (kept != nullptr)
            root->children.push_back(kept);
    }
    while (!queue.empty()) {
        const PlacedPart placed = queue.front();
        queue.pop_front();
        Part* part = placed.part;
        for (Part* child : part->children)
            queue.push_back(PlaceChild(placed, child));
        // Unlinked, so that deleting a part never deletes another.
        part->children.clear();
        part->parent = nullptr;
        if (Gob* owner = part->GetGob()) {
            if (PartLight* light = part->AsLight())
                owner->ForgetStaticLight(light);
            part->SetGob(nullptr);
        }
        part->position = placed.position;
        part->orientation = placed.orientation;
        if (part->AsReference() != nullptr)
            CreateRoomReferenceGob(scene, part, room);
        parts.push_back(part);
    }
    return parts;
}

float RoundToThousandth(float value)
{
    return std::round(value * 1000.0f) / 1000.0f;
}

// The mesh's box in world space around the points of its space.
void PlaceWorldBox(PartTriMesh& mesh, std::span<const Vector> points)
{
    Vector low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Vector high = low * -1.0f;
    for (const Vector& point : points) {
        Vector world = RotateVector(mesh.orientation, point * mesh.scale) + mesh.position;
        world = {RoundToThousandth(world.x), RoundToThousandth(world.y), RoundToThousandth(world.z)};
        low = MinVector(low, world);
        high = MaxVector(high, world);
    }
    mesh.worldBoxMin = low;
    mesh.worldBoxMax = high;
}

// The box from the mesh's vertices; an animated mesh's vertices move, so
// its box is its node's bounds in the world. False for a mesh without
// vertices.
bool ComputeWorldBox(PartTriMesh& mesh)
{
    const MeshNode* node = mesh.GetMeshNode();
    if (node == nullptr || node->vertexCount <= 0)
        return false;
    if (mesh.AsAnimMesh() != nullptr) {
        std::array<Vector, 8> corners;
        for (std::size_t i = 0; i < corners.size(); ++i)
            corners[i] = {(i & 1) != 0 ? node->boundsMax.x : node->boundsMin.x,
                          (i & 2) != 0 ? node->boundsMax.y : node->boundsMin.y,
                          (i & 4) != 0 ? node->boundsMax.z : node->boundsMin.z};
        PlaceWorldBox(mesh, corners);
        return true;
    }
    if (node->vertexPositions == nullptr)
        return false;
    PlaceWorldBox(mesh, {node->vertexPositions, static_cast<std::size_t>(node->vertexCount)});
    return true;
}

void GrowBox(Vector& boxMin, Vector& boxMax, const PartTriMesh& mesh)
{
    boxMin = MinVector(boxMin, mesh.worldBoxMin);
    boxMax = MaxVector(boxMax, mesh.worldBoxMax);
}

// The part's model keeps one reference for each part the room holds.
void HoldModel(const Part* part)
{
    if (Model* model = GetNodeModel(part->GetNode()))
        model->AddReference();
}

// A grid over the walk meshes' box, from 1 to kMaxCells cells each way;
// false for a box that is inverted or not finite.
bool SizeGrassGrid(const Vector& boxMin, const Vector& boxMax, RoomGrassGrid& grid)
{
    const float rows = std::ceil((boxMax.x - boxMin.x) / RoomGrassGrid::kCellSize);
    const float columns = std::ceil((boxMax.y - boxMin.y) / RoomGrassGrid::kCellSize);
    if (!std::isfinite(rows) || !std::isfinite(columns) || rows < 0.0f || columns < 0.0f)
        return false;
    const auto cap = [](float count) {
        return static_cast<int>(std::clamp(count, 1.0f, static_cast<float>(RoomGrassGrid::kMaxCells)));
    };
    grid.origin = {boxMin.x, boxMin.y, 0.0f};
    grid.rows = cap(rows);
    grid.columns = cap(columns);
    grid.cells.assign(static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns), nullptr);
    return true;
}

// Files the flattened parts: meshes, lights and emitters join the room's
// contents (each holding its model), the rest are deleted. The walk meshes
// make the room's grass grid.
void FileRoomParts(Scene& scene, const std::vector<Part*>& parts, SceneTreeNode& room)
{
    RoomContents& contents = *room.contents;
    std::vector<Part*> walkMeshes;
    Vector walkMin{SceneTreeNode::kEmptyBoxMin, SceneTreeNode::kEmptyBoxMin, SceneTreeNode::kEmptyBoxMin};
    Vector walkMax{SceneTreeNode::kEmptyBoxMax, SceneTreeNode::kEmptyBoxMax, SceneTreeNode::kEmptyBoxMax};
    for (Part* part : parts) {
        if (PartTriMesh* mesh = part->AsTriMesh()) {
            const MeshNode* node = mesh->GetMeshNode();
            const bool placed = ComputeWorldBox(*mesh);
            // Animated meshes and background geometry leave the room's box.
            if (placed && mesh->AsAnimMesh() == nullptr && node->backgroundGeometry == 0)
                GrowBox(room.boxMin, room.boxMax, *mesh);
            HoldModel(part);
            contents.meshes.push_back(part);
            if (mesh->AsAABB() != nullptr) {
                contents.walkMesh = part;
                walkMeshes.push_back(part);
                if (placed)
                    GrowBox(walkMin, walkMax, *mesh);
            }
        } else if (PartLight* light = part->AsLight()) {
            scene.GetLightManager().AddLight(light);
            contents.lights.push_back(light);
            HoldModel(part);
        } else if (PartEmitter* emitter = part->AsEmitter()) {
            contents.emitters.push_back(emitter);
            HoldModel(part);
        } else {
            delete part;
        }
    }
    RoomGrassGrid grid;
    if (walkMeshes.empty() || !SizeGrassGrid(walkMin, walkMax, grid))
        return;
    for (Part* walkMesh : walkMeshes)
        scene.AddGrassFaces(walkMesh, grid);
    for (GrassPatch* patch : grid.cells) {
        if (patch == nullptr)
            continue;
        patch->ComputeBoundingSphere();
        contents.grassCells.push_back(patch);
    }
}

} // namespace

int Scene::ReadLayout(const char* name)
{
    if (name == nullptr)
        return 0;
    int sizeValue = 0;
    TextStream* stream = OpenTextStream(name, "lyt", &sizeValue, 0);
    if (stream == nullptr)
        return 0;
    const std::string fileName = std::string(name) + ".lyt";
    int roomsToRead = 0;
    int tracksToRead = 0;
    while (char* line = ReadTextLineFrom(stream)) {
        while (*line == ' ' || *line == '\t')
            ++line;
        char word[kWordSize];
        Vector position;
        if (roomsToRead > 0) {
            --roomsToRead;
            if (!ReadPlacement(line, word, position)) {
                Warn("A room line of " + fileName + " lacks its name or position");
            } else if (!NameFitsRoom(word)) {
                Warn("The room name " + std::string(word) + " of " + fileName + " is longer than " +
                     std::to_string(SceneTreeNode::kNameSize - 1) + " characters");
            } else {
                BuildRooms(word, position, Quaternion{});
            }
        }
        if (FirstWordIs(line, "roomcount"))
            roomsToRead = ReadKeywordCount(line);
        if (tracksToRead > 0) {
            --tracksToRead;
            if (ReadPlacement(line, word, position)) {
                if (Gob* track = CreateModelGob(word, word, nullptr, nullptr)) {
                    track->MoveToScene(this);
                    track->SetPosition(position.x, position.y, position.z);
                }
            }
        }
        if (FirstWordIs(line, "trackcount"))
            tracksToRead = ReadKeywordCount(line);
    }
    CloseTextStream(stream, sizeValue);
    ReadVisibility(name);
    return GetRoomCount();
}

Gob* Scene::BuildRooms(const char* modelName, const Vector& position, const Quaternion& orientation)
{
    if (modelName == nullptr)
        return nullptr;
    if (!NameFitsRoom(modelName)) {
        Warn("The room model name " + std::string(modelName) + " is longer than " +
             std::to_string(SceneTreeNode::kNameSize - 1) + " characters");
        return nullptr;
    }
    // The room's textures belong to the static budget class.
    const StaticTextureScope staticTextures;
    Model* model = FindOrLoadModel(modelName);
    if (model == nullptr)
        return nullptr;
    model->classification |= Model::kClassRoom;

    auto* room = new SceneTreeNode;
    std::snprintf(room->name, sizeof room->name, "%s", modelName);
    room->contents = new RoomContents;

    // An animated room has a node named after the model with "a" appended
    // (in this case exactly); a gob of the model animates that subtree.
    const std::string animatedNodeName = std::string(modelName) + "a";
    const bool animated = std::any_of(model->nodeNames.begin(), model->nodeNames.end(), [&](const char* nodeName) {
        return nodeName != nullptr && animatedNodeName == nodeName;
    });
    Gob* gob = animated ? CreateModelGob(modelName, nullptr, nullptr, nullptr) : nullptr;
    Part* root = nullptr;
    if (gob != nullptr) {
        gob->SetPosition(position);
        gob->SetOrientation(orientation);
        root = gob->GetRootPart();
    } else {
        root = BuildPartTreeAndFinish(model->rootNode, nullptr);
        SetUpMeshParts(nullptr, root);
    }

    const std::vector<Part*> parts =
        FlattenRoomParts(*this, root, gob != nullptr ? animatedNodeName.c_str() : nullptr,
                         PlacedPart{nullptr, position, orientation}, *room);
    if (gob != nullptr) {
        // Only the animated subtree stays with the gob.
        gob->MarkPartSummaryDirty();
        gob->ComputeBoundingBox();
        gob->MoveToScene(this);
        room->roomGob = gob;
    }
    FileRoomParts(*this, parts, *room);
    if (room->contents->walkMesh == nullptr)
        room->MakeBoxEmpty();
    m_rooms.push_back(room);
    return room->roomGob;
}

void Scene::AddGrassFaces(Part* walkMesh, RoomGrassGrid& grid)
{
    PartTriMesh* mesh = walkMesh != nullptr ? walkMesh->AsTriMesh() : nullptr;
    const MeshNode* node = mesh != nullptr ? mesh->GetMeshNode() : nullptr;
    if (node == nullptr || node->vertexPositions == nullptr || grid.rows <= 0 || grid.columns <= 0)
        return;
    Vector position;
    Quaternion orientation;
    walkMesh->GetWorldTransform(position, orientation);
    const auto cell = [](float offset, int count) {
        const float index = std::floor(offset / RoomGrassGrid::kCellSize);
        return static_cast<int>(std::clamp(index, 0.0f, static_cast<float>(count - 1)));
    };
    for (const MeshFace& face : node->faces) {
        if (!GLRender::IsGrassAreaType(face.surfaceId))
            continue;
        Vector centre;
        bool valid = true;
        for (const std::int16_t index : face.vertexIndices) {
            valid = valid && index >= 0 && index < node->vertexCount;
            if (valid)
                centre = centre + node->vertexPositions[index];
        }
        if (!valid)
            continue;
        Vector world = RotateVector(orientation, centre * 0.33333334f) + position;
        world = {RoundToThousandth(world.x), RoundToThousandth(world.y), RoundToThousandth(world.z)};
        if (!std::isfinite(world.x) || !std::isfinite(world.y))
            continue;
        GrassPatch*& patch =
            grid.At(cell(world.x - grid.origin.x, grid.rows), cell(world.y - grid.origin.y, grid.columns));
        if (patch == nullptr)
            patch = new GrassPatch;
        patch->AddFace(face, mesh, *node);
        m_hasGrass = 1;
    }
}

RoomNode* Scene::FindRoom(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (RoomNode* room : m_rooms)
        if (strcasecmp(room->name, name) == 0)
            return room;
    return nullptr;
}

int Scene::ReadVisibility(const char* name)
{
    for (RoomNode* room : m_rooms)
        room->visibleRooms.clear();
    if (name == nullptr)
        return 0;
    int sizeValue = 0;
    TextStream* stream = OpenTextStream(name, "vis", &sizeValue, 0);
    if (stream == nullptr)
        return 0;
    while (const char* line = ReadTextLineFrom(stream)) {
        // An entry line needs both its name and its count.
        char entryName[kWordSize];
        int count = 0;
        if (std::sscanf(line, ZEL_WORD_SCAN "%d", entryName, &count) != 2 || count <= 0)
            continue;
        RoomNode* entry = FindRoom(entryName);
        if (entry == nullptr)
            continue;
        for (int i = 0; i < count; ++i) {
            const char* listed = ReadTextLineFrom(stream);
            if (listed == nullptr)
                break;
            char listedName[kWordSize];
            if (std::sscanf(listed, ZEL_WORD_SCAN, listedName) != 1)
                continue;
            if (RoomNode* room = FindRoom(listedName))
                LinkRooms(room, entry);
        }
    }
    CloseTextStream(stream, sizeValue);
    return 1;
}

int Scene::WriteVisibility(const char* directory, const char* name)
{
    if (name == nullptr)
        return 0;
    const std::string folder = directory != nullptr && directory[0] != '\0' ? directory : ".";
    const std::string target = folder + "/" + name + ".VIS";
    const std::string temporary = target + ".tmp";
    char targetPath[Zel::kMaxPathBuffer];
    char temporaryPath[Zel::kMaxPathBuffer];
    if (!Zel::TranslateWindowsPathChecked(target.c_str(), targetPath, sizeof targetPath) ||
        !Zel::TranslateWindowsPathChecked(temporary.c_str(), temporaryPath, sizeof temporaryPath))
        return 0;
    std::FILE* file = Zel::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return 0;
    bool written = true;
    for (const RoomNode* room : m_rooms) {
        written = written && std::fprintf(file, "%s %d\n", room->name, static_cast<int>(room->visibleRooms.size())) > 0;
        for (const RoomNode* visible : room->visibleRooms)
            written = written && std::fprintf(file, "  %s\n", visible->name) > 0;
    }
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporaryPath, targetPath) != 0) {
        std::remove(temporaryPath);
        return 0;
    }
    return 1;
}
