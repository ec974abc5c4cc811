#include "render/models/Model.h"

#include <cstddef>

#include "render/device/RequestPool.h"
#include "render/models/BinaryModel.h"
#include "render/models/ModelCache.h"

// Controllers name the rest values by these positions in the node.
static_assert(offsetof(ModelNode, position) == ModelNode::kPositionOffset);
static_assert(offsetof(ModelNode, orientation) == ModelNode::kOrientationOffset);

Model::Model(const char* name) : Model(name, true) {}

Model::Model(const char* name, bool addToCache) : m_name(name != nullptr ? name : "")
{
    kind = kKindModel;
    if (addToCache)
        AddModelToCache(this);
}

Model* Model::CreateForReading(const char* name)
{
    return new Model(name, false);
}

Model::~Model()
{
    RemoveModelFromCache(this);
    if (superModel != nullptr)
        superModel->ReleaseReference();
    for (LightNode* light : lights)
        ReleaseFlareTextures(*light);
    for (const std::int32_t handle : bufferHandles)
        RequestPoolFree(handle);
    if (arena != nullptr)
        ReleaseModelArena(this);
}

void Model::ReleaseReference()
{
    if (m_references > 0 && --m_references == 0)
        delete this;
}

const char* Model::GetNodeName(const ModelNode& node) const
{
    return node.nameIndex < nodeNames.size() ? nodeNames[node.nameIndex] : "";
}
