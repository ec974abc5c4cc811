// Seeds of the grass quads fuzz target: a grassy square, a face of another
// material, a corner past the positions, and settings of no density and of
// chances summing to nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

struct Face {
    float normal[3];
    float distance;
    std::int32_t surface;
    std::int16_t neighbours[3];
    std::int16_t corners[3];
};
static_assert(sizeof(Face) == 32);

template <class T>
std::string Bytes(const std::vector<T>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), sizeof(T) * values.size());
}

std::string Part(const std::string& bytes)
{
    const auto length = static_cast<std::uint16_t>(bytes.size());
    return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)} + bytes;
}

std::string Seed(const std::vector<float>& settings, const std::vector<Face>& faces)
{
    const std::vector<float> square = {0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0};
    return Part(Bytes(settings)) + Part(Bytes(square)) + Bytes(faces);
}

std::vector<std::string> GrassQuadsSeeds()
{
    const std::vector<Face> faces = {
        {{0, 0, 1}, 0, 1, {-1, -1, -1}, {0, 1, 2}},
        {{0, 0, 1}, 0, 3, {-1, -1, -1}, {0, 2, 3}},
        {{0, 0, 1}, 0, 1, {-1, -1, -1}, {0, 2, 9}},
    };
    return {Seed({2.0f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f}, faces), Seed({-1.0f, 0.5f, 1, 1, 1, 1}, faces),
            Seed({4.0f, 0.3f, 0, 0, 0, 0}, faces)};
}

} // namespace

ZEL_FUZZ_SEEDS("grass_quads", GrassQuadsSeeds);
