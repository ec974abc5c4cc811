// Fuzzes the text model reader with the mesh build through the open-file
// loader, without a GL context (buffer requests then come back empty). An
// input is one flag byte (bit 0: triangle strips on), the text of a ".lmt"
// file served for every light-mapped texture name, with its 16-bit length,
// and the model text. A model that loads is instanced as a gob that is
// updated, bounded and hit by a segment, and given back with the gob, which
// must leave the cache and the live parts as they were.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "exobase/TextStream.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelPostProcessing.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/SceneHitTest.h"

namespace {

std::string g_lightMap;

char* OpenLightMap(const char*, const char* extension, int* sizeValue, int)
{
    if (std::strcmp(extension, ".lmt") != 0)
        return nullptr;
    *sizeValue = static_cast<int>(g_lightMap.size());
    return g_lightMap.data();
}

void CloseLightMap(char*, int) {}

void Walk(const Model& model, const ModelNode& node, int depth)
{
    FuzzRequire(depth < 40000 && model.GetNodeName(node) != nullptr);
    for (const NodeController& controller : node.controllers)
        FuzzRequire(controller.timeIndex < node.controllerData.count || controller.rowCount == 0 ||
                    node.controllerData.count == 0);
    if (const MeshNode* mesh = AsMeshNode(const_cast<ModelNode*>(&node)))
        for (const MeshFace& face : mesh->faces)
            for (const std::int16_t vertex : face.vertexIndices)
                FuzzRequire(mesh->vertexCount == 0 || (vertex >= 0 && vertex < mesh->vertexCount));
    for (const ModelNode* child : node.children)
        Walk(model, *child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    UseTriangleStrips = (input.TakeByte() & 1) != 0;
    g_lightMap = input.TakePart();
    std::string text = input.TakeRest();
    if (text.empty())
        return 0;
    TextStreamOpenHook = &OpenLightMap;
    TextStreamCloseHook = &CloseLightMap;
    const std::size_t cached = GetCachedModelCount();
    const std::int32_t parts = Part::GetLivePartCount();
    Gob* gob = CreateModelGob(nullptr, "fuzz_gob", fmemopen(text.data(), text.size(), "rb"), nullptr);
    if (gob != nullptr) {
        const Model* loaded = gob->GetModel();
        Walk(*loaded, *loaded->rootNode, 0);
        for (const ModelAnimation* animation : loaded->animations)
            if (animation->rootNode != nullptr)
                Walk(*loaded, *animation->rootNode, 0);
        gob->Update(0.0f);
        gob->ComputeBoundingBox();
        SceneHitTest record(0, 0xFFFFFFFFu, 0);
        gob->IntersectSegment(nullptr, &record, {-20.0f, -15.0f, -10.0f}, {20.0f, 15.0f, 10.0f});
        delete gob;
    }
    TextStreamOpenHook = nullptr;
    TextStreamCloseHook = nullptr;
    UseTriangleStrips = false;
    FuzzRequire(GetCachedModelCount() == cached && Part::GetLivePartCount() == parts);
    return 0;
}
