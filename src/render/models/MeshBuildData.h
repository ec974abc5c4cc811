// The editable data of a mesh node read from the text form: positions,
// texture coordinate sets, vertex colours and faces as the file gives them.
// The text reader fills it node by node and the mesh build turns it into the
// node's vertex and index data, after which the node gives it back (a skin
// keeps it until its part is prepared).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exobase/Vector.h"

// One face as a face line gives it, with the texture indices of sets 1 to 3
// from the "texindices" lists and the normal indices the build finds.
struct BuildFace {
    std::int32_t positions[3] = {};
    // Three per texture coordinate set, set 0 first.
    std::int32_t texture[12] = {};
    std::uint32_t smoothingGroups = 0;
    std::int32_t surfaceId = 0;
    std::int32_t normals[3] = {-1, -1, -1};
};

// A skin vertex's bones: up to four names and weights ("ROOT" and 0 for the
// pairs not given); the bone slots are filled when the skin is prepared.
struct SkinWeight {
    char bones[4][32] = {"ROOT", "ROOT", "ROOT", "ROOT"};
    float weights[4] = {};
    std::int16_t boneSlots[4] = {-1, -1, -1, -1};
    std::int32_t pairCount = 0;
};

// One distinct vertex of a built mesh: two are the same vertex when every
// vector (and, for a dangly mesh, the weight) is equal.
struct VertexRecord {
    enum Kind : std::uint8_t { kPlain, kAnimated, kDangly };

    Vector position;
    Vector texCoords[4];
    Vector normal;
    Vector color{1.0f, 1.0f, 1.0f};
    // Bit n: texture set n is present.
    std::uint8_t textureSets = 0;
    Kind kind = kPlain;
    float constraint = 0.0f;
    // An animated vertex's source position and texture coordinate (-1 for
    // none): vertices with their own samples stay apart even where their rest
    // values meet.
    std::int32_t sourcePosition = -1;
    std::int32_t sourceTexCoord = -1;

    bool operator==(const VertexRecord& other) const;
};

struct MeshBuildData {
    std::vector<Vector> positions;
    std::vector<Vector> texCoords[4];
    std::vector<Vector> colors;
    std::vector<BuildFace> faces;
    std::vector<Vector> normals;
    std::vector<VertexRecord> vertices;
    // Skins: one entry per position.
    std::vector<SkinWeight> weights;
    // Animated meshes keep these only in the text form.
    float samplePeriod = 0.0f;
    std::vector<Vector> animatedVertices;
    std::vector<Vector> animatedTexCoords;
    // The first fault a line of the node found; the node fails the model.
    std::string fault;
};
