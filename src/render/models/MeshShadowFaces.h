// A mesh's faces laid out for the silhouette search of its shadow volume:
// the face planes in one run per component, so the facings of several faces
// come out of one vector operation, and each face's three neighbours as
// face numbers already checked, in 16 bits (a face names its neighbours in
// 16 bits), so that the search streams little. Built once per mesh and kept
// by the mesh's model, which frees it with the mesh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

struct MeshFace;
struct MeshNode;

struct MeshShadowFaces {
    // The faces and vertex count the layout was built from.
    const MeshFace* faces = nullptr;
    std::uint32_t faceCount = 0;
    std::int32_t vertexCount = 0;
    // The face planes, one run a component.
    std::vector<float> normalX;
    std::vector<float> normalY;
    std::vector<float> normalZ;
    std::vector<float> distance;
    // The faces across each face's three edges; an open edge (-1) or a
    // neighbour past the faces is noFace, which is faceCount or, for a mesh
    // of more faces than a neighbour can name, the first face none names.
    std::vector<std::array<std::uint16_t, 3>> neighbours;
    std::uint16_t noFace = 0;
    // The faces naming a vertex past the mesh, in face order: they face away
    // from every light.
    std::vector<std::uint32_t> outsideFaces;
    // How far a face's facing can differ from its neighbours' at a light L:
    // with the planes' offsets measured from origin (d' = d + n . origin),
    // facing(f) - facing(g) = (n_f - n_g) . (L - origin) + (d'_f - d'_g), so
    // at most normalSpread |L - origin| + offsetSpread, the most of |n_f - n_g|
    // and of |d'_f - d'_g| over the face's neighbours. A face facing the light
    // by more than that has no neighbour facing away, and the search passes
    // it over. Infinite for a face with an open edge or a neighbour naming a
    // vertex past the mesh.
    std::vector<float> normalSpread;
    std::vector<float> offsetSpread;
    // The node's average point, and the longest normal and largest offset,
    // which bound the rounding of the facings.
    Vector origin;
    float longestNormal = 0.0f;
    float largestOffset = 0.0f;
};

// Whether every corner of the face is one of vertexCount vertices.
bool HasCornersInside(const MeshFace& face, std::int32_t vertexCount);

// Lays out the node's faces for a mesh of vertexCount vertices.
void BuildMeshShadowFaces(const MeshNode& node, std::int32_t vertexCount, MeshShadowFaces& layout);

// The node's layout: its model's, built on first use and again when the
// node's faces or vertex count changed. A node of no model has it rebuilt
// into a shared scratch at every call.
const MeshShadowFaces& GetMeshShadowFaces(const MeshNode& node, std::int32_t vertexCount);
