// Whether an upright cylinder can move in a straight line through a
// walkmesh's blocking faces, and where it touches them when it cannot.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "server/world/CQVCollisionMesh.h"

namespace {

// How far a stop keeps clear of what it stopped at.
constexpr float kVertexClearance = 0.001f;
constexpr float kEdgeClearance = 0.03f;
constexpr float kEndCircleSlack = 0.001f;
constexpr float kTestBoxMargin = 0.01f;

// (0, 0, 1) x v.
Vector UpCross(const Vector& v)
{
    return {-v.y, v.x, 0.0f};
}

enum class ContactType { kNone, kVertex, kEdge };

// Holds the nearest touch so far. FLT_MAX lets the first real distance win; face stays -1 until
// then, so type has to be checked before face serves as an index.
struct BestContact {
    ContactType type = ContactType::kNone;
    float distance = FLT_MAX;
    std::int32_t face = -1;
    // The vertex touched, or the edge's first vertex (0 to 2).
    int corner = 0;
    Vector point;
};

} // namespace

// Works in the mesh's own coordinates on the shape seen from above: a rectangle from start to end
// plus a circle around the end, with heights used to rule out faces and vertices. The blocking
// faces are searched for the touch with the smallest distance along the move, and the stop point
// is then worked out from that one vertex or edge. Without a contact to fill, the first touch
// settles the answer.
std::int32_t CQVCollisionMesh::TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact,
                                                float zLow, float zHigh, float radius) const
{
    const Vector s = WorldToLocal(start);
    const Vector e = WorldToLocal(end);
    // Heights take the two offsets but no rotation, which agrees with WorldToLocal while the
    // orientation turns about the vertical axis.
    if (m_worldCoordinates == 0) {
        zLow -= m_objectPosition.z + m_nodePosition.z;
        zHigh -= m_objectPosition.z + m_nodePosition.z;
    }
    // A move with no horizontal part is clear before any face is looked at; u would have no
    // direction.
    if (s.x == e.x && s.y == e.y) {
        return 1;
    }
    Vector u = FlatXY(e - s);
    const float length = u.Magnitude();
    u = u.Normalized();
    const Vector w{-u.y, u.x, 0.0f};
    const float r = radius;
    const Vector leftStart = s + w * r;
    const Vector leftEnd = e + w * r;
    const Vector rightEnd = e - w * r;
    const Vector rightStart = s - w * r;
    Vector boxMin = MinVector(MinVector(leftStart, leftEnd), MinVector(rightEnd, rightStart));
    Vector boxMax = MaxVector(MaxVector(leftStart, leftEnd), MaxVector(rightEnd, rightStart));
    // The circle reaches r past the end. With s (0, 0), e (10, 0) and r 0.5 the finished box runs
    // from (-0.01, -0.51) to (10.51, 0.51).
    boxMin = MinVector(boxMin, MinVector(leftEnd + u * r, rightEnd + u * r));
    boxMax = MaxVector(boxMax, MaxVector(leftEnd + u * r, rightEnd + u * r));
    boxMin -= Vector{kTestBoxMargin, kTestBoxMargin, 0.0f};
    boxMax += Vector{kTestBoxMargin, kTestBoxMargin, 0.0f};

    const auto along = [&](const Vector& p) { return DotProduct(u, FlatXY(p - s)); };
    const auto insideShape = [&](const Vector& p) {
        const float d = along(p);
        const float fromLeft = r - DotProduct(w, FlatXY(p - s));
        if (d >= 0.0f && d <= length && fromLeft >= 0.0f && fromLeft <= 2.0f * r) {
            return true;
        }
        const Vector toEnd = p - e;
        return DotProduct(toEnd, toEnd) <= r * r;
    };

    const std::int32_t mask = GetWalkCheckMask();
    BestContact best;
    // Walkable faces come first in the arrays, so starting at their count leaves the others. With
    // zLow above zHigh no face is tested and the move is clear.
    for (std::int32_t face = m_walkableFaceCount; face < m_faceCount && zLow <= zHigh; ++face) {
        // The material picks one of 32 mask bits; the remainder keeps the shift in range, so
        // material 35 shares bit 3.
        const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(m_materials[face]) % 32);
        if ((static_cast<std::uint32_t>(mask) & bit) == 0) {
            continue;
        }
        const CQVMeshFace& f = m_faces[face];
        const Vector p[3] = {m_vertices[f.vertices[0]], m_vertices[f.vertices[1]], m_vertices[f.vertices[2]]};
        // The face's box against the swept shape's, before anything else.
        const float lowZ = std::min(p[0].z, std::min(p[1].z, p[2].z));
        const float highZ = std::max(p[0].z, std::max(p[1].z, p[2].z));
        const float lowX = std::min(p[0].x, std::min(p[1].x, p[2].x));
        const float highX = std::max(p[0].x, std::max(p[1].x, p[2].x));
        const float lowY = std::min(p[0].y, std::min(p[1].y, p[2].y));
        const float highY = std::max(p[0].y, std::max(p[1].y, p[2].y));
        if (lowZ > zHigh || highZ < zLow || lowX > boxMax.x || highX < boxMin.x || lowY > boxMax.y ||
            highY < boxMin.y) {
            continue;
        }
        const auto consider = [&](ContactType type, float distance, int corner, const Vector& point) {
            // On a tie the earlier touch stays, so a vertex beats an edge crossing of the same
            // face at equal distance, vertices being tested first.
            if (distance < best.distance) {
                best = {type, distance, face, corner, point};
            }
        };
        bool inside[3];
        for (int k = 0; k < 3; ++k) {
            inside[k] = insideShape(p[k]);
            if (inside[k] && p[k].z >= zLow && p[k].z <= zHigh) {
                if (contact == nullptr) {
                    return 0;
                }
                consider(ContactType::kVertex, along(p[k]), k, p[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            const Vector& a = p[k];
            const Vector& b = p[(k + 1) % 3];
            if (inside[k] && inside[(k + 1) % 3]) {
                continue;
            }
            // The left, right and back sides. The front needs no line, since the circle around the
            // end closes the shape there.
            const Vector sides[3][2] = {{leftStart, leftEnd}, {rightEnd, rightStart}, {rightStart, leftStart}};
            for (const auto& side : sides) {
                Vector crossing;
                if (SegmentsIntersect2D(side[0], side[1], a, b, crossing)) {
                    if (contact == nullptr) {
                        return 0;
                    }
                    consider(ContactType::kEdge, along(crossing), k, crossing);
                }
            }
            Vector crossings[2];
            const int count = SegmentCircleCrossings(e, a, b, crossings[0], crossings[1], r + kEndCircleSlack);
            for (int c = 0; c < count; ++c) {
                // A crossing behind the start has a negative distance and would win over touches
                // that lie ahead.
                if (along(crossings[c]) >= 0.0f) {
                    if (contact == nullptr) {
                        return 0;
                    }
                    consider(ContactType::kEdge, along(crossings[c]), k, crossings[c]);
                }
            }
        }
        // A start inside the outline of the face (wound counter-clockwise
        // seen from above).
        bool holdsStart = true;
        // Each term is positive when s lies left of the edge, and zero still counts as inside. For
        // s (0, 0) and the edge from (-1, -1) to (1, -1) it is 2.
        for (int k = 0; k < 3 && holdsStart; ++k) {
            holdsStart = DotProduct(p[(k + 1) % 3] - p[k], UpCross(p[k] - s)) >= 0.0f;
        }
        if (holdsStart) {
            if (contact != nullptr) {
                contact->kind = CQVMoveContact::kKindStartInside;
                contact->contactClass = CQVMoveContact::kClassStartInside;
                contact->stopPoint = start;
                contact->faceNormal = m_normals != nullptr ? m_normals[face] : Vector();
            }
            return 0;
        }
    }
    if (best.type == ContactType::kNone) {
        return 1;
    }

    const CQVMeshFace& f = m_faces[best.face];
    const Vector q = m_vertices[f.vertices[best.corner]];
    const Vector q1 = m_vertices[f.vertices[(best.corner + 1) % 3]];
    const Vector q2 = m_vertices[f.vertices[(best.corner + 2) % 3]];
    const Vector faceNormal = m_normals != nullptr ? m_normals[best.face] : Vector();
    // An edge whose ends share x and y is a point seen from above, with no flat direction to
    // intersect, so it is handled as a vertex.
    const bool upright = best.type == ContactType::kEdge && q.x == q1.x && q.y == q1.y && q.z != q1.z;
    Vector stop;
    Vector normal;
    Vector contactStart = best.point;
    Vector contactEnd = best.point;
    std::int32_t contactClass = CQVMoveContact::kClassVertex;
    const Vector edgeDirection = FlatXY(q1 - q).Normalized();
    const float sine = std::fabs(CrossXY(u, edgeDirection));
    if (best.type == ContactType::kVertex || upright) {
        stop = s + u * (best.distance + kVertexClearance - r);
        stop.z = s.z;
        // Adds the outward directions of the two edges that meet at q. With q (0, 0), q1 (1, 0)
        // and q2 (0, 1) these are (0, -1) and (-1, 0), giving about (-0.71, -0.71).
        normal = (UpCross(q - q1).Normalized() + UpCross(q2 - q).Normalized()).Normalized();
        // The sum points outward for a counter-clockwise outline. On an upright or downward face
        // the stored normal decides the side instead.
        if (faceNormal.z <= 0.0f && DotProduct(normal, faceNormal) < 0.0f) {
            normal = -normal;
        }
    } else if (sine > 1e-6f) {
        // Back from where the axis meets the edge's line far enough for the
        // cylinder to clear the edge: r / sin(theta), and a little more.
        const float t = CrossXY(q - s, edgeDirection) / CrossXY(u, edgeDirection);
        // For s (0, 0), u (1, 0) and an edge from (5, -1) to (5, 1), t is 5. With r 0.5 the
        // cotangent is 0, back is 0.53 and the stop lies at x 4.47.
        const Vector meet = s + u * t;
        const float cotangent = std::fabs(DotProduct(u, edgeDirection)) / sine;
        float back = std::sqrt(r * r + (r * cotangent) * (r * cotangent)) + kEdgeClearance;
        if (t - back > length) {
            const float slid = r * cotangent + kEdgeClearance;
            back = std::sqrt(r * r + slid * slid);
        }
        stop = meet - u * back;
        stop.z = s.z;
        const Vector unitEdge = FlatXY(q - q1).Normalized();
        normal = {-unitEdge.y, unitEdge.x, 0.0f};
        contactStart = q;
        contactEnd = q1;
        contactClass = CQVMoveContact::kClassEdge;
    } else {
        // Parallel to the edge, t would divide by nearly zero. The mover is held at its start
        // instead, and the class stays kClassVertex, so it is not told to slide.
        stop = s;
        normal = faceNormal;
        contactStart = s;
        contactEnd = s;
    }
    if (contact != nullptr) {
        contact->kind = CQVMoveContact::kKindContact;
        contact->contactClass = contactClass;
        contact->stopPoint = LocalToWorld(stop);
        // A direction takes the rotation but neither of the offsets that LocalToWorld adds to
        // points.
        contact->contactNormal = m_worldCoordinates != 0 ? normal : RotateVector(m_orientation, normal);
        contact->contactStart = LocalToWorld(contactStart);
        contact->contactEnd = LocalToWorld(contactEnd);
        contact->faceNormal = faceNormal;
    }
    return 0;
}
