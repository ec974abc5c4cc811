// A server area of effect: a circle or rectangle on the ground of an area,
// usually around the creature that carries it. Creatures that walk into or
// out of the shape fire its enter and exit scripts; while it exists it fires
// a heartbeat script every 6 s of world time, and a temporary one expires
// after its duration. Effects it applies are credited to the object that
// made it. The path finder asks it whether a point or a step touches it.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSObject.h"

class CQVSArea;
class CResGFF;
struct CResGFFStruct;

class CQVSAreaOfEffectObject : public CQVSObject {
public:
    static constexpr std::uint32_t kHeartbeatMs = 6000;
    // The struct id of an entry of the area's "AreaEffectList".
    static constexpr std::uint32_t kGitStructId = 13;

    // kInvalidObjectId asks for a fresh id.
    explicit CQVSAreaOfEffectObject(ObjectId id = kInvalidObjectId);
    ~CQVSAreaOfEffectObject() override;

    CQVSAreaOfEffectObject* AsServerAreaOfEffect() override { return this; }

    // The heartbeat, a linked circle following its creature, the duration
    // counting down, then the action queue.
    void RunAiTick() override;
    // Script events 12 and 13 run the enter and exit scripts, 11 ends a
    // destroyable object. The object frees the payload of every event.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    std::int32_t GetCastSpellId() const override { return m_spellId; }
    void SetCastSpellId(std::int32_t spellId) override { m_spellId = spellId; }

    // The object that made the area.
    ObjectId GetCreatorId() const { return m_creatorId; }
    void SetCreatorId(ObjectId creator) { m_creatorId = creator; }
    // The creator, and from a creature casting a spell its metamagic, save
    // difficulty and caster level.
    void SetCreator(ObjectId creator);
    // The row of "VFX_Persistent": its shape ("SHAPE" "C" a circle of
    // "RADIUS", "R" a rectangle of "WIDTH" by "LENGTH"; any other keeps
    // the shape), scripts and tag.
    void SetAreaEffectId(std::int32_t row);
    std::int32_t GetAreaEffectId() const { return m_areaEffectId; }
    // The effect's non-empty strings 0, 1 and 2 replace the enter,
    // heartbeat and exit scripts.
    void TakeScriptsOf(const CGameEffectData& effect);
    // The type, and for seconds above 0 the milliseconds left.
    void SetDuration(std::int32_t durationType, float seconds);
    std::int32_t GetDurationType() const { return m_durationType; }
    std::uint32_t GetDuration() const { return m_duration; }
    // The object a circle travels with; a creature keeps the object in its
    // linked list.
    void SetLinkedToObject(ObjectId id);
    // Places the object in the area at the position and files it there and
    // in the area's region list; a rectangle's corners follow the new
    // centre; the creatures already inside enter.
    void AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position);
    // Every creature inside leaves at once, and the object leaves its
    // area's object list and region list.
    void RemoveFromArea();
    // The linked creature was set to the position in the area: the object
    // moves with it, the creatures it leaves exit and those it reaches
    // enter; the carrier itself neither.
    void FollowLinkedCreature(CQVSArea* area, const Vector& position);
    // Keeps the creatures' stands-in lists in step with the shape, as it
    // stands (newCenter null) or as it moves to newCenter; only the slice
    // of the area's x-sorted list the shape can reach is walked.
    void UpdateObjectsInside(const Vector* newCenter);
    // Every creature inside leaves: handled at once (immediate) or posted.
    void ExitAllObjectsInside(bool immediate);

    // The entry of the area's "AreaEffectList" (the list, the id, the
    // position and the orientation are the area's). The loader returns 1.
    std::int32_t LoadFromGff(const CResGFF& file, const CResGFFStruct& entry);
    void SaveToGff(CResGFF& file, const CResGFFStruct& entry) const;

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
    CExoText userDefinedScript;
    ObjectId lastEntered = kInvalidObjectId;
    ObjectId lastLeft = kInvalidObjectId;
    std::int32_t spellSaveDC = 14;
    std::int32_t spellLevel = 0;
    // Where the scripts' walk over the objects inside stands: the index in
    // the area's x-sorted list after the object given last.
    std::uint16_t persistentWalkIndex = 0;
    std::uint8_t metaMagicType = 0;
    std::uint32_t lastHeartbeatDay = 0;
    std::uint32_t lastHeartbeatTime = 0;

private:
    ObjectId m_creatorId = kInvalidObjectId;
    std::int32_t m_spellId = -1;
    std::int32_t m_areaEffectId = 0;
    std::uint8_t m_durationType = kDurationPermanent;
    std::uint32_t m_duration = 0;
    std::uint8_t m_shape = kShapeCircle;
    float m_radius = 0.0f;
    float m_width = 0.0f;
    float m_length = 0.0f;
    // A rectangle's corners in area coordinates, 0 to 3, set when it is
    // placed.
    std::vector<Vector> m_corners;
    std::uint32_t m_lastTickDay = 0;
    std::uint32_t m_lastTickTime = 0;

    void ComputeCorners();
    // Posts the enter (12) or exit (13) event of the creature to itself.
    void PostCreatureEvent(std::uint16_t type, ObjectId creature) const;
    // Posts its own destroy event.
    void PostDestroy() const;
};
