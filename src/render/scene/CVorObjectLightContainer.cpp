/*
 * Registers each light container for as long as it lives, so that a dying light can be removed
 * from all of their sets in one pass.
 */
#include "render/scene/CVorObjectLightContainer.h"

#include <algorithm>

namespace {

// The list is created on first use, so it exists before the first container registers.
std::vector<CVorObjectLightContainer*>& LiveContainers()
{
    static std::vector<CVorObjectLightContainer*> containers;
    return containers;
}

} // namespace

void ObjectLightSet::Forget(const PartLight* light)
{
    // Going backwards, an erase shifts just the slots already checked, and duplicates go too. The
    // weights may be shorter than the lights, hence the bounds test.
    for (std::size_t i = lights.size(); i-- > 0;) {
        if (lights[i] != light)
            continue;
        lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < weights.size())
            weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (shadowLight == light) {
        shadowLight = nullptr;
        shadowFade = 0.0f;
    }
}

CVorObjectLightContainer::CVorObjectLightContainer()
{
    LiveContainers().push_back(this);
}

CVorObjectLightContainer::~CVorObjectLightContainer()
{
    auto& containers = LiveContainers();
    containers.erase(std::remove(containers.begin(), containers.end(), this), containers.end());
}

void ForgetLightInAllContainers(const PartLight* light)
{
    for (CVorObjectLightContainer* container : LiveContainers())
        container->GetLightSet().Forget(light);
}
