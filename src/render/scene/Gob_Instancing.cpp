// Turning a model into a live gob: the part tree, its materials and vertex
// primitives, the gobs of reference nodes, and the operations that change
// the tree afterwards (attached models, the animation model) or look into it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>

#include "exobase/CExoSystem.h"
#include "exobase/ConsoleCommands.h"
#include "platform/WinRuntime.h"
#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelPostProcessing.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartAnimation.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/VertexPrimitive.h"

namespace {

// Nodes a model shares between parents give a part under each; a tree that
// would pass this many parts is cut short rather than fill memory.
constexpr int kMaxPartsPerTree = 65536;

// The models being instanced now, outermost first: a reference to one of
// them would instance it forever.
std::vector<const Model*>& ModelsInstancing()
{
    static std::vector<const Model*> models;
    return models;
}

bool IsBeingInstanced(const char* modelName)
{
    // Names are compared because a reference holds only a name, and its model need not be loaded
    // yet.
    const auto& models = ModelsInstancing();
    return std::any_of(models.begin(), models.end(),
                       [modelName](const Model* model) { return _stricmp(model->GetName(), modelName) == 0; });
}

// The destructor takes the model off on every way out, so the list is a true stack of nested
// CreateModelGob calls. Copying is barred because a copy would pop a second time.
class InstancingScope {
public:
    explicit InstancingScope(const Model* model) { ModelsInstancing().push_back(model); }
    ~InstancingScope() { ModelsInstancing().pop_back(); }
    InstancingScope(const InstancingScope&) = delete;
    InstancingScope& operator=(const InstancingScope&) = delete;
};

// Turns the console's history recording off for a scope.
class HistoryPause {
public:
    // The former state is kept rather than assumed to be on: gobs made for references nest these
    // pauses, and an inner one must leave recording off for the outer one.
    HistoryPause() : m_was(IsConsoleHistoryRecording()) { SetConsoleHistoryRecording(false); }
    ~HistoryPause() { SetConsoleHistoryRecording(m_was); }
    HistoryPause(const HistoryPause&) = delete;
    HistoryPause& operator=(const HistoryPause&) = delete;

private:
    bool m_was;
};

void Warn(const std::string& message)
{
    ReportExoWarning(__LINE__, __FILE_NAME__, message.c_str());
}

// One of these is shared by the whole recursion, so the part limit counts the entire tree and the
// warning is given once per tree rather than once per dropped node.
struct TreeBuild {
    Gob* gob = nullptr;
    int parts = 0;
    bool warned = false;
};

// Null means this node gives no part, and its children are dropped with it; the parent simply goes
// on with its other children. The root has depth 0.
Part* BuildSubtree(ModelNode* node, TreeBuild& build, int depth)
{
    if (node == nullptr)
        return nullptr;
    if (depth > Gob::kMaxPartDepth || build.parts >= kMaxPartsPerTree) {
        if (!build.warned)
            Warn("A model's part tree is cut short: it is deeper than " + std::to_string(Gob::kMaxPartDepth) +
                 " or holds more than " + std::to_string(kMaxPartsPerTree) + " parts");
        build.warned = true;
        return nullptr;
    }
    Part* part = CreatePartForNode(node, build.gob);
    if (part == nullptr)
        return nullptr;
    ++build.parts;
    part->gob = build.gob;
    // The node's own place, then what its controllers hold at rest.
    part->position = node->position;
    part->orientation = node->orientation;
    ApplyAnimationNode(node, part, -1.0f, 0.0f, 1.0f);
    part->children.reserve(node->children.count);
    for (ModelNode* childNode : node->children)
        if (Part* child = BuildSubtree(childNode, build, depth + 1))
            part->AddChild(child);
    part->partNumber = static_cast<std::uint16_t>(node->number);
    return part;
}

// The next word of the line into the buffer: false when there is none or
// it is longer than the buffer holds.
bool ReadWord(const char*& line, char* buffer, std::size_t size)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    std::size_t length = 0;
    // A word ends at any white space, but only blanks and tabs are skipped before it, so a line
    // break there counts as no word. The cast is needed because isspace is undefined for negative
    // char values.
    while (line[length] != '\0' && std::isspace(static_cast<unsigned char>(line[length])) == 0)
        ++length;
    // The length must stay below the size to leave room for the terminator: a buffer of 64 takes
    // at most 63 characters.
    if (length == 0 || length >= size)
        return false;
    std::memcpy(buffer, line, length);
    buffer[length] = '\0';
    line += length;
    return true;
}

} // namespace

// The tree comes back without FinishTree having been called on it. Callers that need to act in
// between use this one and finish the root themselves.
Part* BuildPartTree(ModelNode* node, Gob* gob)
{
    TreeBuild build;
    build.gob = gob;
    return BuildSubtree(node, build, 0);
}

Part* BuildPartTreeAndFinish(ModelNode* node, Gob* gob)
{
    Part* root = BuildPartTree(node, gob);
    if (root != nullptr)
        root->FinishTree();
    return root;
}

void SetUpMeshParts(Gob* gob, Part* part)
{
    constexpr int kTexCoordSlot = 3;
    VisitPartTree(part, [gob](Part* each) {
        PartTriMesh* mesh = each->AsTriMesh();
        if (mesh == nullptr)
            return;
        const MeshNode* node = mesh->GetMeshNode();
        // A negative offset means the mesh has no such component, so there would be nothing to
        // animate. The mark on the gob makes its Update call AnimateMeshUV for the tree.
        if (node != nullptr && node->animateUV != 0 && node->componentOffsets[kTexCoordSlot] >= 0 && gob != nullptr)
            gob->SetVertexAnimated();
        mesh->material->SetTexturesFromPart(mesh);
        mesh->vertexPrimitive = CreateVertexPrimitive(mesh);
    });
}

void CreateReferenceGobs(Gob* gob, Part* part)
{
    VisitPartTree(part, [gob](Part* each) {
        PartReference* reference = each->AsReference();
        const ReferenceNode* node = reference != nullptr ? AsReferenceNode(reference->node) : nullptr;
        // A reference that already has its gob is passed over, so a second walk over the same tree
        // makes no duplicates.
        if (node == nullptr || reference->childGob != nullptr)
            return;
        // The buffer is one byte longer than the field and starts zeroed, so a name that fills the
        // whole field still ends in a terminator.
        char modelName[sizeof node->refModel + 1] = {};
        std::memcpy(modelName, node->refModel, sizeof node->refModel);
        // Only models still being built are refused. If A refers to B and B to A, the inner A is
        // stopped, while two references to B side by side are fine because the first B has left
        // the list.
        if (IsBeingInstanced(modelName)) {
            Warn(std::string("The model ") + modelName + " refers to itself through its references");
            return;
        }
        Gob* child = CreateModelGob(modelName, nullptr, nullptr, nullptr);
        if (child == nullptr)
            return;
        reference->childGob = child;
        child->AttachToPart(gob, reference->GetName(), Gob::kAttach);
        StartReferenceAnimation(child);
    });
}

void StartReferenceAnimation(Gob* gob)
{
    // Two draws, so that copies of one reference do not animate in step.
    const int speedDraw = Zel::rand();
    const int startDraw = Zel::rand();
    // A speed draw of 175 gives 1 + (75 - 50) / 1000 = 1.025, and the range for draws from 0 up is
    // 0.95 to 1.049. The start is a time on the clock from 0 to 0.99, not a share of the length.
    const float speed = 1.0f + static_cast<float>(speedDraw % 100 - 50) / 1000.0f;
    const float start = static_cast<float>(startDraw % 100) / 100.0f;
    gob->PlayAnimation("default", 0, speed, start);
}

Gob* CreateModelGob(const char* modelName, const char* gobName, std::FILE* modelFile, std::FILE* vertexFile)
{
    // Returns null only when no model can be had; a model without parts still gives a gob. An open
    // model file takes precedence over the name. References are built through this same function,
    // so one call may create a whole family of gobs.
    HistoryPause history;
    Model* model = modelFile != nullptr ? LoadModelFromFiles(modelFile, vertexFile) : FindOrLoadModel(modelName);
    if (model == nullptr)
        return nullptr;
    // The model stays listed until the function returns, so the check in CreateReferenceGobs sees
    // it at whatever depth the references nest.
    InstancingScope instancing(model);
    Gob* gob = new Gob(gobName != nullptr && gobName[0] != '\0' ? gobName : model->GetName());
    gob->SetModel(model);
    gob->m_root = BuildPartTree(model->rootNode, gob);
    if (gob->m_root != nullptr) {
        gob->m_root->FinishTree();
        gob->m_root->gob = gob;
        // The seam normals are welded in the model's nodes before SetUpMeshParts makes the vertex
        // primitives.
        WeldSeamNormals(gob->m_root->node);
    }
    CreateReferenceGobs(gob, gob->m_root);
    gob->ReportEvent("_EmitterTarget");
    SetUpMeshParts(gob, gob->m_root);
    gob->ComputeBoundingBox();
    // The mark makes the update of 0 seconds rebuild the part summary, which also computes the
    // bounding sphere. That is why only the box is computed here directly.
    gob->m_summaryDirty = 1;
    gob->Update(0.0f);
    return gob;
}

// ---- Changing the tree ----

int Gob::LoadModel(const char* name)
{
    // This sets only the model that animations are looked up in first; the gob's parts are left as
    // they are.
    if (!IsPlainModelName(name)) {
        Warn(std::string("LoadModel: ") + (name != nullptr ? name : "(null)") + " is not a plain model name");
        return 0;
    }
    Model* model = FindCachedModel(name);
    if (model == nullptr) {
        model = FindOrLoadModel(name);
        if (model == nullptr)
            return 0;
        // A model read now is numbered after this gob's model, and so are
        // the animations of this gob's model, so that their nodes meet the
        // parts they drive.
        if (m_model != nullptr) {
            RenumberAgainstModel(model, m_model);
            for (ModelAnimation* animation : m_model->animations)
                RenumberAgainstModel(animation, m_model);
        }
    }
    // The new reference is taken before the old one is given up. If both are the same model, its
    // count would otherwise fall by one first and might reach zero while it is still wanted.
    model->AddReference();
    ReleaseModel();
    m_animationModel = model;
    return 1;
}

void Gob::ReleaseModel()
{
    if (m_animationModel == nullptr)
        return;
    Model* model = m_animationModel;
    // The member is cleared before the release, so it never points at a model that may be gone,
    // and a second call does nothing.
    m_animationModel = nullptr;
    model->ReleaseReference();
}

int Gob::AttachModelToPart(const char* modelName, const char* partName)
{
    Part* host = FindPartInTree(m_root, partName);
    // The model must be in the cache already; nothing is loaded here, and a missing host or model
    // changes nothing.
    Model* model = host != nullptr && modelName != nullptr ? FindCachedModel(modelName) : nullptr;
    if (model == nullptr)
        return 0;
    model->AddReference();
    Part* newRoot = BuildPartTree(model->rootNode, this);
    if (newRoot == nullptr) {
        model->ReleaseReference();
        return 0;
    }
    newRoot->FinishTree();
    // The root's own placement is dropped, so the attached model sits exactly on the host part.
    newRoot->position = {};
    newRoot->orientation = {};
    // The two lists run in parallel, with one index naming a model and the root built from it, so
    // they must grow and shrink together. Each entry owns one model reference, which
    // DetachModelFromPart gives back.
    m_attachedModels.push_back(model);
    m_attachedRoots.push_back(newRoot);
    host->AddChild(newRoot);
    SetUpMeshParts(this, newRoot);
    m_summaryDirty = 1;
    CreateReferenceGobs(this, newRoot);
    ReportEvent("_EmitterTarget");
    return 1;
}

int Gob::DetachModelFromPart(const char* partName)
{
    // The target may be any part but the gob's root, which has no parent to be taken from. The
    // whole subtree is walked because models may be attached further down, and each of their
    // references has to be released.
    Part* target = FindPartInTree(m_root, partName);
    if (target == nullptr || target->parent == nullptr)
        return 0;
    VisitPartTree(target, [this](Part* part) {
        // Counting down keeps the indices still to come valid after an erase.
        for (std::size_t i = m_attachedRoots.size(); i-- > 0;) {
            if (m_attachedRoots[i] != part)
                continue;
            Model* model = m_attachedModels[i];
            m_attachedRoots.erase(m_attachedRoots.begin() + static_cast<std::ptrdiff_t>(i));
            m_attachedModels.erase(m_attachedModels.begin() + static_cast<std::ptrdiff_t>(i));
            model->ReleaseReference();
        }
    });
    // The parent lets go of the part before it is deleted, so it never holds a dead child.
    target->parent->RemoveChild(target);
    delete target;
    m_summaryDirty = 1;
    return 1;
}

void Gob::ReattachReferences(Gob* newParent, const char* partName)
{
    std::deque<std::pair<Part*, int>> queue;
    if (m_root != nullptr)
        queue.emplace_back(m_root, 0);
    while (!queue.empty()) {
        const auto [part, depth] = queue.front();
        queue.pop_front();
        if (depth < kMaxPartDepth)
            for (Part* child : part->children)
                queue.emplace_back(child, depth + 1);
        PartReference* reference = part->AsReference();
        const ReferenceNode* node = reference != nullptr ? AsReferenceNode(reference->node) : nullptr;
        if (node == nullptr || node->reattachable == 0 || reference->childGob == nullptr)
            continue;
        Gob* child = reference->childGob;
        // With a new parent the child gobs move to its named part; with null each goes back to the
        // reference part it came from.
        if (newParent != nullptr)
            child->AttachToPart(newParent, partName, kAttach);
        else
            child->AttachToPart(this, reference->GetName(), kAttach);
        // The gob is turned so that its z axis points at the child. Unturned, with the child
        // straight along +x, z swings onto +x. The rotation is applied on top of the present
        // orientation, so with several such references the last one walked decides.
        const Vector z = RotateVector(m_orientation, {0.0f, 0.0f, 1.0f});
        m_orientation = RotationBetweenVectors(z, child->GetPosition() - m_position) * m_orientation;
        m_frameTurnsStale = 1;
    }
}

// ---- Looking into the tree ----

Part* FindPartInTree(Part* part, const char* name)
{
    Part* found = nullptr;
    if (name == nullptr)
        return nullptr;
    // The search goes depth first and tests a part before its children, so of several parts with
    // one name the first in that order is returned, and the walk stops there.
    const std::function<bool(Part*, int)> search = [&](Part* each, int depth) {
        if (each == nullptr || depth > Gob::kMaxPartDepth)
            return false;
        if (_stricmp(each->GetName(), name) == 0) {
            found = each;
            return true;
        }
        return std::any_of(each->children.begin(), each->children.end(),
                           [&](Part* child) { return search(child, depth + 1); });
    };
    search(part, 0);
    return found;
}

Part* Gob::FindPart(const char* name) const
{
    // "root" names the top part whatever its own name is, and it wins over a part further down
    // that is really called so.
    if (name != nullptr && _stricmp(name, "root") == 0)
        return m_root;
    return FindPartInTree(m_root, name);
}

void Gob::CollectParts(const std::function<bool(Part*)>& predicate, std::vector<Part*>& list) const
{
    VisitPartTree(m_root, [&](Part* part) {
        // An empty predicate takes every part. Parts are added to what the list already holds.
        if (!predicate || predicate(part))
            list.push_back(part);
    });
}

void Gob::RefreshPartSummary()
{
    if (m_summaryDirty == 0)
        return;
    m_sharedMaterial = nullptr;
    bool first = true;
    bool same = true;
    bool meshes = false;
    bool translucent = false;
    VisitPartTree(m_root, [&](Part* part) {
        PartTriMesh* mesh = part->AsTriMesh();
        if (mesh == nullptr || part->gob == nullptr)
            return;
        meshes = true;
        translucent = translucent || mesh->alpha < 1.0f;
        Material* material = mesh->material.get();
        // The first mesh sets the material that the others are measured against. They may have
        // different material objects, as long as the base texture is the same one.
        if (first) {
            first = false;
            m_sharedMaterial = material;
            return;
        }
        // The very same texture reference, not merely the same name.
        const auto baseOf = [](const Material* m) { return m != nullptr ? m->GetTexture(Material::kBaseTexture) : nullptr; };
        if (baseOf(material) != baseOf(m_sharedMaterial))
            same = false;
    });
    // A gob without meshes, or whose first mesh has no material, does not count as having one
    // material, although no difference was found.
    m_oneMaterial = same && m_sharedMaterial != nullptr ? 1 : 0;
    if (m_oneMaterial == 0)
        m_sharedMaterial = nullptr;
    m_hasMeshes = meshes ? 1 : 0;
    m_hasTranslucentParts = translucent ? 1 : 0;

    // Each part's geometry flag: itself or a descendant is a mesh.
    const std::function<bool(Part*, int)> mark = [&](Part* part, int depth) {
        bool geometry = part->AsTriMesh() != nullptr;
        if (depth < kMaxPartDepth)
            for (Part* child : part->children)
                geometry = mark(child, depth + 1) || geometry;
        part->hasGeometry = geometry ? 1 : 0;
        return geometry;
    };
    if (m_root != nullptr)
        mark(m_root, 0);
    ComputeBoundingSphere();
    m_summaryDirty = 0;
}

int ApplyNodeSettingLine(const char* line)
{
    // Gob names and part names longer than these are refused, never cut.
    char gobName[128];
    char partName[64];
    // The line holds the gob name, the part name and then the property. ReadWord moves the pointer
    // on, so what is left is the text for ParseNodeProperty.
    if (line == nullptr || !ReadWord(line, gobName, sizeof gobName) || !ReadWord(line, partName, sizeof partName))
        return 0;
    Gob* gob = FindGobByName(gobName);
    Part* part = gob != nullptr ? gob->FindPart(partName) : nullptr;
    if (part == nullptr || part->node == nullptr)
        return 0;
    // The setting is read into a node of its own and applied from there, because the part's real
    // node belongs to the model and may serve other gobs. The temporary is destroyed whether or
    // not the line could be parsed.
    ModelNode* temporary = CreateNodeRecord(part->node->type);
    if (temporary == nullptr)
        return 0;
    const int parsed = ParseNodeProperty(temporary, line);
    if (parsed != 0)
        ApplyAnimationNode(temporary, part, -1.0f, 0.0f, 1.0f);
    DestroyNodeRecord(temporary);
    return parsed != 0 ? 1 : 0;
}
