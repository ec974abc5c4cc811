// A part of a gob's part tree: the gob's own instance of one node of its
// model. The model's node tree is shared and never changes; the part holds
// what differs between instances: its animated local transform and values,
// its material and buffers, and its links to its parent and gob. One class
// per node kind answers the typed queries for itself; the mesh family lives
// in PartTriMesh.h.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

class Gob;
class Material;
class PartLight;
class PartCamera;
class PartTriMesh;
class PartAnimMesh;
class PartEmitter;
class PartReference;
class PartAABB;
class PartDanglyMesh;
class PartSkin;
class PartTrigger;
struct ModelNode;
struct LightNode;
struct SceneHitTest;

class Part {
public:
    // The part of a node: zero position, identity orientation, scale 1 and
    // no links; the tree builder places it and links it.
    explicit Part(ModelNode* node);
    // Deletes the children, last first, and the material.
    virtual ~Part();
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    ModelNode* GetNode() const { return node; }
    // The node's name from its model's name table ("" without one).
    virtual const char* GetName() const;
    const std::vector<Part*>& GetChildren() const { return children; }
    Part* GetParent() const { return parent; }
    Gob* GetGob() const { return gob; }
    void SetGob(Gob* owner) { gob = owner; }
    // Takes ownership of the child and becomes its parent.
    void AddChild(Part* child);
    // Takes the child out of the children (its last occurrence) without
    // deleting it; false when it is not one of them.
    bool RemoveChild(Part* child);

    // The part's place relative to its parent.
    void SetLocalTransform(const Vector& localPosition, const Quaternion& localOrientation, float localScale = 1.0f)
    {
        position = localPosition;
        orientation = localOrientation;
        scale = localScale;
    }
    // The world pose: each part up the chain scales the offset below it by
    // its own scale, turns it and adds its position; then the gob's scale
    // (when not 1), orientation and position. A part of no gob answers its
    // local transform.
    virtual void GetWorldTransform(Vector& outPosition, Quaternion& outOrientation) const;
    // The inverse for unit scales: a world point and orientation into this
    // part's space.
    virtual void ToLocalSpace(Vector& point, Quaternion& pointOrientation) const;

    // The segment test of the subtree. start and end are in the parent's
    // space and end is shortened at every hit, so that only nearer hits
    // follow; answers the part hit last (the nearest) or null.
    virtual Part* IntersectSegment(Vector& end, SceneHitTest& record, const Vector& start, float parentScale);
    // The kind's own test in part space: 0 miss, 1 hit, a box face number,
    // or -1 for a start inside the box.
    virtual int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                                      float partScale);
    // Grows the box (in gob axes) by the mesh vertices of the subtree.
    virtual void AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const;
    // The sphere of the subtree in this part's space.
    virtual void AccumulateBoundingSphere(Vector& centre, float& radius) const;

    virtual PartLight* AsLight() { return nullptr; }
    virtual PartCamera* AsCamera() { return nullptr; }
    virtual PartTriMesh* AsTriMesh() { return nullptr; }
    virtual PartAnimMesh* AsAnimMesh() { return nullptr; }
    virtual PartEmitter* AsEmitter() { return nullptr; }
    virtual PartReference* AsReference() { return nullptr; }
    virtual PartAABB* AsAABB() { return nullptr; }
    virtual PartDanglyMesh* AsDanglyMesh() { return nullptr; }
    virtual PartSkin* AsSkin() { return nullptr; }
    virtual PartTrigger* AsTrigger() { return nullptr; }
    // The plain node's part (and the emitter's) answers itself.
    virtual Part* AsPlainNode() { return this; }

    // The per-update step of the part's kind after the gob is posed; the
    // base ticks the children in order.
    virtual void Tick(float seconds);
    // After the tree is built: each child finishes its subtree.
    virtual void FinishTree();
    virtual Vector GetDisplacement() const { return {}; }
    // Prints the byte positions of the part's fields.
    virtual void Dump() const;

    // The draw operations the gob's traversal calls on every part with
    // geometry below it: plain parts do nothing.
    virtual void SetMaterialConstants() {}
    virtual void Render(int /*pass*/) {}

    // Where a controller's rest value lies in the node records, from its
    // position in the binary form's node: position 16 and orientation 28
    // move, negative values stay, anything else becomes -1.
    static std::int16_t GetDefaultOffset64(std::int16_t offset);
    // The number of parts alive (the client's frame statistics read it).
    static std::int32_t GetLivePartCount();

    ModelNode* node = nullptr;
    Vector position;
    Quaternion orientation;
    float scale = 1.0f;
    std::uint32_t partNumber = 0;
    // This part or a descendant is a mesh part (the part summary sets it).
    std::uint8_t hasGeometry = 0;
    std::vector<Part*> children;
    Part* parent = nullptr;
    Gob* gob = nullptr;
    std::unique_ptr<Material> material;
    // Set once the transform was placed explicitly; animation leaves it.
    std::int32_t transformSet = 0;

protected:
    void DumpPartFields() const;
    // Prints the title and the byte positions of the fields in the record.
    static void PrintFieldPositions(const char* title, const void* record, std::initializer_list<const void*> fields);
};

// A camera node's part.
class PartCamera : public Part {
public:
    explicit PartCamera(ModelNode* cameraNode) : Part(cameraNode) {}
    PartCamera* AsCamera() override { return this; }
    Part* AsPlainNode() override { return nullptr; }
};

// A reference node's part: holds the gob made of the referenced model,
// which hangs on this part and dies with it.
class PartReference : public Part {
public:
    explicit PartReference(ModelNode* referenceNode) : Part(referenceNode) {}
    ~PartReference() override;
    PartReference* AsReference() override { return this; }
    Part* AsPlainNode() override { return nullptr; }

    Gob* childGob = nullptr;
};

// A light part: a point light of a gob or a room, which the scene's light
// manager ranks and sends to the GL lights. The settings start as the light
// node's; the animated ones (colour, radius, multiplier) change with it.
class PartLight : public Part {
public:
    // With a gob: a dynamic light (or one that lights moving objects) marks
    // the gob as having dynamic lights, and a static one joins its static
    // lights.
    explicit PartLight(ModelNode* lightNode, Gob* owner = nullptr);
    // Leaves every gob's object light set and its gob's static lights.
    ~PartLight() override;

    PartLight* AsLight() override { return this; }
    Part* AsPlainNode() override { return nullptr; }
    void Dump() const override;
    // Makes the light's colour the current colour for the parts below it.
    void SetMaterialConstants() override { SetCurrentColour(); }
    void SetCurrentColour();
    // The node as a light node, or null when it is none.
    const LightNode* GetLightNode() const;
    // The priority that ranks the light: its own, else the node's.
    std::int32_t GetEffectivePriority() const;
    // Non-zero when the light fades in and out rather than popping.
    std::int32_t IsFading() const;
    // Non-zero when the light's node lists lens flares.
    bool HasFlares() const;

    Vector color;
    float radius = 0.0f;
    std::int32_t castsShadow = 0;
    float shadowRadius = -1.0f;
    float verticalDisplacement = 0.0f;
    std::int32_t ambientOnly = 0;
    std::int32_t affectDynamic = 0;
    std::int32_t dynamicType = 0;
    // 0: the node's priority ranks the light.
    std::int32_t priority = 0;
    float fadeWeight = 1.0f;
    float dynamicFadeWeight = 0.0f;
    float sortKey = 0.0f;
    float multiplier = 1.0f;
    float shadowFade = 0.0f;
    Vector worldPosition;
    // The lens flares' strength (0 to 0.5): it falls while something stands
    // between the camera and the light, and rises while nothing does.
    float flareIntensity = 0.0f;
};

// The part of a node's kind, chosen by its whole type word; null for a word
// outside the kinds (a trigger's among them).
Part* CreatePartForNode(ModelNode* node, Gob* gob);

// Visits the part and its subtree in pre-order, children in order, no
// deeper than the part trees are built.
void VisitPartTree(Part* part, const std::function<void(Part*)>& visit);
