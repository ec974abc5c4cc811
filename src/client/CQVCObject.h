// The base of the client's copies of server objects: what the player sees
// of an object, linked back to the server object of the same id (bit 31
// clear) while both exist. The server object finds its copy through the
// client application and keeps it; a copy that goes takes itself out of the
// server object's keeping, its area, the client's object table and the
// update list.
//
// A copy shows its model through its animation driver, placed at the
// object's position and turned to its facing, in the scene of its area.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/CQVCAnimBase.h"
#include "exobase/CExoText.h"
#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "render/scene/Gob.h"
#include "resources/CLIP.h"
#include "resources/CResName.h"

class C2DA;
class Camera;
class CClientExoApp;
class CQVCCreature;
struct CQVCActionMenuEntry;
class CExoSoundSource;
class CGameObjectTable;
class CQVCArea;
class CQVCObjectUpdateList;
class Scene;

// What a camera's view makes of world points, read from the camera once for
// the many objects a pick looks at: the view's turn and place, its depth
// range, and the pixels of the view's centre and of one unit at depth 1 (in
// the GUI's pixels from the top-left of a screen of the height). Not valid
// for a camera that does not project.
struct CQVCScreenProjection {
    CQVCScreenProjection(const Camera& camera, std::int32_t screenHeight);
    bool valid = false;
    Quaternion inverseTurn;
    Vector position;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float pixelsPerUnit = 0.0f;
};

// Aligned to a cache line, so that what a move reads of the object (the
// fields after the base's own) lies in its first line.
class alignas(64) CQVCObject : public CGameObject {
public:
    // Client objects are given their id when the server's update brings
    // them.
    explicit CQVCObject(std::uint8_t objectType);
    ~CQVCObject() override;

    CQVCObject* AsClientObject() override { return this; }

    // The server object this copy shows; null while none has linked
    // itself.
    CGameObject* GetServerObject() const { return m_serverObject; }
    void SetServerObject(CGameObject* serverObject) { m_serverObject = serverObject; }
    // The server object as the creature or placeable it is; null when none
    // is linked or it is of another kind.
    CQVSCreature* GetServerCreature() const
    {
        return m_serverObject != nullptr ? m_serverObject->AsServerCreature() : nullptr;
    }
    CQVSPlaceable* GetServerPlaceable() const
    {
        return m_serverObject != nullptr ? m_serverObject->AsServerPlaceable() : nullptr;
    }
    // The server creature behind the copy stops what it is about (its
    // action queue is cleared); nothing for another object.
    void HaltServerCreature() const;
    // The server creature's queued combat actions go.
    void ClearServerCombatQueue();

    // ---- What a leader can do with the object (CQVCObject_TargetActions.cpp).
    // The kind of target the heads-up display remembers choices by: 0 a
    // door or container, 1 a trigger, 2 another placeable or a creature not
    // hostile to the leader, 3 a hostile creature; -1 without a leader or
    // target.
    static constexpr std::int32_t kNoTargetKind = -1;
    static constexpr std::int32_t kTargetKindDoor = 0;
    static constexpr std::int32_t kTargetKindTrigger = 1;
    static constexpr std::int32_t kTargetKindOther = 2;
    static constexpr std::int32_t kTargetKindHostile = 3;
    static std::int32_t GetActionTargetKind(const CQVCCreature* leader, const CQVCObject* target);
    // Appends the actions of the target box's column (0-2): 0 what the
    // leader does with the object (talk, attack, open, bash, a mine's
    // disarming...), 1 the leader's powers on a creature, 2 none.
    static void GetTargetActions(CClientExoApp& client, CQVCCreature* leader, CQVCObject* target,
                                 std::int32_t column, std::vector<CQVCActionMenuEntry>& list);
    // A column's power entry: the leader casts the power on the object.
    void ActionCastPower(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);

    // The client id (bit 31 set) the server's object arrives with.
    void SetObjectId(ObjectId id)
    {
        SetId(id);
        TagModels();
    }
    // The client object whose model a gob of a scene is: the id its models
    // carry, 0 for a gob no client object shows.
    static ObjectId GetModelOwnerId(const Gob& gob) { return static_cast<ObjectId>(gob.GetUserValue()); }
    // The server object's tag and the template it was made from, as its
    // add brings them (either may be empty); the client's warnings about
    // the object name them.
    void SetTag(const CExoText& tag) { m_tag = tag; }
    const CExoText& GetTag() const { return m_tag; }
    void SetTemplateResRef(const CResName& name) { m_templateResRef = name; }
    const CResName& GetTemplateResRef() const { return m_templateResRef; }
    // The id, tag and template as a warning names the object:
    // 2147483650 (tag "tw_crate_stack", template "tw_crate"); bytes that do
    // not print are escaped.
    std::string GetWarningName() const;

    // Files the object in the client's table under its id; the object takes
    // itself out again when it goes. False when the id is taken or is no
    // client id.
    bool AddToObjectTable(CGameObjectTable& table);
    // Files a client-only object under a fresh id of the table's own,
    // which becomes its id.
    bool AddToObjectTableUnderNewId(CGameObjectTable& table);
    // The table the object is filed in; null before it is.
    CGameObjectTable* GetObjectTable() const { return m_table; }

    // Moves the object's id from its old area's object list to the new
    // one's (null: no area).
    void SetArea(CQVCArea* area);
    CQVCArea* GetArea() const { return m_area; }

    // The place is the model's while the object shows one, so that a move
    // writes the model alone.
    Vector GetPosition() const { return m_model != nullptr ? m_model->GetPosition() : m_position; }
    // The facing: a unit vector in the ground plane.
    const Vector& GetOrientation() const { return m_orientation; }
    // A move leaves the model's turn as it is.
    void SetPosition(const Vector& position)
    {
        if (m_model != nullptr) [[likely]] {
            m_model->SetPosition(position);
        } else {
            m_position = position;
        }
    }
    // Normalised first; a direction too short to normalise is refused.
    void SetOrientation(const Vector& direction);

    // A name from a table cell, an area file or a message names a resource
    // and nothing else: letters, digits and underscores, 1 to 16 of them.
    static bool IsResourceName(const CExoText& name);

    // Loads the named model into the part (255 the whole model); false,
    // logged, for a name that is no plain resource name or a model that
    // cannot be read: the part then stays empty. kind is the object kind
    // the model is loaded for (0 creature body, 5 door, 10 placeable).
    bool LoadModel(const CExoText& name, std::uint8_t part, std::int32_t kind);
    // The gob of the model part; null without one.
    Gob* GetModelPart(std::uint8_t part) const;
    // A conversation's stunt model in place of the object's own (see
    // CQVCAnimBase::ShowStuntModel); false, logged, without a model part or
    // for a model that cannot be read.
    bool ShowStuntModel(const CResName& name);
    // The object's own model back, playing its idle animation; false when
    // no stunt shows.
    bool RestoreOwnModel();
    // The animation driver; null while the object has no model.
    CQVCAnimBase* GetAnimationDriver() const;
    // Hands the scene (or none) to the animation driver.
    virtual void AttachToScene(Scene* scene);
    Scene* GetScene() const { return m_scene; }

    // The per-frame update, run by the client object update list.
    virtual void Update(float seconds);

    // ---- Where the pointer finds the object on the screen.
    // The object's place seen through the camera, in the projection's
    // pixels, with the depth (the distance ahead of the camera over its far
    // distance) as z: 1 in front of the camera, 2 behind it (the point then
    // unset), 0 not visible (not shown, or a camera that does not project).
    static constexpr std::int32_t kScreenNotVisible = 0;
    static constexpr std::int32_t kScreenInFront = 1;
    static constexpr std::int32_t kScreenBehind = 2;
    std::int32_t GetScreenPosition(const CQVCScreenProjection& projection, Vector& point) const;
    // The same of the object's top: its place raised by its model's
    // bounding diameter (at least twice kMinPickRadius). The heads-up
    // display's target box stands above it, clear of the object itself.
    std::int32_t GetScreenTopPosition(const CQVCScreenProjection& projection, Vector& point) const;
    // The square of the radius, in the same pixels, within which a point
    // of the screen is on the object: its model's bounding radius (at least
    // kMinPickRadius) seen at its depth; 0 when it is not in front.
    static constexpr float kMinPickRadius = 0.5f;
    float GetScreenPickRadiusSquared(const CQVCScreenProjection& projection) const;

    // The object's own changes: the animation becomes the object's current
    // one, which its model plays by the name the
    // "Animations" table gives it; a move places the model there at once, a
    // new facing turns it. The move is final and inline, so that the
    // client's own code moving a client object calls nothing: it reads the
    // object's first line and writes the model's place, and only a move
    // bringing another animation goes on to the animation's change.
    void ClientSetAnimation(std::int32_t animation, float parameter) override;
    void ClientMove(Vector position, std::int32_t animation, float) final
    {
        SetPosition(position);
        if (animation != m_currentAnimation) [[unlikely]] {
            SetCurrentAnimation(animation);
        }
    }
    void ClientSetOrientation(const Vector& direction) override;
    std::int32_t GetCurrentAnimation() const { return m_currentAnimation; }

    // The animation the server plays on the object: it becomes the current
    // one (the two trailing arguments are kept for the callers' sake).
    void PlayAnimation(std::int32_t animation, std::int32_t, std::int32_t) { SetCurrentAnimation(animation); }
    // The model plays the current animation again from its start (a model
    // built after the animation came).
    void PlayCurrentAnimation();
    // The speed the server plays the animation at; non-finite speeds are
    // refused by the readers before they get here.
    void SetAnimationSpeed(float speed) { m_animationSpeed = speed; }
    float GetAnimationSpeed() const { return m_animationSpeed; }

    // What the "Animations" table says of an animation number
    // (CQVCObject_Animations.cpp): whether it stands still (a row the table
    // lacks does), loops, or plays once and ends by itself. Creatures loop
    // rows 1400-1527 and 1600-1727, and creatures and placeables play rows
    // 1000-1127 and 1200-1327 once, whatever the table says.
    struct AnimationTraits {
        bool stationary = true;
        bool looping = false;
        bool fireAndForget = false;
        // The table's "Running": the server moves a creature playing it at
        // its running speed.
        bool running = false;
    };
    AnimationTraits GetAnimationTraits(std::int32_t animation) const;
    // Both animations of a change at once, from one look at the table,
    // which the caller has looked up (GetRulesTable) for many changes.
    void GetAnimationChangeTraits(const C2DA* animations, std::int32_t from, std::int32_t to,
                                  AnimationTraits& fromTraits, AnimationTraits& toTraits) const;
    bool IsStationaryAnimation(std::int32_t animation) const { return GetAnimationTraits(animation).stationary; }
    bool IsLoopingAnimation(std::int32_t animation) const { return GetAnimationTraits(animation).looping; }
    bool IsFireAndForgetAnimation(std::int32_t animation) const
    {
        return GetAnimationTraits(animation).fireAndForget;
    }
    // The looping animation the object goes back to once an animation that
    // plays once, or a walk, ends.
    void SetLoopingAnimation(std::int32_t animation) { m_loopingAnimation = animation; }
    std::int32_t GetLoopingAnimation() const { return m_loopingAnimation; }

    // The portrait row the server names (0xFFFE and 0xFFFF: a portrait of
    // its own, by name). A creature keeps both in its statistics too.
    virtual void SetPortraitId(std::uint16_t id) { m_portraitId = id; }
    std::uint16_t GetPortraitId() const { return m_portraitId; }
    virtual void SetPortrait(const CExoText& name) { m_portrait = name; }
    const CExoText& GetPortrait() const { return m_portrait; }

    // The environment map the object's model takes (1, 1, "DEFAULT": the
    // area's own).
    void SetEnvironmentMap(std::int32_t, std::int32_t, const CExoText& name) { m_environmentMap = name; }
    const CExoText& GetEnvironmentMap() const { return m_environmentMap; }

    // Presence: whether the object is shown. A change at once takes effect
    // now; a timed one waits the delay, then fades the model in or out over
    // kPresenceFadeMs and keeps it for the given time. A leaving object is
    // gone from the server's view: its presence can no longer change, and
    // once its timed presence has run out the client removes it.
    static constexpr std::uint32_t kPresenceFadeMs = 1000;
    void SetPresence(std::int32_t shown);
    void SetPresenceTimed(std::int32_t shown, std::int32_t timed, std::uint32_t keepMs, std::uint32_t delayMs);
    bool IsPresent() const { return m_present; }
    // Shown when the object stands anywhere but the origin, else withdrawn.
    void RefreshPresenceByPosition()
    {
        const Vector position = GetPosition();
        SetPresence(position.x != 0.0f || position.y != 0.0f || position.z != 0.0f ? 1 : 0);
    }
    bool IsPresenceTimerRunning() const { return m_presenceTimed; }
    // Advances the timed presence; true once a leaving object's time is up.
    bool AdvancePresence(float seconds);
    void SetLeaving(bool leaving) { m_leaving = leaving; }
    bool IsLeaving() const { return m_leaving; }
    // The model's fade (1 shown, 0 faded out).
    float GetPresenceAlpha() const { return m_presenceAlpha; }

    // The visual effects the object carries, in the order they came: the
    // effect's row, its flag (1: played once), the beam's source and second
    // target, their body nodes and the place it stands at.
    struct VisualEffect {
        std::uint16_t effect = 0;
        std::int32_t flag = 0;
        ObjectId source = kInvalidObjectId;
        ObjectId target = kInvalidObjectId;
        std::uint8_t sourceNode = 0;
        std::uint8_t targetNode = 0;
        Vector location;
    };
    void AddVisualEffect(std::uint16_t effect, std::int32_t flag, ObjectId source, ObjectId target,
                         std::uint8_t sourceNode, std::uint8_t targetNode, const Vector& location);
    // The first running effect of the row goes; false when none runs.
    bool RemoveVisualEffect(std::uint16_t effect);
    void RemoveAllVisualEffects() { m_visualEffects.clear(); }
    bool HasVisualEffect(std::uint16_t effect) const;
    const std::vector<VisualEffect>& GetVisualEffects() const { return m_visualEffects; }

    // ---- Speech. Lines shown over the object: each for the given seconds
    // (the length of its voice) but at least as long as it takes to read
    // (1 + 0.11 s a character), at the given size. The GUI draws them over
    // the object, the newest lowest, fading as their time runs out; a sixth
    // pushes out the oldest. An empty line shows nothing.
    struct FloatingText {
        CExoText text;
        float scale = 1.0f;
        float secondsLeft = 0.0f;
        float duration = 0.0f;
    };
    static constexpr std::size_t kMaxFloatingTexts = 5;
    void ShowFloatingText(const CExoText& text, float scale, float seconds);
    const std::vector<FloatingText>& GetFloatingTexts() const { return m_floatingTexts; }
    // Runs the lines' time on and drops those whose time is up.
    void UpdateFloatingTexts(float seconds);
    // The object says the sound: a voice of its own, without position but
    // placed at the object, in priority group 8 for the player's creature and
    // 9 for any other, replacing the voice it had. False, nothing played, for
    // a name that is no plain resource name.
    static constexpr std::int32_t kPlayerVoiceGroup = 8;
    static constexpr std::int32_t kOtherVoiceGroup = 9;
    bool PlayVoice(const CResName& sound, bool playerCreature);
    // Stops the object's voice; false when none was playing.
    bool StopVoice();
    // The lip-sync keys of the voiced line of the name move the object's
    // mouth from now on (the talk layer); false for a name that is no plain
    // resource name or a file that cannot be read. StopLipSync resets the
    // talk layer.
    bool PlayLipSync(const CResName& name);
    void StopLipSync() { m_lipSync.reset(); }
    const CLIP* GetLipSync() const { return m_lipSync.get(); }
    // The object's voice; null before it first spoke.
    CExoSoundSource* GetVoice() const { return m_voice.get(); }
    // Speaking: a line shown over it or its voice playing.
    bool IsSpeaking() const;

    // The short text shown over the object (a skill check's outcome), for
    // kOverheadTextMs from when it is set: kept, and shown as a line over
    // the object.
    static constexpr std::uint32_t kOverheadTextMs = 5000;
    void SetOverheadText(const CExoText& text)
    {
        m_overheadText = text;
        m_overheadTextMs = kOverheadTextMs;
        ShowFloatingText(text, 1.0f, static_cast<float>(kOverheadTextMs) / 1000.0f);
    }
    const CExoText& GetOverheadText() const { return m_overheadText; }
    std::uint32_t GetOverheadTextMs() const { return m_overheadTextMs; }

    // The object's node in the client object update list, kept so that it
    // leaves the list without a search.
    using UpdateNode = std::list<ObjectId>::iterator;
    const std::optional<UpdateNode>& GetUpdateNode() const { return m_updateNode; }
    void SetUpdateNode(CQVCObjectUpdateList* list, const std::optional<UpdateNode>& node);

protected:
    // Puts a model just loaded at the object's position, turned to its
    // facing.
    void PlaceModel();
    // The other object's animation driver and model become this object's,
    // where they stand and with the animation they play; the other is left
    // without a model. What this object showed before goes.
    void TakeDriverFrom(CQVCObject& other);

    // Marks the model's parts as this object's (GetModelOwnerId); a part
    // loaded through the driver directly is marked again so.
    void TagModels();

private:
    std::unique_ptr<CLIP> m_lipSync;
    // A world point seen through the projection, as GetScreenPosition.
    std::int32_t ProjectToScreen(const CQVCScreenProjection& projection, const Vector& place, Vector& point) const;
    void SetCurrentAnimation(std::int32_t animation);
    // The model stands in the object's scene while it is present and
    // fading, and leaves it once faded out.
    void ShowModel(bool shown);
    void ApplyPresenceAlpha(float alpha);

    // What a move reads comes first, in the object's first line: the
    // driver's part 255 and the current animation; then the place while
    // there is no model (and the last place of a model that went), and the
    // model's turn. What an update from the server reads follows, in the
    // second line.
    Gob* m_model = nullptr;
    Vector m_position;
    std::int32_t m_currentAnimation = 0;
    Quaternion m_modelTurn;
    Vector m_orientation{0.0f, 1.0f, 0.0f};
    float m_animationSpeed = 1.0f;
    std::int32_t m_loopingAnimation = 0;
    CQVCArea* m_area = nullptr;
    CGameObject* m_serverObject = nullptr;
    CGameObjectTable* m_table = nullptr;
    Scene* m_scene = nullptr;
    std::unique_ptr<CQVCAnimBase> m_driver;
    CExoText m_tag;
    CResName m_templateResRef;
    CQVCObjectUpdateList* m_updateList = nullptr;
    std::optional<UpdateNode> m_updateNode;
    CExoText m_overheadText;
    std::uint32_t m_overheadTextMs = 0;
    std::uint16_t m_portraitId = 0;
    CExoText m_portrait;
    CExoText m_environmentMap;
    bool m_present = true;
    bool m_presenceTimed = false;
    bool m_leaving = false;
    float m_presenceAlpha = 1.0f;
    float m_presenceFadeFrom = 1.0f;
    float m_presenceDelayMs = 0.0f;
    float m_presenceFadeMs = 0.0f;
    float m_presenceKeepMs = 0.0f;
    std::vector<VisualEffect> m_visualEffects;
    std::vector<FloatingText> m_floatingTexts;
    std::unique_ptr<CExoSoundSource> m_voice;
};
