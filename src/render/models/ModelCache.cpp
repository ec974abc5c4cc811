#include "render/models/ModelCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/models/Model.h"

namespace {

std::vector<Model*>& CachedModels()
{
    static std::vector<Model*> models;
    return models;
}

} // namespace

void AddModelToCache(Model* model)
{
    CachedModels().push_back(model);
}

void RemoveModelFromCache(Model* model)
{
    auto& models = CachedModels();
    const auto found = std::find(models.begin(), models.end(), model);
    if (found != models.end())
        models.erase(found);
}

Model* FindCachedModel(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (Model* model : CachedModels())
        if (std::strcmp(model->GetName(), name) == 0)
            return model;
    return nullptr;
}
