// The walkmesh base: a triangle mesh with a surface material per face, the
// faces' planes, a placement in its area and two use points. Room, door and
// placeable walkmeshes derive from it. A mesh loads once, from a binary
// walkmesh resource (whose arrays it then uses in place, read-only), from a
// text walkmesh resource or from the text of the model of the same name; it
// writes the binary form, converts points between the area and its own
// coordinates, and answers the questions every walkmesh answers: bounds,
// footprint, vertices and whether an upright cylinder can move through it.
//
// Own coordinates relate to area coordinates by
//   area = object position + rotate(orientation, own + node position);
// with the coordinate flag set the two are the same.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"
#include "server/world/WalkmeshFormat.h"

class CResDZN;

// Where an upright cylinder moving through a walkmesh touched it.
struct CQVMoveContact {
    static constexpr std::int32_t kKindContact = 1;
    static constexpr std::int32_t kKindStartInside = 2;
    // The mover may slide along the edge.
    static constexpr std::int32_t kClassEdge = 1;
    // A vertex, or an edge the move runs parallel to.
    static constexpr std::int32_t kClassVertex = 2;
    static constexpr std::int32_t kClassStartInside = 3;

    std::int32_t kind = 0;
    // Where the mover's axis must stop.
    Vector stopPoint;
    // The direction to push away from the contact.
    Vector contactNormal;
    // The edge's ends, or the contact point twice.
    Vector contactStart;
    Vector contactEnd;
    // As stored, in the mesh's own coordinates.
    Vector faceNormal;
    // The creature that blocks; the area's creature test fills it.
    ObjectId object = kInvalidObjectId;
    std::int32_t contactClass = 0;
};

class CQVCollisionMesh {
public:
    static constexpr std::uint16_t kModelType = 2002;
    // Results of the binary writer.
    static constexpr std::int32_t kWriteDone = 1;
    static constexpr std::int32_t kWriteFailed = 0;
    static constexpr std::int32_t kWriteRefused = -1;
    // The line buffer of the text reader.
    static constexpr int kTextLineSize = 256;
    static constexpr std::int32_t kAllMaterials = -1;

    CQVCollisionMesh(std::uint16_t modelType, std::uint16_t walkmeshType);
    // Owners destroy the concrete class. A resource-backed mesh lets go of
    // its resource; otherwise its arrays go with it.
    virtual ~CQVCollisionMesh();
    CQVCollisionMesh(const CQVCollisionMesh&) = delete;
    CQVCollisionMesh& operator=(const CQVCollisionMesh&) = delete;

    virtual std::int32_t IsUsable() { return 1; }
    // Writes the binary form to a new file: kWriteDone, kWriteFailed when the
    // file cannot be created or written (nothing is left behind), or
    // kWriteRefused for a resource-backed mesh or an existing file.
    virtual std::int32_t WriteBinaryWalkmesh(const char* path);
    // Places a mesh that owns its arrays: fixes it in area coordinates at the
    // position (the orientation is not applied). Nothing for a resource-
    // backed mesh.
    virtual void MoveTo(const Vector& position);
    virtual CResName GetWalkmeshResName() const { return m_walkmeshName; }
    // The model whose text holds the walkmesh when no walkmesh resource does.
    virtual CResName GetSourceResName() const { return m_walkmeshName; }
    virtual std::int32_t GetWalkCheckMask() const { return kAllMaterials; }
    virtual std::int32_t GetLineOfSightMask() const { return kAllMaterials; }
    virtual std::int32_t GetWalkMask() const { return kAllMaterials; }
    virtual std::int32_t GetAllMaterialsMask() const { return kAllMaterials; }
    // Points the arrays into a binary resource whose header and arrays have
    // been checked; 1.
    virtual std::int32_t AttachBinaryResource(CResDZN* resource);
    // Reads a text walkmesh; the base reads nothing.
    virtual std::int32_t ParseAsciiWalkmesh(const char* text, std::int32_t size);

    void SetWalkmeshResName(const CResName& name) { m_walkmeshName = name; }
    // Loads the walkmesh (binary or text resource, else the model's text).
    // A missing or damaged walkmesh leaves the mesh empty, a damaged one with
    // a warning naming it; the result is then 1. With refuseBinary a binary
    // resource is let go and the result is 0.
    std::int32_t LoadWalkmesh(std::int32_t refuseBinary);

    // The text reader's line: copies up to a line feed (or the text's last
    // byte, or 255 characters) into the buffer, terminated; 0 when nothing
    // remains.
    static std::int32_t ReadTextLine(const char*& cursor, std::int32_t& remaining, char* buffer,
                                     int bufferSize);

    void AllocateVertices(std::int32_t count);
    void AllocateFaces(std::int32_t count);
    // Normal and plane distance of every face; nothing for a resource-backed
    // mesh, which carries them.
    void ComputeFacePlanes();

    Vector LocalToWorld(const Vector& point) const;
    Vector WorldToLocal(const Vector& point) const;
    // False, outputs untouched, without vertices.
    bool GetBoundingBox(Vector& minimum, Vector& maximum) const;
    // The own-coordinate x-y rectangle at the lowest z, in area coordinates.
    bool GetFootprintCorners(Vector& c1, Vector& c2, Vector& c3, Vector& c4) const;
    void GetWorldVertex(std::int32_t index, Vector& out) const;
    void GetWorldVertexComponents(std::int32_t index, float& x, float& y, float& z) const;

    // Whether an upright cylinder of the radius, occupying heights zLow to
    // zHigh, can move in a straight line from start to end without touching
    // a blocking face: 1 clear, 0 blocked (the contact, when asked, says
    // where it must stop).
    std::int32_t TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact, float zLow,
                                  float zHigh, float radius) const;

    void SetObjectPosition(const Vector& position) { m_objectPosition = position; }
    void SetOrientation(const Quaternion& orientation) { m_orientation = orientation; }
    const Vector& GetObjectPosition() const { return m_objectPosition; }
    const Vector& GetNodePosition() const { return m_nodePosition; }
    const Quaternion& GetOrientation() const { return m_orientation; }
    bool IsResourceBacked() const { return m_resourceBacked != 0; }
    bool HasWorldCoordinates() const { return m_worldCoordinates != 0; }
    std::int32_t GetVertexCount() const { return m_vertexCount; }
    std::int32_t GetFaceCount() const { return m_faceCount; }
    std::int32_t GetWalkableFaceCount() const { return m_walkableFaceCount; }
    const Vector* GetVertices() const { return m_vertices; }
    const CQVMeshFace* GetFaces() const { return m_faces; }
    const std::int32_t* GetMaterials() const { return m_materials; }
    const Vector* GetNormals() const { return m_normals; }
    const float* GetDistances() const { return m_distances; }
    const Vector& GetUsePoint1() const { return m_usePoint1; }
    const Vector& GetUsePoint2() const { return m_usePoint2; }

protected:
    // A text face as read, before any reordering.
    struct TextFace {
        CQVMeshFace face;
        std::int32_t material;
    };

    // Lays the binary form out in memory; the room and door forms add theirs.
    virtual void BuildBinaryImage(std::vector<std::uint8_t>& bytes) const;
    // Checks the binary resource's header and arrays against its data; false
    // with the reason when they do not hold together.
    virtual bool ValidateBinaryResource(const CResDZN& resource, CExoText& reason) const;
    // Forgets every array and count, leaving an empty mesh.
    virtual void ClearMesh();

    // Text reading shared by the readers: a list of count vertex or face
    // lines after its keyword line. The count is capped by the lines left.
    static std::int32_t ReadVertexLines(const char*& cursor, std::int32_t& remaining, std::int32_t count,
                                        bool snapToGrid, std::vector<Vector>& vertices);
    static std::int32_t ReadFaceLines(const char*& cursor, std::int32_t& remaining, std::int32_t count,
                                      std::vector<TextFace>& faces);
    static std::int32_t CountLinesLeft(const char* cursor, std::int32_t remaining);
    static Quaternion ReadOrientation(const char* arguments);
    // Takes the vertices and faces read from text as the mesh's own arrays;
    // false with the reason when a face names a vertex that does not exist.
    bool AdoptTextGeometry(std::vector<Vector>& vertices, const std::vector<TextFace>& faces,
                           std::int32_t walkableFaceCount, CExoText& reason);
    // Records why the text just read was refused; LoadWalkmesh reports it.
    void RefuseText(const CExoText& reason);

    // The door and placeable text form: the vertices, faces and placement of
    // the first trimesh block IsWalkmeshBlock accepts, and the positions of
    // the dummy blocks UsePointOfBlock marks. Always 1.
    std::int32_t ParseObjectWalkmeshText(const char* text, std::int32_t size);
    virtual bool IsWalkmeshBlock(const char* /*name*/) const { return false; }
    // 1 or 2 for a dummy block that holds that use point, else 0.
    virtual int UsePointOfBlock(const char* /*name*/) const { return 0; }

    std::int32_t m_worldCoordinates = 0;
    CResName m_walkmeshName;
    CResDZN* m_resource = nullptr;
    Vector m_objectPosition;
    Vector m_nodePosition;
    Quaternion m_orientation;
    std::uint16_t m_walkmeshType = 0;
    std::uint16_t m_modelType = 0;
    std::int32_t m_resourceBacked = 0;
    std::int32_t m_vertexCount = 0;
    Vector* m_vertices = nullptr;
    std::int32_t m_faceCount = 0;
    std::int32_t m_walkableFaceCount = 0;
    CQVMeshFace* m_faces = nullptr;
    std::int32_t* m_materials = nullptr;
    Vector* m_normals = nullptr;
    float* m_distances = nullptr;
    Vector m_usePoint1;
    Vector m_usePoint2;

private:
    std::int32_t LoadFromResource(const CResName& name, std::uint16_t type, bool walkmesh,
                                  std::int32_t refuseBinary);
    void ReleaseResource();

    // The arrays of a mesh that owns them.
    std::vector<Vector> m_ownedVertices;
    std::vector<CQVMeshFace> m_ownedFaces;
    std::vector<std::int32_t> m_ownedMaterials;
    std::vector<Vector> m_ownedNormals;
    std::vector<float> m_ownedDistances;
    CExoText m_textRefusal;
};
