// The mesh parts: a gob's instance of a triangle mesh and of the mesh kinds
// built on it (walk meshes, animated, dangly, skinned and blade meshes).
// Each owns its material and vertex primitive and the values animation
// changes per instance (colours, alpha); the vertices stay the model's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/device/RequestPool.h"
#include "render/scene/Part.h"

class VertexPrimitive;
struct MeshNode;

class PartTriMesh : public Part {
public:
    // Creates the material and, for a node whose texture coordinates
    // scroll, copies them as loaded into uvBase.
    explicit PartTriMesh(ModelNode* meshNode);
    ~PartTriMesh() override;

    PartTriMesh* AsTriMesh() override { return this; }
    Part* AsPlainNode() override { return nullptr; }
    const MeshNode* GetMeshNode() const;

    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
    void AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const override;
    void AccumulateBoundingSphere(Vector& centre, float& radius) const override;
    void Dump() const override;

    void SetTextureRotation(float degrees) { textureRotation = degrees; }
    float GetTextureRotation() const { return textureRotation; }

    // The process-wide number the next mesh part takes.
    static std::int32_t GetNextInstanceNumber();

    Vector colorA;
    Vector colorB;
    Vector selfIllumColor;
    std::unique_ptr<VertexPrimitive> vertexPrimitive;
    // Per-vertex colours, when the part has them.
    GLRender::RequestHandle extraBuffer = GLRender::kNoRequest;
    // The instance's scrolled texture coordinates.
    GLRender::RequestHandle uvBuffer = GLRender::kNoRequest;
    std::uint8_t ownsExtraBuffer = 0;
    std::uint8_t fogEnabled = 1;
    void* meshExtra = nullptr;
    float alpha = 1.0f;
    std::int32_t meshValue = 0;
    std::int32_t instanceNumber = 0;
    // Two floats a vertex: texture set 0 as loaded, for scrolling meshes.
    std::vector<float> uvBase;
    float textureRotation = 0.0f;
    // The drawing path chosen for the part, -1 until chosen.
    std::int32_t drawPath = -1;

protected:
    // The triangle test shared by the mesh kinds that read the node's
    // vertex positions.
    int IntersectFaces(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                       float partScale) const;
};

// A walk mesh: its segment test walks the face tree and its surface mask.
class PartAABB : public PartTriMesh {
public:
    explicit PartAABB(ModelNode* aabbNode) : PartTriMesh(aabbNode) {}
    PartAABB* AsAABB() override { return this; }
    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
};

// A mesh whose vertices are sampled over time (the animated positions live
// in its vertex primitive).
class PartAnimMesh : public PartTriMesh {
public:
    explicit PartAnimMesh(ModelNode* animNode) : PartTriMesh(animNode) {}
    PartAnimMesh* AsAnimMesh() override { return this; }
    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
};

// A mesh whose vertices swing about their rest places.
class PartDanglyMesh : public PartTriMesh {
public:
    // Copies the node's per-vertex data and a buffer request of it.
    explicit PartDanglyMesh(ModelNode* danglyNode);
    ~PartDanglyMesh() override;
    PartDanglyMesh* AsDanglyMesh() override { return this; }
    void Dump() const override;

    Vector danglyOffset;
    Quaternion danglyRotation;
    std::vector<float> danglyVertices;
    GLRender::RequestHandle danglyBuffer = GLRender::kNoRequest;
};

// A skinned mesh: bound to bones of the gob's tree. Its segment test never
// hits (the bind pose is not where it is drawn).
class PartSkin : public PartTriMesh {
public:
    explicit PartSkin(ModelNode* skinNode);
    PartSkin* AsSkin() override { return this; }
    int IntersectLocalSegment(const Vector&, Vector&, Vector*, SceneHitTest&, float) override { return 0; }
};

// A blade mesh with its motion trail: the last positions and orientations.
class PartGlowblade : public PartTriMesh {
public:
    static constexpr int kMaxSamples = 20;

    explicit PartGlowblade(ModelNode* bladeNode) : PartTriMesh(bladeNode) {}
    ~PartGlowblade() override;
    int IntersectLocalSegment(const Vector&, Vector&, Vector*, SceneHitTest&, float) override { return 0; }
    void AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const override;

    Vector samplePositions[kMaxSamples];
    Quaternion sampleOrientations[kMaxSamples];
    float sampleAges[kMaxSamples] = {};
    std::int32_t oldestSample = 0;
    std::int32_t writeIndex = 0;
    std::int32_t sampleCount = 0;
};
