// Grass of an area's rooms: the table of walk-mesh surface materials that
// bear grass, and the patch that gathers the grassy faces of one cell of a
// room's grass grid when the room is built.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class CVorTexture;
class PartTriMesh;
class WindField;
struct MeshFace;
struct MeshNode;

// How one surface material grows grass.
struct GrassAreaType {
    std::string textureName;
    // Quads per unit of ground area.
    float density = 0.0f;
    float quadSize = 0.0f;
    Vector diffuse;
    Vector ambient;
    // Lower-left, lower-right, upper-left and upper-right texture quarters.
    std::array<float, 4> quadrantProbabilities{0.25f, 0.25f, 0.25f, 0.25f};
    bool inUse = false;
};

namespace GLRender {
// Stores the settings of a surface material; probabilities that do not sum
// to 1 are divided by their sum.
void SetGrassAreaType(int index, const GrassAreaType& settings);
// Forgets every surface material (the area is unloaded).
void ClearGrassAreaTypes();
bool IsGrassAreaType(int index);
// The settings of a surface material the table holds, else null.
const GrassAreaType* GetGrassAreaType(int index);
} // namespace GLRender

class GrassPatch {
public:
    // Flags.
    static constexpr std::uint8_t kBufferAllocated = 0x01;
    static constexpr std::uint8_t kQuadsBuilt = 0x04;
    static constexpr std::uint8_t kLightmapped = 0x08;
    static constexpr std::uint8_t kVertexColoured = 0x10;
    // A face, and a patch, grow at most this many quads.
    static constexpr std::int32_t kMaxQuads = 1 << 20;

    GrassPatch() = default;
    // Lets go of the grass texture, releasing it when nothing else uses it.
    ~GrassPatch();
    GrassPatch(const GrassPatch&) = delete;
    GrassPatch& operator=(const GrassPatch&) = delete;

    // Adds one grassy walk-mesh face of a room part: its corners in world
    // space and the quads its area and its material's density give.
    void AddFace(const MeshFace& face, PartTriMesh* part, const MeshNode& node);
    // Centre and radius from the bounds, once every face is in.
    void ComputeBoundingSphere();
    void SetDistance(float squaredDistance) { m_distance = squaredDistance; }

    float GetDistance() const { return m_distance; }
    const Vector& GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }
    const Vector& GetBoundsMin() const { return m_boundsMin; }
    const Vector& GetBoundsMax() const { return m_boundsMax; }
    std::int32_t GetTotalQuads() const { return m_totalQuads; }
    std::int32_t GetAreaType() const { return m_areaType; }
    std::uint8_t GetFlags() const { return m_flags; }
    std::size_t GetFaceCount() const { return m_faces.size(); }
    CVorTexture* GetTexture() const { return m_texture.Get(); }

    // Builds the quads (unless built or empty): each face seeds the random
    // sequence from its corners, so a rebuilt patch is the same.
    void Build();
    // Frees a built patch's quads; its faces stay for the next build.
    void FreeBuffers();
    bool IsBuilt() const { return (m_flags & kQuadsBuilt) != 0; }
    // Draws the built quads of the grass type, faded out from squared
    // distance 225 to 900 and swayed by the wind when near.
    void Draw(int grassType, const Vector& cameraPosition, WindField& wind);

    // The built vertex data: every position (four a quad), then every
    // vertex's normal, texture coordinate and lightmap coordinate or colour.
    const std::uint8_t* GetBuffer() const { return m_buffer.get(); }
    std::size_t GetBufferSize() const;
    std::int32_t GetBytesPerVertex() const { return m_bytesPerVertex; }

private:
    struct FaceEntry {
        std::array<Vector, 3> corners;
        const MeshFace* face = nullptr;
        PartTriMesh* part = nullptr;
        std::int32_t quads = 0;
    };
    struct LightmapGroup {
        std::int32_t quads = 0;
        SafePointer<CVorTexture> lightmap;
    };
    static constexpr std::uint8_t kBoundsStarted = 0x02;

    void BuildQuads();
    void ApplyWind(WindField& wind);

    std::int32_t m_bytesPerVertex = 32;
    std::uint8_t m_flags = 0;
    float m_distance = 0.0f;
    float m_radius = 0.0f;
    std::int32_t m_totalQuads = 0;
    std::int32_t m_areaType = -1;
    Vector m_boundsMin;
    Vector m_boundsMax;
    Vector m_centre;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::vector<FaceEntry> m_faces;
    SafePointer<CVorTexture> m_texture;
    std::vector<std::unique_ptr<LightmapGroup>> m_lightmapGroups;
};

// The squared distance within which patches near the camera get grass (900
// at start).
float GetGrassRange();
void SetGrassRange(float squaredRange);
