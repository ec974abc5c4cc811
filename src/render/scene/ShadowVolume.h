// Shadow volumes of a gob's meshes: the scene's shadow pass walks each
// shadow-casting gob's part tree with the light and a clip plane; every mesh
// flagged "shadow" finds its silhouette from the light and has it extruded
// into the stencil, which the pass then darkens where it is marked. Meshes
// flagged "beaming" are drawn as additive light beams instead.
#pragma once

#include <cstdint>

#include "exobase/Plane.h"
#include "exobase/Vector.h"

class Gob;
class Part;
struct MeshNode;

// The plane that caps the volumes: points on its positive side are moved
// onto it.
using ShadowCapPlane = Plane;

// Walks the part tree from root (the gob's root part) with the light's
// position and reach and the clip plane, all in world space.
void ExtrudeShadowVolume(Gob* gob, Part* root, const Vector& lightPosition, float reach, const ShadowCapPlane& cap);

// Fills the shared silhouette tables with the edges of the node's faces
// that face the light (in the node's space) whose neighbour across faces
// away or is missing, in face and winding order; answers the edge count.
// The faces are read through their layout for the search
// (MeshShadowFaces.h), which the node's model keeps.
std::int32_t FindShadowSilhouette(const MeshNode& node, const Vector& light, std::int32_t vertexCount);

// The GL state of a beaming mesh: additive blending of the beam colour at
// the beam alpha, without lighting or stencil writes.
void SetBeamState();
// The beam alpha, 0.2 at start.
float GetBeamAlpha();
void SetBeamAlpha(float alpha);
