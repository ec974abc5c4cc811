// Seeds of the shadow silhouette fuzz target: a closed tetrahedron lit from
// above and from a corner, and faces with neighbours and corners past the
// mesh.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

// Packs each mesh into one input: a byte with the corner count, the positions and the light each
// behind a 16-bit length, then raw Face records up to the end. Faces are copied as they lie in
// memory, so the struct's layout is itself the format.
struct Face {
    float normal[3];
    float distance;
    std::int32_t surface;
    std::int16_t neighbours[3];
    std::int16_t corners[3];
};
// 12 + 4 + 4 + 6 + 6 = 32, so no padding gets into the bytes.
static_assert(sizeof(Face) == 32);

template <class T>
std::string Bytes(const T* values, std::size_t count)
{
    return std::string(reinterpret_cast<const char*>(values), sizeof(T) * count);
}

std::string Part(const std::string& bytes)
{
    // The low byte goes first: 12 floats are 48 bytes, written 0x30 0x00.
    const auto length = static_cast<std::uint16_t>(bytes.size());
    return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)} + bytes;
}

std::string Seed(const std::vector<float>& positions, const std::vector<float>& light, const std::vector<Face>& faces)
{
    return std::string(1, static_cast<char>(positions.size() / 3)) + Part(Bytes(positions.data(), positions.size())) +
           Part(Bytes(light.data(), light.size())) + Bytes(faces.data(), faces.size());
}

std::vector<std::string> ShadowSilhouetteSeeds()
{
    const std::vector<float> tetrahedron = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<Face> closed = {
        {{0, 0, -1}, 0, 0, {3, 1, 2}, {0, 2, 1}},
        {{0, -1, 0}, 0, 0, {3, 2, 0}, {0, 1, 3}},
        {{-1, 0, 0}, 0, 0, {1, 3, 0}, {0, 3, 2}},
        {{0.577f, 0.577f, 0.577f}, -0.577f, 0, {0, 2, 1}, {1, 2, 3}},
    };
    // With four corners and two faces, neighbours 40 and -7 and corners 9 and -2 point outside the
    // mesh.
    const std::vector<Face> stray = {
        {{0, 0, 1}, 0, 0, {-1, 40, -7}, {0, 1, 2}},
        {{0, 0, 1}, 0, 0, {0, -1, -1}, {3, 9, -2}},
    };
    return {Seed(tetrahedron, {0, 0, 10}, closed), Seed(tetrahedron, {5, 5, 5}, closed),
            Seed(tetrahedron, {0, 0, 3}, stray)};
}

} // namespace

ZEL_FUZZ_SEEDS("shadow_silhouette", ShadowSilhouetteSeeds);
