#include "render/models/Model.h"

#include "render/models/ModelCache.h"

Model::Model(const char* name) : m_name(name != nullptr ? name : "")
{
    AddModelToCache(this);
}

Model::~Model()
{
    RemoveModelFromCache(this);
    if (superModel != nullptr)
        superModel->ReleaseReference();
}

void Model::ReleaseReference()
{
    if (m_references > 0 && --m_references == 0)
        delete this;
}
