// Vertex primitives: what one mesh part of a gob needs of its own to bind its
// vertices, beside the model's shared vertex data: a texture-coordinate copy
// for scrolling texture coordinates, position and texture-coordinate
// requests for vertex-animated meshes, a displacement array for dangly
// meshes and a request for bump-mapped meshes. Also the vertex keys the
// model builder compares to merge face corners into vertices.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "render/device/GLRender.h"

struct MeshNode;
class PartTriMesh;
class VertexPrimitiveSkinned;
class VertexPrimitiveAnim;
class VertexPrimitiveDangly;

// The layout of a mesh node's vertices as the mesh arrays read it.
GLRender::MeshLayout MeshLayoutOf(const MeshNode& node);

class VertexPrimitive {
public:
    virtual ~VertexPrimitive() = default;
    VertexPrimitive(const VertexPrimitive&) = delete;
    VertexPrimitive& operator=(const VertexPrimitive&) = delete;

    virtual VertexPrimitive* AsFlat() { return this; }
    virtual VertexPrimitiveSkinned* AsSkinned() { return nullptr; }
    virtual VertexPrimitiveAnim* AsAnim() { return nullptr; }
    virtual VertexPrimitiveDangly* AsDangly() { return nullptr; }

    // Copies the model's texture set 0 into the part's own coordinates.
    virtual void InitInstanceTexCoords() = 0;
    // The colour array's switch, then the arrays; the stale mark clears.
    virtual void BindArrays() = 0;
    // The arrays from the buffer requests.
    virtual void SetBufferArrays() = 0;
    // The arrays from a client memory block laid out as the node's vertices
    // (colours first when the part has them); answers the block's end.
    virtual std::uint8_t* SetClientArrays(std::uint8_t* base) = 0;
    void MarkArraysStale() { m_arraysStale = 1; }

    const MeshNode* GetNode() const { return m_node; }
    PartTriMesh* GetPart() const { return m_part; }
    // The mesh renderers' cost estimate and second value.
    std::int32_t GetWeight() const { return m_weight; }
    std::int32_t GetSecondValue() const { return m_secondValue; }
    std::uint8_t AreArraysStale() const { return m_arraysStale; }
    GLRender::RequestHandle GetBumpRequest() const { return m_bumpRequest; }

protected:
    VertexPrimitive(PartTriMesh* part, const MeshNode* node) : m_part(part), m_node(node) {}

    PartTriMesh* m_part = nullptr;
    const MeshNode* m_node = nullptr;
    std::int32_t m_weight = 0;
    std::int32_t m_secondValue = 1;
    std::uint8_t m_arraysStale = 0;
    GLRender::RequestHandle m_bumpRequest = GLRender::kNoRequest;
};

class VertexPrimitiveFlat : public VertexPrimitive {
public:
    VertexPrimitiveFlat(PartTriMesh* part, const MeshNode* node);
    ~VertexPrimitiveFlat() override;

    void InitInstanceTexCoords() override;
    void BindArrays() override;
    void SetBufferArrays() override;
    std::uint8_t* SetClientArrays(std::uint8_t* base) override;

protected:
    // Whether the bump-map arrays are bound: a usable bump map, tangents
    // and a device that bump-maps.
    bool IsBumpMapped() const;

private:
    void CopyBaseTexCoords();
};

class VertexPrimitiveSkinned : public VertexPrimitiveFlat {
public:
    VertexPrimitiveSkinned(PartTriMesh* part, const MeshNode* node);
    VertexPrimitiveSkinned* AsSkinned() override { return this; }
    void InitInstanceTexCoords() override {}
    // Bone weights (4 floats) and bone indices (4 shorts) follow the flat
    // block when vertex programs skin.
    std::uint8_t* SetClientArrays(std::uint8_t* base) override;
};

class VertexPrimitiveDangly : public VertexPrimitiveFlat {
public:
    VertexPrimitiveDangly(PartTriMesh* part, const MeshNode* node);
    VertexPrimitiveDangly* AsDangly() override { return this; }
    void InitInstanceTexCoords() override {}
    std::vector<Vector>& GetDisplacements() { return m_displacements; }

private:
    std::vector<Vector> m_displacements;
};

class VertexPrimitiveAnim : public VertexPrimitiveFlat {
public:
    VertexPrimitiveAnim(PartTriMesh* part, const MeshNode* node);
    ~VertexPrimitiveAnim() override;
    VertexPrimitiveAnim* AsAnim() override { return this; }
    void InitInstanceTexCoords() override {}
    // The animated positions and texture coordinates replace the model's.
    void SetBufferArrays() override;
    GLRender::RequestHandle GetPositionRequest() const { return m_positions; }
    GLRender::RequestHandle GetTexCoordRequest() const { return m_texCoords; }

private:
    GLRender::RequestHandle m_positions = GLRender::kNoRequest;
    GLRender::RequestHandle m_texCoords = GLRender::kNoRequest;
};

// The primitive of a mesh part's kind: skinned, animated, dangly or flat.
std::unique_ptr<VertexPrimitive> CreateVertexPrimitive(PartTriMesh* part);

// One face corner as the model builder compares it: the position, up to
// five streams and a sixth that defaults to (1, 1, 1); skinned keys carry
// three lists that are copied but not compared, dangly keys one float that
// is.
struct VertexKey {
    enum Kind : std::uint8_t { kPlain = 0, kSkinned = 1, kDangly = 2 };
    static constexpr int kStreamCount = 6;

    Vector position;
    Vector streams[kStreamCount];
    std::uint8_t presence = 0;
    Kind kind = kPlain;
    std::vector<Vector> skinLists[3];
    float danglyValue = 0.0f;

    // Streams 1 to 4 may be null (absent); stream 5 is always given and
    // stream 6 may be null.
    static VertexKey InitPlain(const Vector& position, const Vector* stream1, const Vector* stream2,
                               const Vector* stream3, const Vector* stream4, const Vector& stream5,
                               const Vector* stream6);
    static VertexKey InitSkinned(const Vector& position, const Vector* stream1, const Vector* stream2,
                                 const Vector* stream3, const Vector* stream4, const Vector& stream5,
                                 const Vector* stream6, const std::vector<Vector> (&lists)[3]);
    static VertexKey InitDangly(const Vector& position, const Vector* stream1, const Vector* stream2,
                                const Vector* stream3, const Vector* stream4, const Vector& stream5,
                                const Vector* stream6, float value);

    const VertexKey* AsSkinned() const { return kind == kSkinned ? this : nullptr; }
    const VertexKey* AsDangly() const { return kind == kDangly ? this : nullptr; }

    bool EqualsPlain(const VertexKey& other) const;
    bool EqualsSkinned(const VertexKey& other) const { return EqualsPlain(other); }
    bool EqualsDangly(const VertexKey& other) const { return EqualsPlain(other) && danglyValue == other.danglyValue; }
};
