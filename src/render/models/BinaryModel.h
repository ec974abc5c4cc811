// The binary model form: a memory image of a model written by a 32-bit
// program, whose records refer to each other by byte offsets from the start
// of the image. ReadBinaryModel checks the image and rebuilds it as the node
// records of Model.h, placed in one arena that belongs to the model, copies
// the vertex data into one buffer request and every index group into one
// more (each group's place in it kept in its mesh), and acquires
// the lights' flare textures. The model cache calls it for every model
// resource that starts with a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class Model;
struct AabbTreeNode;
struct LightNode;
struct ModelGeometry;
struct ModelNode;
struct TextureRefArray;

// The model resource: the form marker, the image size and the vertex-data
// size, then the image.
namespace BinaryModelLayout {
constexpr std::uint32_t kResourceHeaderSize = 12;
constexpr std::uint32_t kModelHeaderSize = 196;
constexpr std::uint32_t kAnimationHeaderSize = 136;
constexpr std::uint32_t kNodeSize = 80;
constexpr std::uint32_t kLightSize = 172;
constexpr std::uint32_t kEmitterSize = 304;
constexpr std::uint32_t kReferenceSize = 116;
constexpr std::uint32_t kMeshSize = 412;
constexpr std::uint32_t kSkinSize = 510;
constexpr std::uint32_t kDanglySize = 440;
constexpr std::uint32_t kAabbSize = 416;
constexpr std::uint32_t kGlowbladeSize = 432;
constexpr std::uint32_t kAabbTreeNodeSize = 40;
constexpr std::uint32_t kControllerSize = 16;
constexpr std::uint32_t kEventSize = 36;
constexpr std::uint32_t kFaceSize = 32;
constexpr std::uint32_t kNameSize = 32;
// The extra index list's handle field when the mesh has none.
constexpr std::uint32_t kNoExtraIndexList = 0xFFFFFFFF;
} // namespace BinaryModelLayout

// The memory of one model read from the binary form: a buffer of one and a
// half times the image, filled from the front, and the records already built
// from each image address, so that records several references share are
// built once.
struct ModelArena {
    int number = 0;
    Model* model = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t size = 0;
    std::size_t fill = 0;
    std::unordered_map<std::uint32_t, ModelGeometry*> headers;
    std::unordered_map<std::uint32_t, ModelNode*> nodes;
    std::unordered_map<std::uint32_t, AabbTreeNode*> aabbTreeNodes;

    // Room for bytes at the fill position, aligned and not cleared; null
    // when the arena has no room left.
    void* Allocate(std::size_t bytes, std::size_t alignment);
};

// Reads a model resource of the binary form (marker and sizes included) with
// the bytes of its vertex-data resource (null when there is none). The model
// joins the model cache. Null, with a warning naming the source and what was
// wrong, for an image that does not hold together.
Model* ReadBinaryModel(const std::uint8_t* modelBytes, std::size_t modelSize,
                       const std::uint8_t* vertexBytes, std::size_t vertexSize,
                       const char* source = nullptr);

// Frees the arena of a model read from the binary form; the model's
// destruction calls it.
void ReleaseModelArena(Model* model);
// The number of arenas alive.
std::size_t GetModelArenaCount();

// Sizes a texture-reference array to count slots: entries that still fit keep
// their texture and index, the rest are unregistered; count 0 frees it.
void ResizeTextureRefArray(TextureRefArray& array, std::uint32_t count);
// Gives back a light's flare textures, deleting each one nothing else shows.
void ReleaseFlareTextures(LightNode& light);
