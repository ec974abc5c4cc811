/*
 * Builds, links, walks and destroys the trees of parts that form a gob's instance of a model, and
 * converts points between part space and world space. CreatePartForNode makes a single part
 * without its children; AddChild then hands it to a parent, whose deletion later takes the whole
 * subtree with it. The parent links carry both space conversions: one climbs from the part to the
 * root, the other recurses to the root and works back down. Lights also register with their gob
 * when constructed and withdraw from gobs and light containers when destroyed.
 */
#include "render/scene/Part.h"

#include <cstdio>

#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Gob.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"

namespace {

std::int32_t g_livePartCount = 0;

void VisitFrom(Part* part, int depth, const std::function<void(Part*)>& visit)
{
    // The first part has depth 0, so the walk covers kMaxPartDepth + 1 levels at most.
    if (part == nullptr || depth > Gob::kMaxPartDepth)
        return;
    // The visitor may change this part's own children, as they are read only afterwards, but it
    // must not delete this part or change an ancestor's list, which is still being iterated.
    visit(part);
    for (Part* child : part->children)
        VisitFrom(child, depth + 1, visit);
}

} // namespace

Part::Part(ModelNode* partNode) : node(partNode)
{
    ++g_livePartCount;
}

// The parent's list is not touched here, so a part deleted on its own must first leave it through
// RemoveChild, or the parent would delete it again.
Part::~Part()
{
    while (!children.empty()) {
        delete children.back();
        children.pop_back();
    }
    material.reset();
    --g_livePartCount;
}

std::int32_t Part::GetLivePartCount()
{
    return g_livePartCount;
}

const char* Part::GetName() const
{
    return GetNodeName(node);
}

void Part::AddChild(Part* child)
{
    // The child must not be null and must have left any earlier parent, or two parents would
    // delete it. Its gob link is not set here.
    child->parent = this;
    children.push_back(child);
}

bool Part::RemoveChild(Part* child)
{
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it == child) {
            // A reverse iterator's base is one element past the one it refers to, so stepping on
            // once before taking the base gives the forward iterator of this same child.
            children.erase(std::next(it).base());
            child->parent = nullptr;
            return true;
        }
    }
    return false;
}

void Part::GetWorldTransform(Vector& outPosition, Quaternion& outOrientation) const
{
    if (gob == nullptr) {
        outPosition = position;
        outOrientation = orientation;
        return;
    }
    // The part's own scale scales the offsets below it, not its position.
    Vector p;
    Quaternion q;
    // With no rotation, a part at (1,0,0) below a root of scale 2 at (0,0,3) gives (1,0,0), then
    // (2,0,3). Each ancestor's rotation multiplies from the left, so the root's is applied last.
    for (const Part* k = this; k != nullptr; k = k->parent) {
        p = RotateVector(k->orientation, p * k->scale) + k->position;
        q = k->orientation * q;
    }
    if (gob->GetScale() != 1.0f)
        p = p * gob->GetScale();
    outPosition = RotateVector(gob->GetOrientation(), p) + gob->GetPosition();
    outOrientation = gob->GetOrientation() * q;
}

void Part::ToLocalSpace(Vector& point, Quaternion& pointOrientation) const
{
    float divisor = 1.0f;
    if (parent != nullptr) {
        // The outermost transforms must come off first. With unit scales and no rotation, a gob at
        // x 10, a root at 0 and this part at 1 take a world x of 13 to 3, 3 and then 2.
        parent->ToLocalSpace(point, pointOrientation);
        divisor = parent->scale;
    } else if (gob != nullptr) {
        const Quaternion inverse = gob->GetOrientation().Inverse();
        point = RotateVector(inverse, point - gob->GetPosition());
        pointOrientation = inverse * pointOrientation;
        divisor = gob->GetScale();
    }
    const Quaternion inverse = orientation.Inverse();
    pointOrientation = inverse * pointOrientation;
    point = RotateVector(inverse, point - position);
    // A zero scale has no inverse, so the point is left undivided instead of becoming infinite.
    if (divisor != 0.0f)
        point = point * (1.0f / divisor);
}

void Part::Tick(float seconds)
{
    for (Part* child : children)
        child->Tick(seconds);
}

void Part::FinishTree()
{
    for (Part* child : children)
        child->FinishTree();
}

void Part::Dump() const
{
    DumpPartFields();
}

void Part::PrintFieldPositions(const char* title, const void* record, std::initializer_list<const void*> fields)
{
    std::printf("%s", title);
    bool first = true;
    for (const void* field : fields) {
        // The fields must lie inside the record, as each number is a plain address difference:
        // fields 8 and 24 bytes in print as "8, 24".
        std::printf(first ? "%d" : ", %d",
                    static_cast<int>(static_cast<const char*>(field) - static_cast<const char*>(record)));
        first = false;
    }
    std::printf("\n");
}

void Part::DumpPartFields() const
{
    PrintFieldPositions("Part: ", this, {&node, &position, &orientation, &scale, &partNumber, &hasGeometry, &children, &parent,
                          &gob, &material, &transformSet});
}

PartReference::~PartReference()
{
    delete childGob;
    childGob = nullptr;
}

PartLight::PartLight(ModelNode* lightNode, Gob* owner) : Part(lightNode)
{
    // The flags are copied before the gob is told of the light, because they decide whether it
    // counts as dynamic or static. The part's own gob link is still null at that point.
    if (const LightNode* light = GetLightNode()) {
        castsShadow = light->shadow;
        ambientOnly = light->ambientOnly;
        affectDynamic = light->affectDynamic;
        dynamicType = light->dynamicType;
    }
    if (owner != nullptr)
        owner->AddLightPart(this);
}

PartLight::~PartLight()
{
    // Both calls run while the light is still whole, before the base destructor deletes its
    // children.
    ForgetLightInAllContainers(this);
    ForgetStaticLightInAllGobs(this);
}

void PartLight::Dump() const
{
    DumpPartFields();
    PrintFieldPositions(" -> PartLight: ", this,
                        {&color, &radius, &castsShadow, &shadowRadius, &verticalDisplacement, &ambientOnly,
                         &affectDynamic, &dynamicType, &priority, &fadeWeight, &dynamicFadeWeight, &sortKey,
                         &multiplier, &shadowFade, &worldPosition});
}

const LightNode* PartLight::GetLightNode() const
{
    const ModelNode* lightNode = GetNode();
    return lightNode != nullptr && lightNode->IsKind(kNodeLight) ? static_cast<const LightNode*>(lightNode) : nullptr;
}

std::int32_t PartLight::GetEffectivePriority() const
{
    // Zero means unset, so a node priority of 5 gives 5 here, while an own priority of 3, or a
    // negative one, replaces it.
    if (priority != 0)
        return priority;
    const LightNode* light = GetLightNode();
    return light != nullptr ? light->lightPriority : 0;
}

std::int32_t PartLight::IsFading() const
{
    const LightNode* light = GetLightNode();
    return light != nullptr ? light->fadingLight : 0;
}

bool PartLight::HasFlares() const
{
    const LightNode* light = GetLightNode();
    return light != nullptr && light->flareColorShifts.count > 0;
}

void VisitPartTree(Part* part, const std::function<void(Part*)>& visit)
{
    VisitFrom(part, 0, visit);
}

// The caller owns the new part and must handle null.
Part* CreatePartForNode(ModelNode* node, Gob* gob)
{
    if (node == nullptr)
        return nullptr;
    switch (node->type) {
    case kNodeHeader:
        return new Part(node);
    case kNodeLight:
        return new PartLight(node, gob);
    case kNodeEmitter:
        return CreateEmitterPart(node, gob);
    case kNodeCamera:
        return new PartCamera(node);
    case kNodeReference:
        return new PartReference(node);
    case kNodeTriMesh:
        return new PartTriMesh(node);
    case kNodeSkin:
        if (gob != nullptr)
            gob->SetHasSkinParts();
        return new PartSkin(node);
    case kNodeAnimMesh:
        return new PartAnimMesh(node);
    case kNodeDangly:
        return new PartDanglyMesh(node);
    case kNodeAabb:
        return new PartAABB(node);
    case kNodeGlowblade:
        return new PartGlowblade(node);
    default:
        return nullptr;
    }
}
