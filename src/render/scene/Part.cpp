#include "render/scene/Part.h"

#include "render/models/Model.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Gob.h"

Part::~Part()
{
    while (!m_children.empty()) {
        delete m_children.back();
        m_children.pop_back();
    }
}

void Part::AddChild(Part* child)
{
    child->m_parent = this;
    m_children.push_back(child);
}

void Part::GetWorldTransform(Vector& position, Quaternion& orientation) const
{
    position = m_position;
    orientation = m_orientation;
    for (const Part* parent = m_parent; parent != nullptr; parent = parent->m_parent) {
        position *= parent->m_scale;
        position = RotateVector(parent->m_orientation, position);
        position += parent->m_position;
        orientation = parent->m_orientation * orientation;
    }
    if (m_gob == nullptr)
        return;
    if (m_gob->GetScale() != 1.0f)
        position *= m_gob->GetScale();
    const Quaternion gobOrientation = m_gob->GetOrientation();
    position = RotateVector(gobOrientation, position);
    position += m_gob->GetPosition();
    orientation = gobOrientation * orientation;
}

PartEmitter::~PartEmitter()
{
    RemovePartFromFrameLists(this);
}

PartLight::PartLight(ModelNode* node) : Part(node)
{
    if (const LightNode* light = GetLightNode()) {
        castsShadow = light->shadow;
        ambientOnly = light->ambientOnly;
        affectDynamic = light->affectDynamic;
        dynamicType = light->dynamicType;
    }
}

PartLight::~PartLight()
{
    ForgetLightInAllContainers(this);
}

const LightNode* PartLight::GetLightNode() const
{
    const ModelNode* node = GetNode();
    return node != nullptr && node->IsKind(kNodeLight) ? static_cast<const LightNode*>(node) : nullptr;
}

std::int32_t PartLight::GetEffectivePriority() const
{
    if (priority != 0)
        return priority;
    const LightNode* light = GetLightNode();
    return light != nullptr ? light->lightPriority : 0;
}

std::int32_t PartLight::IsFading() const
{
    const LightNode* light = GetLightNode();
    return light != nullptr ? light->fadingLight : 0;
}

bool PartLight::HasFlares() const
{
    const LightNode* light = GetLightNode();
    return light != nullptr && light->flareColorShifts.count > 0;
}
