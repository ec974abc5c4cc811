// The scene's tile operations: a tile is a gob of its model, keeping only the
// subtree of the node named after the model with "a" appended, placed at its
// point in quarter turns with its marked meshes' textures turned with it.
#include <string>
#include <vector>

#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"

namespace {

constexpr const char* kStaticLightEvent = "AnimateStaticLight";
constexpr float kStaticLightEventDistance = 10000.0f;

// Tiles listen for their static lights' animation events and do nothing
// with them.
void IgnoreStaticLightEvent(Gob*, const char*, void*) {}

// Calls the visitor for every part of the subtree, parents first.
template <class Visitor>
void VisitParts(Part* root, Visitor&& visit)
{
    std::vector<Part*> pending{root};
    while (!pending.empty()) {
        Part* part = pending.back();
        pending.pop_back();
        visit(part);
        pending.insert(pending.end(), part->children.begin(), part->children.end());
    }
}

// Drops every child of the root but the first of the kept name (case
// ignored); the parts taken off leave the gob and are deleted, since
// nothing draws or refers to them afterwards.
void KeepOnlyTileSubtree(Gob& gob, const char* keptName)
{
    Part* root = gob.GetRootPart();
    std::vector<Part*> dropped;
    Part* kept = nullptr;
    for (Part* child : root->children) {
        if (kept == nullptr && _stricmp(child->GetName(), keptName) == 0)
            kept = child;
        else
            dropped.push_back(child);
    }
    root->children.clear();
    if (kept != nullptr)
        root->children.push_back(kept);
    for (Part* subtree : dropped) {
        VisitParts(subtree, [&gob](Part* part) {
            if (PartLight* light = part->AsLight())
                gob.ForgetStaticLight(light);
            part->SetGob(nullptr);
        });
        subtree->parent = nullptr;
        delete subtree;
    }
    gob.MarkPartSummaryDirty();
}

} // namespace

Gob* Scene::AddTile(const char* modelName, const Vector& position, int quarterTurns, int flag)
{
    // A tile name is a resource name.
    if (!IsPlainModelName(modelName))
        return nullptr;
    const float degrees = static_cast<float>(quarterTurns) * 90.0f;
    const Quaternion orientation = QuaternionFromEulerDegrees(degrees, 0.0f, 0.0f);
    const StaticTextureScope staticTextures;
    Model* model = FindOrLoadModel(modelName);
    if (model == nullptr || flag != 0)
        return nullptr;
    const std::string tileNodeName = std::string(modelName) + "a";
    bool hasTileNode = false;
    for (const char* name : model->nodeNames)
        hasTileNode = hasTileNode || (name != nullptr && tileNodeName == name);
    if (!hasTileNode)
        return nullptr;
    Gob* gob = CreateModelGob(modelName, nullptr, nullptr, nullptr);
    if (gob == nullptr || gob->GetRootPart() == nullptr) {
        delete gob;
        return nullptr;
    }
    VisitParts(gob->GetRootPart(), [degrees](Part* part) {
        PartTriMesh* mesh = part->AsTriMesh();
        const MeshNode* node = mesh != nullptr ? mesh->GetMeshNode() : nullptr;
        if (node != nullptr && node->rotateTexture != 0)
            mesh->SetTextureRotation(degrees);
    });
    KeepOnlyTileSubtree(*gob, tileNodeName.c_str());
    gob->SetPosition(position);
    gob->SetOrientation(orientation);
    gob->ComputeBoundingBox();
    gob->SetScene(this);
    gob->AddKeyEventReport(&IgnoreStaticLightEvent, kStaticLightEvent, nullptr, 0, kStaticLightEventDistance);
    return gob;
}

bool Scene::SetTileTexture(const Vector& point, const char* newFileName, const char* oldFileName)
{
    return ReplaceSceneTexture(this, point, newFileName, oldFileName);
}

void Scene::ReplaceTileGob(Gob* gob, Gob** slot, const Vector* position, const Quaternion* orientation)
{
    if (slot == nullptr || gob == *slot)
        return;
    delete *slot;
    *slot = nullptr;
    if (gob == nullptr || position == nullptr || orientation == nullptr)
        return;
    gob->SetPosition(*position);
    gob->SetOrientation(*orientation);
    gob->SetScene(this);
    *slot = gob;
}
