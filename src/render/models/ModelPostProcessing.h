// The build step that turns each node read from the text form into what the
// renderer draws: smoothed per-corner normals, one record per distinct
// vertex, faces re-indexed with planes and neighbours, 16-bit index buffers
// (strips when the strip switch is on), an interleaved vertex block in the
// model's vertex buffer, tangent frames for bump-mapped meshes, bounds and
// surface area. The text reader runs it at the end of every node; gob
// creation runs the seam smoothing over a text-built model.
#pragma once

#include <cstdint>
#include <string>

struct AnimMeshNode;
struct DanglyNode;
struct LightNode;
struct MeshNode;
struct ModelNode;

// Off: meshes are drawn from one triangle list; on, their faces go through
// the stripifier.
extern bool UseTriangleStrips;

// A mesh never holds more distinct vertices than its 16-bit vertex count.
inline constexpr std::size_t kMaxMeshVertices = 32767;

// Runs the node's build by its type code; the empty string, or what was
// wrong with the node's data (a face naming a vertex, texture coordinate or
// colour its lists do not hold, a "texindices" list whose length is not the
// face count, too many distinct vertices, animation samples that do not
// split evenly among the vertices), in which case the node is not
// built and the model must be refused.
std::string PostProcessNode(ModelNode* node);

// The per-type builds; each returns at once when the node already has
// vertices, and the fault as PostProcessNode gives it.
std::string BuildTriMeshNode(MeshNode* mesh);
std::string BuildDanglyNode(DanglyNode* dangly);
// An animated mesh of a model also takes each built vertex's samples from its
// source vertex; a sample list that does not split evenly among the source
// vertices (or texture coordinates) refuses it.
std::string BuildAnimMeshNode(AnimMeshNode* mesh);
std::string BuildGlowbladeNode(MeshNode* blade);
std::string BuildSkinNodeNormals(MeshNode* skin);

// Acquires a light's flare textures by their names, from the last down.
void BindLightFlareTextures(LightNode* light);
// An emitter of a model (not an animation) widens its radius to 40.
void WidenEmitterModelRadius(ModelNode* emitter);

// Frees the node's build data and empties the three texture-index lists.
void ReleaseMeshBuildData(MeshNode* mesh);

// Smooths the normals of vertices where the rendered meshes of a model with a
// skin meet: vertices of different meshes within 0.001 of each other share
// their mean normal. Nothing for a model read from the binary form.
void WeldSeamNormals(ModelNode* root);
