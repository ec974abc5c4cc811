/*
 * Creates, names, numbers and tears down models and their node records. A model either enters the
 * cache on construction or is filled by a reader first, and it dies when its last reference goes
 * or through Destroy. Its destructor gives back what the node trees hold before the arena goes.
 * Nodes made one by one start in CreateNodeRecord, can be filled through AddRestController and
 * ParseNodeProperty, and end in DestroyNodeRecord, with the type word picking the class at both
 * ends. Releasing resources and finding the largest node number share one walk, VisitNodesOnce.
 */
#include "render/models/Model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/WinRuntime.h"

#include "render/device/RequestPool.h"
#include "render/models/BinaryModel.h"
#include "render/models/MeshShadowFaces.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelListStorage.h"
#include "render/models/TextModelReader.h"
#include "render/models/TextValueParsers.h"

// Controllers name the rest values by these positions in the node.
static_assert(offsetof(ModelNode, position) == ModelNode::kPositionOffset);
static_assert(offsetof(ModelNode, orientation) == ModelNode::kOrientationOffset);

Model::Model(const char* name) : Model(name, true) {}

// The name has to be set before the model joins the cache, because the cache places it by name; a
// null name becomes "".
Model::Model(const char* name, bool addToCache) : m_name(name != nullptr ? name : "")
{
    kind = kKindModel;
    if (addToCache)
        AddModelToCache(this);
}

// Left out of the cache, the model can't be found by name while it is still half filled.
Model* Model::CreateForReading(const char* name)
{
    return new Model(name, false);
}

Model::~Model()
{
    // The cache searches for this pointer, not for the name, so a model that never joined it, or a
    // second one of the same name, takes no other model out.
    RemoveModelFromCache(this);
    // This may be the supermodel's last reference, in which case its own destructor runs here and
    // so on up the chain.
    if (superModel != nullptr)
        superModel->ReleaseReference();
    // The animations' nodes, from the last animation, then the model's.
    std::vector<std::int32_t> freed;
    for (auto animation = animations.rbegin(); animation != animations.rend(); ++animation)
        if (*animation != nullptr)
            ReleaseNodeResources((*animation)->rootNode, &freed);
    ReleaseNodeResources(rootNode, &freed);
    // Lights and requests the reader listed that no tree reaches (a model
    // refused half read).
    for (LightNode* light : lights)
        ReleaseFlareTextures(*light);
    // A blade's buffer can be in this list and in a tree as well; those the walks above gave back
    // are in freed and are skipped, so no request is freed twice.
    for (const std::int32_t handle : bufferHandles)
        if (std::find(freed.begin(), freed.end(), handle) == freed.end())
            RequestPoolFree(handle);
    // The arena goes last because the walks above still read node records, which lie in it for a
    // binary model.
    if (arena != nullptr)
        ReleaseModelArena(this);
}

void Model::ReleaseReference()
{
    // A model starts at 0 references, and a release at 0 does nothing, so one that was never
    // referenced isn't deleted here. After the last release the caller's pointer is dead.
    if (m_references > 0 && --m_references == 0)
        delete this;
}

const char* Model::GetNodeName(const ModelNode& node) const
{
    return node.nameIndex < nodeNames.size() ? nodeNames[node.nameIndex] : "";
}

Model* GetNodeModel(const ModelNode* node)
{
    if (node == nullptr || node->owner == nullptr)
        return nullptr;
    // GetRecordKind drops the binary flag, so 0x82 counts as a model just as 2 does. The kind is
    // all that justifies the casts here, so it must match the owner's real class.
    if (node->owner->GetRecordKind() == ModelGeometry::kKindModel)
        return static_cast<Model*>(node->owner);
    if (node->owner->GetRecordKind() == ModelGeometry::kKindAnimation)
        return static_cast<ModelAnimation*>(node->owner)->owner;
    return nullptr;
}

const char* GetNodeName(const ModelNode* node)
{
    const Model* model = GetNodeModel(node);
    return model != nullptr ? model->GetNodeName(*node) : "";
}

ModelNode* CreateNodeRecord(std::uint16_t type)
{
    ModelNode* node = nullptr;
    // The whole word is compared, not its bits: a skin (0x061) also has every bit of a plain mesh
    // (0x021) and would pass a kind test for one.
    switch (type) {
    case kNodeHeader:
    case kNodeCamera:
        node = new ModelNode;
        break;
    case kNodeLight:
        node = new LightNode;
        break;
    case kNodeEmitter:
        node = new EmitterNode;
        break;
    case kNodeReference:
        node = new ReferenceNode;
        break;
    case kNodeTriMesh:
        node = new MeshNode;
        break;
    case kNodeAnimMesh:
        node = new AnimMeshNode;
        break;
    case kNodeSkin:
        node = new SkinNode;
        break;
    case kNodeDangly:
        node = new DanglyNode;
        break;
    case kNodeAabb:
        node = new AabbNode;
        break;
    case kNodeGlowblade:
        node = new BladeNode;
        break;
    default:
        return nullptr;
    }
    // DestroyNodeRecord chooses the class to delete by this word, so it must not change during the
    // record's life.
    node->type = type;
    return node;
}

void AddRestController(ModelNode* node, std::uint32_t target, const float* values, int columns)
{
    NodeController controller;
    controller.target = target | NodeController::kBinaryTargetMark;
    controller.rowCount = 1;
    // Both indices are taken before anything is appended. On an empty node, three columns give
    // time index 0 and data index 1, with the data 0, x, y, z; the next controller then starts at
    // 4 and 5. The indices have 16 bits, so the data has to stay short enough for them.
    controller.timeIndex = static_cast<std::uint16_t>(node->controllerData.count);
    controller.dataIndex = static_cast<std::uint16_t>(node->controllerData.count + 1);
    controller.columns = static_cast<std::uint8_t>(columns);
    AppendToList(node->controllerData, 0.0f);
    for (int i = 0; i < columns; ++i)
        AppendToList(node->controllerData, values[i]);
    AppendToList(node->controllers, controller);
}

void DestroyNodeRecord(ModelNode* node)
{
    if (node == nullptr)
        return;
    // The arrays go while the record that points to them still exists; they must come from new[]
    // or be null.
    delete[] node->controllers.data;
    delete[] node->controllerData.data;
    // The records have no virtual destructor: each is deleted as what it is.
    switch (node->type) {
    case kNodeLight:
        delete static_cast<LightNode*>(node);
        break;
    case kNodeEmitter:
        delete static_cast<EmitterNode*>(node);
        break;
    case kNodeReference:
        delete static_cast<ReferenceNode*>(node);
        break;
    case kNodeTriMesh:
        delete static_cast<MeshNode*>(node);
        break;
    case kNodeAnimMesh:
        delete static_cast<AnimMeshNode*>(node);
        break;
    case kNodeSkin:
        delete static_cast<SkinNode*>(node);
        break;
    case kNodeDangly:
        delete static_cast<DanglyNode*>(node);
        break;
    case kNodeAabb:
        delete static_cast<AabbNode*>(node);
        break;
    case kNodeGlowblade:
        delete static_cast<BladeNode*>(node);
        break;
    default:
        // Header and camera nodes, both made as plain ModelNode, end here.
        delete node;
        break;
    }
}

int ParseNodeProperty(ModelNode* node, const char* line)
{
    if (node == nullptr || line == nullptr)
        return 0;
    line = SkipBlanks(line);
    // A setting line changes a live part: the values it animates must all be
    // there and finite, where a model file's line keeps what it can read.
    struct Needed {
        const char* keyword;
        int values;
        bool lightOnly;
    };
    constexpr Needed kNeeded[] = {{"position", 3, false}, {"orientation", 4, false}, {"scale", 1, false},
                                  {"color", 3, true},     {"radius", 1, true}};
    for (const Needed& needed : kNeeded) {
        const char* text = MatchKeyword(line, needed.keyword);
        // On a node that isn't a light, "color" and "radius" aren't checked here but left to the
        // line reader below.
        if (text == nullptr || (needed.lightOnly && !node->IsKind(kNodeLight)))
            continue;
        KeyRow row;
        // Any other count refuses the line, such as 2 values for a position. This happens before
        // ReadNodeKindLine runs, so the node stays as it was.
        if (ParseKeyRow(text, row) != needed.values)
            return 0;
    }
    return ReadNodeKindLine(node, line) ? 1 : 0;
}

namespace {

// Calls the visitor for every node of the subtree once, the node before its
// children and the last child's subtree before the earlier ones'. A node
// that several parents list is visited the first time it is met.
template <class Visitor>
void VisitNodesOnce(ModelNode* root, Visitor&& visit)
{
    std::vector<ModelNode*> pending;
    std::unordered_set<const ModelNode*> seen;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        ModelNode* node = pending.back();
        pending.pop_back();
        // A node is checked when taken off, not when pushed, so it may wait in the list several
        // times; the check also ends the walk if the children form a loop.
        if (!seen.insert(node).second)
            continue;
        // The node's children are read after the visit, so a visitor must leave the node alive.
        visit(node);
        for (ModelNode* child : node->children)
            if (child != nullptr)
                pending.push_back(child);
    }
}

} // namespace

void ReleaseNodeResources(ModelNode* node, std::vector<std::int32_t>* freedRequests)
{
    VisitNodesOnce(node, [freedRequests](ModelNode* each) {
        switch (each->type) {
        case kNodeLight:
            ReleaseFlareTextures(*static_cast<LightNode*>(each));
            break;
        case kNodeGlowblade: {
            auto* blade = static_cast<BladeNode*>(each);
            for (std::int32_t* handle : {&blade->bladeIndexBuffer, &blade->bladeVertexBuffer}) {
                // A handle is set to -1 once freed, so a second release of the same subtree passes
                // it over.
                if (*handle == -1)
                    continue;
                RequestPoolFree(*handle);
                if (freedRequests != nullptr)
                    freedRequests->push_back(*handle);
                *handle = -1;
            }
            break;
        }
        default:
            break;
        }
    });
}

void BareModelRecord(ModelAnimation& record, const char* name)
{
    record.kind = 1;
    // The nodes are only let go, not deleted; whoever made them still has to free them.
    record.rootNode = nullptr;
    record.nodeCount = 0;
    // Clearing all 32 bytes and copying at most 31 keeps the name terminated. The name passed in
    // must not lie in this record, as it would be wiped before the copy.
    std::memset(record.name, 0, sizeof record.name);
    if (name != nullptr)
        std::strncpy(record.name, name, sizeof record.name - 1);
    std::memset(record.rootNodeName, 0, sizeof record.rootNodeName);
    delete[] record.events.data;
    // Emptying the list after the delete lets the record be bared again without freeing the events
    // twice.
    record.events = {};
    record.length = 0.0f;
    record.transitionTime = 0.0f;
    record.owner = nullptr;
}

void RenumberAgainstModel(ModelGeometry* geometry, Model* reference)
{
    if (geometry == nullptr || reference == nullptr || geometry->rootNode == nullptr ||
        reference->rootNode == nullptr)
        return;
    std::int32_t largest = -1;
    VisitNodesOnce(reference->rootNode,
                   [&largest](ModelNode* node) { largest = std::max<std::int32_t>(largest, node->number); });
    // With reference numbers 0 to 5, the first child without a namesake gets 6 and the next 7.
    std::int32_t next = largest + 1;

    // Pairs of a node and its namesake in the reference, each node numbered
    // once however many parents list it.
    std::vector<std::pair<ModelNode*, const ModelNode*>> pending{{geometry->rootNode, reference->rootNode}};
    std::unordered_set<const ModelNode*> matched;
    while (!pending.empty()) {
        const auto [node, namesake] = pending.back();
        pending.pop_back();
        if (!matched.insert(node).second)
            continue;
        // The roots are paired without comparing names. The first pair taken off for a node
        // decides its number.
        node->number = namesake->number;
        for (ModelNode* child : node->children) {
            if (child == nullptr)
                continue;
            const char* name = GetNodeName(child);
            // Only the children of this node's own namesake are searched, so a node moved to
            // another parent finds no match. Siblings of one name both pair with the first such
            // child and share its number.
            const auto found = std::find_if(namesake->children.begin(), namesake->children.end(),
                                            [name](const ModelNode* candidate) {
                                                return candidate != nullptr && _stricmp(GetNodeName(candidate), name) == 0;
                                            });
            if (found != namesake->children.end())
                pending.emplace_back(child, *found);
            else if (matched.insert(child).second)
                child->number = static_cast<std::int16_t>(next++);
        }
    }
}
