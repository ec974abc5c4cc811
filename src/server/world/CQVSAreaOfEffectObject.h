// A server area of effect: a lingering region a spell or a script leaves in
// an area. Effects it applies are credited to the object that made it. For
// now it keeps what the area sets as it places one: its creator, its row of
// the effect table, its duration, spell and scripts.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "server/world/CQVSObject.h"

class CQVSArea;

class CQVSAreaOfEffectObject : public CQVSObject {
public:
    // kInvalidObjectId asks for a fresh id.
    explicit CQVSAreaOfEffectObject(ObjectId id = kInvalidObjectId);

    CQVSAreaOfEffectObject* AsServerAreaOfEffect() override { return this; }

    void RunAiTick() override;
    // The object frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    std::int32_t GetCastSpellId() const override { return m_spellId; }
    void SetCastSpellId(std::int32_t spellId) override { m_spellId = spellId; }

    // The object that made the area.
    ObjectId GetCreatorId() const { return m_creatorId; }
    void SetCreatorId(ObjectId creator) { m_creatorId = creator; }
    void SetAreaEffectId(std::int32_t id) { m_areaEffectId = id; }
    std::int32_t GetAreaEffectId() const { return m_areaEffectId; }
    void SetDuration(std::int32_t durationType, float duration);
    std::int32_t GetDurationType() const { return m_durationType; }
    float GetDuration() const { return m_duration; }
    // Places the object in the area at the position and files it there and
    // in the area's region list; a rectangle's corners follow the new
    // centre.
    void AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position);
    // Leaves its area's object list and region list; nothing when it is in
    // none.
    void RemoveFromArea();

    // ---- The shape on the ground ----
    static constexpr std::uint8_t kShapeCircle = 0;
    static constexpr std::uint8_t kShapeRectangle = 1;
    // A circle of the radius.
    void SetCircle(float radius);
    // A rectangle of the width across the object's orientation and the
    // length along it; its radius is the half diagonal, a bounding circle.
    // It travels with no linked object.
    void SetRectangle(float width, float length);
    std::uint8_t GetShape() const { return m_shape; }
    float GetRadius() const { return m_radius; }
    // The object a circle travels with.
    ObjectId linkedToObject = kInvalidObjectId;
    // A circle's centre is the linked creature's position while it
    // exists, any other shape's the object's own.
    Vector GetCenter() const;
    // Whether the point lies inside: within the radius (in 3D), and for a
    // rectangle on the inner side of all four edges.
    std::int32_t ContainsPoint(float x, float y, float z) const;
    // Whether the step crosses the outline in the plane; a step wholly
    // inside crosses nothing. A rectangle outside any area crosses nothing.
    std::int32_t SegmentCrossesShape(float x1, float y1, float x2, float y2) const;

    CExoText enterScript;
    CExoText heartbeatScript;
    CExoText exitScript;

private:
    ObjectId m_creatorId = kInvalidObjectId;
    std::int32_t m_spellId = -1;
    std::int32_t m_areaEffectId = 0;
    std::int32_t m_durationType = 0;
    float m_duration = 0.0f;
    std::uint8_t m_shape = kShapeCircle;
    float m_radius = 0.0f;
    float m_width = 0.0f;
    float m_length = 0.0f;
    // A rectangle's corners in area coordinates, 0 to 3, set when it is
    // placed.
    std::vector<Vector> m_corners;

    void ComputeCorners();
};
