#include "render/scene/PartAnimation.h"

#include <cmath>
#include <cstring>

#include "render/models/Model.h"
#include "render/scene/Part.h"
#include "render/scene/PartFields.h"
#include "render/scene/PartTriMesh.h"

namespace {

enum KeyWidth { kScalarKey = 1, kPackedKey = 2, kVectorKey = 3, kOrientationKey = 4 };

Vector Blend(const Vector& from, const Vector& to, float weight)
{
    return from * (1.0f - weight) + to * weight;
}

float Blend(float from, float to, float weight)
{
    return from * (1.0f - weight) + to * weight;
}

// The value field a field code names on the part, by the key width it
// takes; null when the part's kind has no such field.
Vector* VectorField(Part& part, PartField field)
{
    PartTriMesh* mesh = part.AsTriMesh();
    PartLight* light = part.AsLight();
    switch (field) {
    case PartField::Position:
        return &part.position;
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
    PartTriMesh* mesh = part.AsTriMesh();
    PartLight* light = part.AsLight();
    switch (field) {
    case PartField::Scale:
        return &part.scale;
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

void ApplyFirstKey(const ModelNode& node, const NodeController& controller, Part& part, float weight)
{
    // Text-form codes carry no mark; both are resolved against the part's
    // own kind, never the node's, since a part may take another node's keys.
    const std::uint16_t kind = part.GetNode() != nullptr ? part.GetNode()->type : node.type;
    const PartField field = (controller.target & NodeController::kBinaryTargetMark) != 0
                                ? TranslateControllerTarget(controller.target, kind)
                                : TextControllerTarget(controller.target, kind);
    if (field == PartField::None || controller.rowCount == 0)
        return;
    const int width = controller.columns & 0x0F;
    const std::uint32_t words = width == kPackedKey ? 1u : static_cast<std::uint32_t>(width);
    if (words == 0 || std::uint64_t{controller.dataIndex} + words > node.controllerData.count)
        return;
    const float* key = &node.controllerData[controller.dataIndex];
    for (std::uint32_t i = 0; i < words && width != kPackedKey; ++i)
        if (!std::isfinite(key[i]))
            return;

    if (field == PartField::Orientation) {
        Quaternion q;
        if (width == kOrientationKey) {
            q = NormalizeQuaternion(key[3], key[0], key[1], key[2]);
        } else if (width == kPackedKey) {
            std::uint32_t packed = 0;
            std::memcpy(&packed, key, sizeof packed);
            q = UnpackOrientationKey(packed);
        } else {
            return;
        }
        part.orientation = weight >= 1.0f ? q : q.Slerp(part.orientation, weight);
        return;
    }
    if (width == kVectorKey) {
        if (Vector* target = VectorField(part, field))
            *target = Blend(*target, {key[0], key[1], key[2]}, weight);
    } else if (width == kScalarKey) {
        if (float* target = ScalarField(part, field))
            *target = Blend(*target, key[0], weight);
    }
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

void ApplyAnimationNode(const ModelNode* node, Part* part, float /*from*/, float /*to*/, float weight)
{
    if (node == nullptr || part == nullptr)
        return;
    for (const NodeController& controller : node->controllers)
        ApplyFirstKey(*node, controller, *part, weight);
}
