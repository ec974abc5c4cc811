// A gob's light container: the lights that light the gob with their fade
// weights, and the light that casts its shadow. The light manager keeps the
// set from frame to frame so that the gob's lights fade rather than pop; a
// light part that dies leaves every set.
#pragma once

#include <vector>

class PartLight;

struct ObjectLightSet {
    std::vector<PartLight*> lights;
    // Parallel to lights, each 0 to 1.
    std::vector<float> weights;
    PartLight* shadowLight = nullptr;
    float shadowFade = 0.0f;

    // Takes the light and its weight out; clears the shadow light when it
    // is this light.
    void Forget(const PartLight* light);
};

class CVorObjectLightContainer {
public:
    CVorObjectLightContainer();
    ~CVorObjectLightContainer();
    CVorObjectLightContainer(const CVorObjectLightContainer&) = delete;
    CVorObjectLightContainer& operator=(const CVorObjectLightContainer&) = delete;

    ObjectLightSet& GetLightSet() { return m_set; }

private:
    ObjectLightSet m_set;
};

// Every live container forgets the light (a light part's destructor).
void ForgetLightInAllContainers(const PartLight* light);
