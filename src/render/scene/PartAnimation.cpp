#include "render/scene/PartAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "exobase/FloatConversions.h"
#include "exobase/Prefetch.h"
#include "platform/WinRuntime.h"
#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartFields.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/VertexPrimitive.h"

namespace {

enum KeyWidth { kScalarKey = 1, kPackedKey = 2, kVectorKey = 3, kOrientationKey = 4 };

// Walks deeper than this are never made, however near the gob.
constexpr int kMaxWalkDepth = 1000;
constexpr int kFullWalkDepth = 100;
// Far gobs already posed are walked only this deep.
constexpr int kFarWalkDepth = 8;
constexpr int kMiddleWalkDepth = 12;
constexpr float kFarRadii = 30.0f;
constexpr float kMiddleRadii = 12.0f;
// Models with more vertices than this never scroll their textures.
constexpr std::uint32_t kMaxScrollingModelVertices = 35000;
// Texture set 0 among the vertex components.
constexpr int kTexCoordSlot = 3;

float g_positionScale = 1.0f;

struct KeyReportContext {
    bool active = false;
    bool reverse = false;
    float length = 0.0f;
};
KeyReportContext g_keyReport;

int KeyColumns(const NodeController& controller)
{
    return controller.columns & 0x0F;
}

bool IsBezier(const NodeController& controller)
{
    return (controller.columns >> 4) == 1;
}

// The words one key's value takes: packed orientations one, Bezier keys
// their two tangents besides.
std::uint32_t WordsPerKey(const NodeController& controller)
{
    const int columns = KeyColumns(controller);
    const std::uint32_t words = columns == kPackedKey ? 1u : static_cast<std::uint32_t>(columns);
    return IsBezier(controller) ? words * 3 : words;
}

// Whether the controller's times and values lie inside its node's data.
bool KeysFit(const NodeController& controller, const ModelNode& node)
{
    if (controller.rowCount == 0 || KeyColumns(controller) == 0 || KeyColumns(controller) > kOrientationKey)
        return false;
    const std::uint64_t rows = controller.rowCount;
    return std::uint64_t{controller.timeIndex} + rows <= node.controllerData.count &&
           std::uint64_t{controller.dataIndex} + rows * WordsPerKey(controller) <= node.controllerData.count;
}

const float* KeyTimes(const NodeController& controller, const ModelNode& node)
{
    return &node.controllerData[controller.timeIndex];
}

const float* KeyValues(const NodeController& controller, const ModelNode& node)
{
    return &node.controllerData[controller.dataIndex];
}

// The first key whose time is not below t (rows past them all), and the
// fraction of the way from the key before it.
struct KeySpan {
    std::uint32_t key = 0;
    float fraction = 1.0f;
};

KeySpan FindKey(const float* times, std::uint32_t rows, float t)
{
    KeySpan span;
    while (span.key < rows && times[span.key] < t)
        ++span.key;
    if (span.key > 0 && span.key < rows) {
        const float gap = times[span.key] - times[span.key - 1];
        span.fraction = gap > 0.0f ? (t - times[span.key - 1]) / gap : 1.0f;
    }
    return span;
}

std::uint32_t KeyIndexAt(const NodeController& controller, const ModelNode& node, float t)
{
    return FindKey(KeyTimes(controller, node), controller.rowCount, t).key;
}

Quaternion FetchOrientationKey(const NodeController& controller, const ModelNode& node, std::uint32_t key)
{
    const float* values = KeyValues(controller, node);
    if (KeyColumns(controller) == kPackedKey) {
        std::uint32_t packed = 0;
        std::memcpy(&packed, values + key, sizeof packed);
        return UnpackOrientationKey(packed);
    }
    const float* q = values + 4ull * key;
    return NormalizeQuaternion(q[3], q[0], q[1], q[2]);
}

// Vector (width 3) or scalar (width 1) keys, linear or Bezier, into out.
void EvaluateComponents(const NodeController& controller, const ModelNode& node, float t, int width, float* out)
{
    const std::uint32_t rows = controller.rowCount;
    const KeySpan span = FindKey(KeyTimes(controller, node), rows, t);
    const float* values = KeyValues(controller, node);
    const bool bezier = IsBezier(controller);
    const std::uint32_t stride = static_cast<std::uint32_t>(width) * (bezier ? 3u : 1u);
    if (span.key == 0 || span.key >= rows) {
        const std::uint32_t key = span.key == 0 ? 0 : rows - 1;
        std::memcpy(out, values + stride * key, sizeof(float) * static_cast<std::size_t>(width));
        return;
    }
    const float* before = values + stride * (span.key - 1);
    const float* after = values + stride * span.key;
    const float f = span.fraction;
    for (int i = 0; i < width; ++i) {
        if (!bezier) {
            out[i] = (1.0f - f) * before[i] + f * after[i];
            continue;
        }
        // A Bezier key holds its value, in-tangent and out-tangent.
        const float outTangent = before[2 * width + i];
        const float inTangent = after[width + i];
        out[i] = CubicBezierScalar(before[i], after[i], before[i] + outTangent, after[i] + inTangent, f);
    }
}

// A position or orientation track's value at a time, for a controller
// whose keys are known to fit its node and to be of the kind: what a track
// applies, and what the evaluations below answer once they checked. Only
// the part position scales. Inlined into both, as they run for every track
// of every animated part.
[[gnu::always_inline]] inline bool PositionKeysAt(const NodeController& controller, const ModelNode& node, float time, bool partPosition,
                    Vector& value)
{
    float components[3];
    EvaluateComponents(controller, node, time, 3, components);
    if (!std::isfinite(components[0]) || !std::isfinite(components[1]) || !std::isfinite(components[2]))
        return false;
    value = {components[0], components[1], components[2]};
    if (partPosition)
        value *= g_positionScale;
    return true;
}

[[gnu::always_inline]] inline bool OrientationKeysAt(const NodeController& controller, const ModelNode& node,
                                                     float time, Quaternion& value)
{
    const std::uint32_t rows = controller.rowCount;
    const KeySpan span = FindKey(KeyTimes(controller, node), rows, time);
    Quaternion result;
    if (span.key == 0)
        result = FetchOrientationKey(controller, node, 0);
    else if (span.key >= rows)
        result = FetchOrientationKey(controller, node, rows - 1);
    else
        result = FetchOrientationKey(controller, node, span.key)
                     .Slerp(FetchOrientationKey(controller, node, span.key - 1), span.fraction);
    if (!std::isfinite(result.w) || !std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z))
        return false;
    value = result;
    return true;
}

PartField ResolveTarget(const NodeController& controller, const ModelNode& node, const Part& part)
{
    // Both numberings are resolved against the part's own kind, never the
    // node's: text-form animation nodes are plain nodes whatever they drive.
    const std::uint16_t kind = part.GetNode() != nullptr ? part.GetNode()->type : node.type;
    return (controller.target & NodeController::kBinaryTargetMark) != 0
               ? TranslateControllerTarget(controller.target, kind)
               : TextControllerTarget(controller.target, kind);
}

// The part's kind is asked only for the fields of a kind: most tracks key
// positions and orientations.
Vector* VectorField(Part& part, PartField field)
{
    if (field == PartField::Position)
        return &part.position;
    PartTriMesh* mesh = part.AsTriMesh();
    PartLight* light = part.AsLight();
    if (PartEmitter* emitter = part.AsEmitter()) {
        switch (EmitterFieldIndex(field)) {
        case kColorMid:
            return &emitter->colorMid;
        case kColorEnd:
            return &emitter->colorEnd;
        case kColorStart:
            return &emitter->colorStart;
        default:
            break;
        }
    }
    switch (field) {
    case PartField::ColorA:
        return mesh != nullptr ? &mesh->colorA : nullptr;
    case PartField::ColorB:
        return mesh != nullptr ? &mesh->colorB : nullptr;
    case PartField::SelfIllumColor:
        return mesh != nullptr ? &mesh->selfIllumColor : nullptr;
    case PartField::LightColor:
        return light != nullptr ? &light->color : nullptr;
    default:
        return nullptr;
    }
}

float* ScalarField(Part& part, PartField field)
{
    if (field == PartField::Scale)
        return &part.scale;
    PartTriMesh* mesh = part.AsTriMesh();
    PartLight* light = part.AsLight();
    if (PartEmitter* emitter = part.AsEmitter()) {
        const int index = EmitterFieldIndex(field);
        if (index >= 0 && index < kEmitterScalarCount)
            return &emitter->values[index];
    }
    switch (field) {
    case PartField::Alpha:
        return mesh != nullptr ? &mesh->alpha : nullptr;
    case PartField::Radius:
        return light != nullptr ? &light->radius : nullptr;
    case PartField::ShadowRadius:
        return light != nullptr ? &light->shadowRadius : nullptr;
    case PartField::VerticalDisplacement:
        return light != nullptr ? &light->verticalDisplacement : nullptr;
    case PartField::Multiplier:
        return light != nullptr ? &light->multiplier : nullptr;
    default:
        return nullptr;
    }
}

// The rest value a position controller adds: the part's node position.
Vector DefaultVector(const NodeController& controller, const Part& part)
{
    if (controller.defaultOffset == ModelNode::kPositionOffset && part.GetNode() != nullptr)
        return part.GetNode()->position;
    return {};
}

float DecodeFromTime(float from)
{
    return from < kBlendFromCurrent ? kEncodedTimeBase - from : from;
}

bool IsPositionController(const NodeController& controller, const ModelNode& node, const Part& part)
{
    return KeyColumns(controller) == kVectorKey && ResolveTarget(controller, node, part) == PartField::Position;
}

bool IsOrientationController(const NodeController& controller, const ModelNode& node, const Part& part)
{
    const int columns = KeyColumns(controller);
    return (columns == kPackedKey || columns == kOrientationKey) &&
           ResolveTarget(controller, node, part) == PartField::Orientation;
}

void ApplyController(const NodeController& controller, Part& part, const ModelNode& node, float from, float to,
                     float weight)
{
    if (!KeysFit(controller, node))
        return;
    const PartField field = ResolveTarget(controller, node, part);
    if (field == PartField::None)
        return;
    const bool blendFromCurrent = from < kBlendFromCurrent;
    switch (KeyColumns(controller)) {
    case kScalarKey: {
        if (PartEmitter* emitter = part.AsEmitter(); emitter != nullptr && EmitterFieldIndex(field) == kDetonate) {
            // A detonate track sets the one-update trigger on any key but 0.
            float value = 0.0f;
            if (EvaluateScalarController(controller, node, to, value) && value != 0.0f)
                emitter->detonate = 1;
            return;
        }
        float* target = ScalarField(part, field);
        float toValue = 0.0f;
        if (target == nullptr || !EvaluateScalarController(controller, node, to, toValue))
            return;
        float fromValue = *target;
        if (!blendFromCurrent)
            EvaluateScalarController(controller, node, from, fromValue);
        *target = (1.0f - weight) * fromValue + weight * toValue;
        return;
    }
    case kVectorKey: {
        // The keys fit and are vectors: the track is evaluated without the
        // checks again. The part position's target is the same in every
        // kind's numbering.
        Vector* target = VectorField(part, field);
        const bool partPosition = field == PartField::Position;
        Vector toValue;
        if (target == nullptr || !PositionKeysAt(controller, node, to, partPosition, toValue))
            return;
        const Vector rest = DefaultVector(controller, part);
        toValue += rest;
        // At full weight the value is the key's alone, without the start's
        // (an animation playing on its own).
        if (weight == 1.0f) {
            *target = toValue;
            return;
        }
        Vector fromValue = *target;
        if (!blendFromCurrent && PositionKeysAt(controller, node, from, partPosition, fromValue))
            fromValue += rest;
        *target = fromValue * (1.0f - weight) + toValue * weight;
        return;
    }
    case kPackedKey:
    case kOrientationKey: {
        Quaternion toValue;
        if (field != PartField::Orientation || IsBezier(controller) || !OrientationKeysAt(controller, node, to, toValue))
            return;
        Quaternion fromValue = part.orientation;
        if (!blendFromCurrent)
            OrientationKeysAt(controller, node, from, fromValue);
        part.orientation = weight >= 1.0f ? toValue : toValue.Slerp(fromValue, weight);
        return;
    }
    default:
        return;
    }
}

// The node's first controller of a kind, evaluated at a time.
bool NodePositionAt(const ModelNode& node, const Part& part, float time, Vector& position)
{
    for (const NodeController& other : node.controllers)
        if (KeysFit(other, node) && IsPositionController(other, node, part))
            return EvaluatePositionController(other, node, time, position);
    return false;
}

bool NodeOrientationAt(const ModelNode& node, const Part& part, float time, Quaternion& orientation)
{
    for (const NodeController& other : node.controllers)
        if (KeysFit(other, node) && IsOrientationController(other, node, part))
            return EvaluateOrientationController(other, node, time, orientation);
    return false;
}

void SendKeyReport(Part& part, ReportKeyData& data)
{
    part.gob->ReportEvent("ReportKey", &data);
}

void ReportKeyAt(const NodeController& controller, Part& part, const ModelNode& node, std::uint32_t key, float step)
{
    const float keyTime = KeyTimes(controller, node)[key];
    ReportKeyData data;
    data.timeStep = step;
    Vector position;
    Quaternion orientation;
    const int columns = KeyColumns(controller);
    if (columns == kPackedKey || columns == kOrientationKey) {
        EvaluateOrientationController(controller, node, keyTime, orientation);
        data.orientation = &orientation;
        if (NodePositionAt(node, part, keyTime, position))
            data.position = &position;
    } else if (columns == kVectorKey) {
        EvaluatePositionController(controller, node, keyTime, position);
        data.position = &position;
        data.positionKey = 1;
        if (!NodeOrientationAt(node, part, keyTime, orientation))
            orientation = part.orientation;
        data.orientation = &orientation;
    } else {
        return;
    }
    SendKeyReport(part, data);
}

// Reports the keys the controller passed between the two times of this
// frame, then the rest of the frame, so that the steps of one frame add up
// to the frame time.
void ReportControllerKeys(const NodeController& controller, Part& part, const ModelNode& node, float from, float to)
{
    if (part.gob == nullptr || g_keyReport.reverse || !KeysFit(controller, node))
        return;
    SafePointer<CVorObject> gob(part.gob);
    const float* times = KeyTimes(controller, node);
    const std::uint32_t rows = controller.rowCount;
    const float start = std::max(from, 0.0f);
    const float end = std::min(to, g_keyReport.length);
    const std::uint32_t first = KeyIndexAt(controller, node, start);
    const std::uint32_t last = KeyIndexAt(controller, node, end);
    float reported = 0.0f;
    const auto report = [&](std::uint32_t key, float step) {
        reported += step;
        ReportKeyAt(controller, part, node, key, step);
        return gob.Get() != nullptr;
    };
    if (start < end) {
        for (std::uint32_t k = first; k < last; ++k)
            if (!report(k, times[k] - (k == first ? start : times[k - 1])))
                return;
    } else {
        for (std::uint32_t k = first; k < rows; ++k)
            if (!report(k, times[k] - (k == first ? start : times[k - 1])))
                return;
        const float lastTime = first == rows ? start : times[rows - 1];
        for (std::uint32_t k = 0; k < last; ++k)
            if (!report(k, k == 0 ? (g_keyReport.length - lastTime) + times[0] : times[k] - times[k - 1]))
                return;
    }
    ReportKeyData rest;
    rest.timeStep = GetFrameTimeStep() - reported;
    rest.positionKey = KeyColumns(controller) == kVectorKey ? 1 : 0;
    SendKeyReport(part, rest);
}

bool IsAnimatedKind(std::uint16_t type)
{
    switch (type) {
    case kNodeHeader:
    case kNodeTrigger:
    case kNodeLight:
    case kNodeEmitter:
    case kNodeCamera:
    case kNodeReference:
    case kNodeTriMesh:
    case kNodeSkin:
    case kNodeDangly:
    case kNodeAabb:
    case kNodeGlowblade:
    case kNodeAnimMesh:
        return true;
    default:
        return false;
    }
}

int WalkDepthLimit(const Part& part)
{
    const Gob* gob = part.gob;
    if (gob == nullptr || gob->IsShown() == 0 || !gob->ArePartsPosed())
        return kFullWalkDepth;
    const float r = std::max(gob->GetBoundsRadius(), 0.5f) / 1.6f;
    if (gob->GetViewDistance() > kFarRadii * r)
        return kFarWalkDepth;
    if (gob->GetViewDistance() > kMiddleRadii * r)
        return kMiddleWalkDepth;
    return kFullWalkDepth;
}

bool IsAnimationRoot(const Part& part)
{
    const Model* model = GetNodeModel(part.GetNode());
    return model == nullptr || model->animationRootNode == nullptr || model->animationRootNode == part.GetNode();
}

const ModelNode* FindChildByNumber(const ModelNode& node, std::int16_t number, std::size_t startIndex)
{
    const std::uint32_t count = node.children.count;
    // A node without children has nothing to match (and nothing to take the
    // start index modulo).
    if (count == 0)
        return nullptr;
    // From the start index round: wrapped by a compare, as the walk looks
    // here once a part.
    std::uint32_t at = startIndex < count ? static_cast<std::uint32_t>(startIndex)
                                          : static_cast<std::uint32_t>(startIndex % count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const ModelNode* child = node.children[at];
        if (child != nullptr && child->number == number)
            return child;
        at = at + 1 < count ? at + 1 : 0;
    }
    return nullptr;
}

// The depth limit of the gob last asked for, kept through a walk: only a
// key report's listener can change what it reads meanwhile.
struct WalkLimit {
    const Gob* gob = nullptr;
    int limit = 0;
    bool known = false;
};

void WalkAnimationTree(Part* part, const ModelNode* node, bool active, float from, float to, float weight, int depth,
                       WalkLimit& kept)
{
    if (!active && IsAnimationRoot(*part))
        active = true;
    if (active)
        ApplyAnimationNode(node, part, from, to, weight);
    if (!kept.known || kept.gob != part->gob || g_keyReport.active) {
        kept.gob = part->gob;
        kept.limit = WalkDepthLimit(*part);
        kept.known = true;
    }
    if (depth >= kept.limit || depth >= kMaxWalkDepth)
        return;
    const std::vector<Part*>& children = part->children;
    // The children are walked next: their loads overlap this part's.
    for (const Part* child : children)
        PrefetchBytes(child, sizeof(Part));
    for (std::size_t i = 0; i < children.size(); ++i) {
        Part* child = children[i];
        if (child->GetNode() == nullptr || child->GetNode()->number == -1)
            continue;
        if (const ModelNode* match = FindChildByNumber(*node, child->GetNode()->number, i))
            WalkAnimationTree(child, match, active, from, to, weight, depth + 1, kept);
    }
}

std::uint32_t ModelVertexCount(const Model& model, const MeshNode& mesh)
{
    return mesh.vertexStride > 0 ? model.vertexDataSize / static_cast<std::uint32_t>(mesh.vertexStride) : 0;
}

void ScrollTextureCoordinates(PartTriMesh& mesh, const MeshNode& node)
{
    const std::size_t count = mesh.uvBase.size() / 2;
    if (count == 0)
        return;
    auto* jittered = static_cast<float*>(
        RequestPoolLock(mesh.uvBuffer, 0, static_cast<std::uint32_t>(count * 2 * sizeof(float)), GLRender::kLockWrite));
    if (jittered == nullptr)
        return;
    const float spread = node.uvJitter * 0.5f;
    // A model's jitter beyond an int's range (or not a number) saturates.
    const int steps = SaturatingInt32(node.uvJitter * 1000.0f);
    const float shiftU = std::trunc(mesh.uvBase[0]);
    const float shiftV = std::trunc(mesh.uvBase[1]);
    const float direction[2] = {node.uvDirectionX, node.uvDirectionY};
    for (std::size_t i = 0; i < 2 * count; ++i) {
        float& base = mesh.uvBase[i];
        base += direction[i % 2];
        if (steps != 0) {
            const float draw = static_cast<float>(Zel::rand() % steps) * 0.001f - spread;
            jittered[i] = std::clamp(jittered[i] + node.uvJitterSpeed * draw, base - spread, base + spread);
        } else {
            jittered[i] = base;
        }
        // Whole texture repeats are taken off so the values stay small.
        base -= i % 2 == 0 ? shiftU : shiftV;
    }
    RequestPoolUnlock(mesh.uvBuffer);
}

} // namespace

Quaternion UnpackOrientationKey(std::uint32_t packed)
{
    const float x = 2.0f * static_cast<float>(packed & 0x7FF) / 2046.0f - 1.0f;
    const float y = 2.0f * static_cast<float>((packed >> 11) & 0x7FF) / 2046.0f - 1.0f;
    const float z = 2.0f * static_cast<float>(packed >> 22) / 1022.0f - 1.0f;
    const float s = x * x + y * y + z * z;
    if (s <= 1.0f)
        return {std::sqrt(1.0f - s), x, y, z};
    const float length = std::sqrt(s);
    return {0.0f, x / length, y / length, z / length};
}

bool EvaluateScalarController(const NodeController& controller, const ModelNode& node, float time, float& value)
{
    if (KeyColumns(controller) != kScalarKey || !KeysFit(controller, node))
        return false;
    EvaluateComponents(controller, node, time, 1, &value);
    return std::isfinite(value);
}

bool EvaluatePositionController(const NodeController& controller, const ModelNode& node, float time, Vector& value)
{
    if (KeyColumns(controller) != kVectorKey || !KeysFit(controller, node))
        return false;
    // The mark bits say which numbering names the target, and both name the
    // part position below the kind codes.
    const std::uint16_t kind = node.type;
    const PartField field = (controller.target & NodeController::kBinaryTargetMark) != 0
                                ? TranslateControllerTarget(controller.target, kind)
                                : TextControllerTarget(controller.target, kind);
    return PositionKeysAt(controller, node, time, field == PartField::Position, value);
}

bool EvaluateOrientationController(const NodeController& controller, const ModelNode& node, float time,
                                   Quaternion& value)
{
    const int columns = KeyColumns(controller);
    if ((columns != kPackedKey && columns != kOrientationKey) || IsBezier(controller) || !KeysFit(controller, node))
        return false;
    return OrientationKeysAt(controller, node, time, value);
}

void SetAnimationPositionScale(float scale)
{
    g_positionScale = scale;
}

float GetAnimationPositionScale()
{
    return g_positionScale;
}

void SetKeyReportContext(bool reverse, float animationLength)
{
    g_keyReport = {true, reverse, animationLength};
}

void ClearKeyReportContext()
{
    g_keyReport = {};
}

namespace {

// The two samples around u, s = u's integer part, and the fraction between
// them; past either end, the end sample alone.
struct SampleSpan {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    float fraction = 0.0f;
};

SampleSpan SpanAt(float u, std::uint32_t samples)
{
    const float s = std::trunc(u);
    if (s >= 0.0f && s < static_cast<float>(samples) - 1.0f) {
        const auto first = static_cast<std::uint32_t>(s);
        return {first, first + 1, u - s};
    }
    const std::uint32_t nearest = s < 0.0f ? 0 : samples - 1;
    return {nearest, nearest, 0.0f};
}

// Moves each vertex of one of the part's buffers toward its sample at u by
// the weight. A list that does not hold the samples of every vertex leaves
// the buffer as it is.
void BlendTowardSamples(GLRender::RequestHandle buffer, const ModelList<float>& samples, std::uint32_t perVertex,
                        std::uint32_t components, std::uint32_t vertices, float u, float weight)
{
    const std::uint64_t needed = static_cast<std::uint64_t>(vertices) * perVertex * components;
    if (perVertex == 0 || vertices == 0 || samples.count != needed)
        return;
    auto* values = static_cast<float*>(RequestPoolLock(buffer, 0, 0, GLRender::kLockWrite));
    if (values == nullptr)
        return;
    const SampleSpan span = SpanAt(u, perVertex);
    for (std::uint32_t v = 0; v < vertices; ++v) {
        const float* first = samples.data + (static_cast<std::size_t>(v) * perVertex + span.first) * components;
        const float* second = samples.data + (static_cast<std::size_t>(v) * perVertex + span.second) * components;
        float* value = values + static_cast<std::size_t>(v) * components;
        for (std::uint32_t c = 0; c < components; ++c) {
            const float sample = (1.0f - span.fraction) * first[c] + span.fraction * second[c];
            value[c] = (1.0f - weight) * value[c] + weight * sample;
        }
    }
    RequestPoolUnlock(buffer);
}

// The animated mesh's positions and texture coordinates at time `to`, from
// the samples its model node holds.
void BlendSampledVertices(Part& part, float to, float weight)
{
    PartAnimMesh* mesh = part.AsAnimMesh();
    const AnimMeshNode* node = AsAnimMeshNode(part.GetNode());
    if (mesh == nullptr || node == nullptr || mesh->vertexPrimitive == nullptr)
        return;
    const VertexPrimitiveAnim* primitive = mesh->vertexPrimitive->AsAnim();
    if (primitive == nullptr)
        return;
    const float period = node->samplePeriod;
    const float u = std::isfinite(period) && period > 0.0f && std::isfinite(to) ? to / period : 0.0f;
    const auto vertices = static_cast<std::uint32_t>(std::max<std::int16_t>(node->vertexCount, 0));
    BlendTowardSamples(primitive->GetPositionRequest(), node->positionSamples, node->positionSampleCount, 3, vertices,
                       u, weight);
    BlendTowardSamples(primitive->GetTexCoordRequest(), node->texCoordSamples, node->texCoordSampleCount, 2, vertices,
                       u, weight);
}

} // namespace

void ApplyAnimationNode(const ModelNode* node, Part* part, float from, float to, float weight)
{
    if (node == nullptr || part == nullptr || !IsAnimatedKind(node->type))
        return;
    // An animated mesh blends its sampled vertices first, then goes on as a
    // mesh. The samples are its model node's, and an animation's nodes are
    // read as plain ones, so the part's kind decides.
    BlendSampledVertices(*part, to, weight);
    // The report context belongs to the record being applied; a report's
    // listener may start another.
    const KeyReportContext context = g_keyReport;
    if (!context.active) {
        for (const NodeController& controller : node->controllers)
            ApplyController(controller, *part, *node, from, to, weight);
    } else {
        // Only a key report's listener can destroy the gob meanwhile.
        Gob* owner = part->gob;
        SafePointer<CVorObject> alive(owner);
        for (const NodeController& controller : node->controllers) {
            ApplyController(controller, *part, *node, from, to, weight);
            ReportControllerKeys(controller, *part, *node, DecodeFromTime(from), to);
            // A listener that destroyed the gob took this part with it.
            if (owner != nullptr && alive.Get() == nullptr)
                return;
        }
    }
    if (PartEmitter* emitter = part->AsEmitter())
        emitter->UpdateRadius();
}

void ApplyAnimationTree(Part* part, const ModelNode* node, bool active, float from, float to, float weight)
{
    if (part == nullptr || node == nullptr)
        return;
    WalkLimit kept;
    WalkAnimationTree(part, node, active, from, to, weight, 1, kept);
}

void AnimateMeshUV(Part* part)
{
    if (part == nullptr)
        return;
    if (PartTriMesh* mesh = part->AsTriMesh()) {
        const MeshNode* node = mesh->GetMeshNode();
        const Model* model = GetNodeModel(part->GetNode());
        if (node != nullptr && model != nullptr && node->animateUV != 0 && node->componentOffsets[kTexCoordSlot] >= 0 &&
            mesh->uvBuffer != GLRender::kNoRequest) {
            if (ModelVertexCount(*model, *node) > kMaxScrollingModelVertices)
                return;
            ScrollTextureCoordinates(*mesh, *node);
        }
    }
    for (Part* child : part->children)
        AnimateMeshUV(child);
}

void PartGlowblade::Tick(float seconds)
{
    // Samples older than this fall off the trail's tail.
    constexpr float kSampleLife = 0.012f;
    // A blade that moved further than this in one update starts a new trail.
    constexpr float kTrailBreak = 1.0f;
    const float step = std::max(seconds, 0.01f);
    const Scene* scene = CurrentScene();
    if (scene != nullptr && scene->IsMotionEnabled() != 0) {
        for (int i = 0, index = oldestSample; i < sampleCount; ++i, index = (index + 1) % kMaxSamples)
            sampleAges[index] += step;
        while (sampleCount >= 2 && sampleAges[oldestSample] > kSampleLife) {
            oldestSample = (oldestSample + 1) % kMaxSamples;
            --sampleCount;
        }
    }
    Vector worldPosition;
    Quaternion worldOrientation;
    GetWorldTransform(worldPosition, worldOrientation);
    if (worldPosition == lastSamplePosition)
        return;
    if (Distance(worldPosition, lastSamplePosition) > kTrailBreak) {
        writeIndex = 0;
        oldestSample = 0;
        sampleCount = 0;
    }
    lastSamplePosition = worldPosition;
    samplePositions[writeIndex] = worldPosition;
    sampleOrientations[writeIndex] = worldOrientation;
    sampleAges[writeIndex] = 0.0f;
    if (sampleCount < kMaxSamples) {
        writeIndex = (writeIndex + 1) % kMaxSamples;
        ++sampleCount;
    }
}
