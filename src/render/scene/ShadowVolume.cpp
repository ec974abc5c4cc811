#include "render/scene/ShadowVolume.h"

void ExtrudeShadowVolume(Gob* /*gob*/, Part* /*root*/, const Vector& /*lightPosition*/, float /*reach*/,
                         const ShadowCapPlane& /*cap*/)
{
}
