// Fuzzes the binary model reader through the open-file loader, without a GL
// context (buffer requests then come back empty). An input is one flag byte
// (bit 0: a vertex-data file is given; bits 1 to 4 how the animations play:
// once, layered, reporting keys, backwards), the vertex data with its 16-bit
// length, and the model resource. A model that loads is walked node by node,
// instanced as a gob that plays each of its animations, runs its emitters,
// is updated, bounded and hit by a segment, and given back with the gob,
// which must leave the cache, the arenas and the live parts as they were.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "render/models/BinaryModel.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/SceneHitTest.h"

namespace {

std::FILE* MemoryFile(std::string& bytes)
{
    return fmemopen(bytes.data(), bytes.size(), "rb");
}

// Touches every field a consumer follows: names, parents, children,
// controllers and their keys.
void Walk(const Model& model, const ModelNode& node)
{
    FuzzRequire(model.GetNodeName(node) != nullptr);
    for (const NodeController& controller : node.controllers)
        FuzzRequire(controller.timeIndex + controller.rowCount <= node.controllerData.count);
    for (const ModelNode* child : node.children)
        Walk(model, *child);
}

// Plays each animation of the model through a few updates, then runs the
// emitters of the gob's tree.
void PlayEverything(Gob& gob, std::uint8_t mode)
{
    std::uint32_t flags = 0;
    if ((mode & 0x02) != 0)
        flags |= AnimOnce;
    if ((mode & 0x04) != 0)
        flags |= AnimLayered;
    if ((mode & 0x08) != 0)
        flags |= AnimReportKeys;
    const float speed = (mode & 0x10) != 0 ? -1.0f : 1.0f;
    for (const ModelAnimation* animation : gob.GetModel()->animations) {
        gob.PlayAnimation(animation->name, static_cast<int>(flags), speed, 0.0f);
        for (const float step : {0.1f, 0.5f, 1.5f})
            gob.ForceUpdate(step);
    }
    gob.PlayAnimation(nullptr, 0, 1.0f, 0.0f);
    std::vector<Part*> emitters;
    gob.CollectParts([](Part* part) { return part->AsEmitter() != nullptr; }, emitters);
    for (Part* part : emitters) {
        PartEmitter* emitter = part->AsEmitter();
        emitter->detonate = 1;
        for (const float step : {0.1f, 0.1f, 1.0f}) {
            emitter->Update(step);
            emitter->AdvanceFrames(0.25f);
        }
        for (const auto& particle : emitter->live)
            emitter->LookAt(particle->age);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t mode = input.TakeByte();
    const bool hasVertexData = (mode & 1) != 0;
    std::string vertexData = input.TakePart();
    std::string model = input.TakeRest();
    if (model.empty())
        return 0;
    const std::size_t cached = GetCachedModelCount();
    const std::size_t arenas = GetModelArenaCount();
    const std::int32_t parts = Part::GetLivePartCount();
    std::FILE* vertexFile = hasVertexData && !vertexData.empty() ? MemoryFile(vertexData) : nullptr;
    Gob* gob = CreateModelGob(nullptr, "fuzz_gob", MemoryFile(model), vertexFile);
    if (gob == nullptr) {
        FuzzRequire(GetCachedModelCount() == cached && GetModelArenaCount() == arenas);
        return 0;
    }
    const Model* loaded = gob->GetModel();
    if (loaded->rootNode != nullptr)
        Walk(*loaded, *loaded->rootNode);
    for (const ModelAnimation* animation : loaded->animations)
        if (animation->rootNode != nullptr)
            Walk(*loaded, *animation->rootNode);
    PlayEverything(*gob, mode);
    gob->Update(0.0f);
    gob->ComputeBoundingBox();
    for (const std::int32_t boxMode : {0, 1}) {
        SceneHitTest record(0, 0xFFFFFFFFu, boxMode);
        gob->IntersectSegment(nullptr, &record, {-20.0f, -15.0f, -10.0f}, {20.0f, 15.0f, 10.0f});
    }
    delete gob;
    FuzzRequire(GetCachedModelCount() == cached && GetModelArenaCount() == arenas);
    FuzzRequire(Part::GetLivePartCount() == parts);
    return 0;
}
