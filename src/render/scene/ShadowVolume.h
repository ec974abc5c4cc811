// Shadow volumes: a gob's meshes extruded away from a light into the
// stencil, which the scene's shadow pass then darkens where it is marked.
#pragma once

#include "exobase/Vector.h"

class Gob;
class Part;

// A plane (normal, offset) that caps the far end of the extruded volume.
struct ShadowCapPlane {
    Vector normal;
    float offset = 0.0f;
};

// Draws the shadow volume of the gob's part tree from the light's position
// over its reach into the stencil. The meshes' extrusion is not built yet:
// nothing is drawn, so the shadow pass finds the stencil unmarked.
void ExtrudeShadowVolume(Gob* gob, Part* root, const Vector& lightPosition, float reach, const ShadowCapPlane& cap);
