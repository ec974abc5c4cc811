// The gob: one instance of a model placed in a scene, with its own tree of
// parts built from the model's nodes, its transform and scale, colour shift
// and illumination, a behaviour that can hang it on another gob, and the
// key-event reports that carry its events to client code. Gobs are tracked
// objects (safe pointers to them become null when they die) and are listed
// by name in one process-wide registry that scene naming also consults.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/PathInfo.h"
#include "render/scene/SafePointer.h"

class CVorScene;
class CVorBehavior;
class CVorObjectLightContainer;
class CVorTexture;
class Material;
class Model;
class Part;
class PartLight;
class Scene;
class Gob;
class LookAtAnimation;
struct AnimationPlayRecord;
struct ModelAnimation;
struct SceneHitTest;
struct StaticObjectRecord;
struct ModelNode;

// The tracked base of every scene object.
class CVorObject : public SafePointerList<CVorObject> {
public:
    virtual ~CVorObject() = default;
};

// A registered listener of a gob's events: called with the gob, the event
// and the event's data (or the report's own data when the event has none).
using KeyEventCallback = void (*)(Gob* gob, const char* event, void* data);

struct KeyEventReport {
    static constexpr int kNameSize = 32;

    KeyEventCallback callback = nullptr;
    // Empty or starting with '*': every event.
    char name[kNameSize] = {};
    void* data = nullptr;
    // Set: also heard while the gob is inside the view volume, however far.
    std::int32_t inViewFlag = 0;
    // Heard while the gob's view distance is below it.
    float maxDistance = 0.0f;
};

// Aligned to cache lines, so that the fields the frame reads of every gob
// (the model, placement and flags, then the bounds) take two lines.
class alignas(64) Gob : public CVorObject {
public:
    // Names hold at most 35 characters, a number added to make them unique
    // included.
    static constexpr int kNameSize = 36;
    // Part trees deeper than this are not built, searched or drawn.
    static constexpr int kMaxPartDepth = 1000;
    // Attach behaviour kinds of AttachToPart.
    enum AttachKind { kAttach = 0, kAttachTranslate = 1, kAttachRotate = 2, kAttachNoOrientation = 3 };

    // The name given, with a number added while a scene or another gob has
    // it (case ignored), cut to fit; no name leaves it empty.
    explicit Gob(const char* name);
    // Reports "Dying" first, while the gob is whole, then lets go of the
    // scene, behaviour, parts, models, reports and textures.
    ~Gob() override;
    Gob(const Gob&) = delete;
    Gob& operator=(const Gob&) = delete;

    const char* GetName() const { return m_name; }
    // The model's name; null without a model.
    const char* GetModelName() const;
    virtual Gob* AsModelGob() { return this; }
    // Non-null for cameras.
    virtual class CVorCamera* AsCameraInterface() { return nullptr; }

    Model* GetModel() const { return m_model; }

    // Holds one reference to the model; the previous model's is given back.
    void SetModel(Model* model);
    Part* GetRootPart() const { return m_root; }

    Scene* GetScene() const { return m_scene; }
    // Moves the gob between scenes (null: out of every scene) and reports
    // "UpdateScenes"; nothing happens for the scene it is in.
    void SetScene(Scene* scene);
    int MoveToScene(Scene* scene)
    {
        SetScene(scene);
        return 1;
    }

    // ---- Per frame ----
    // Refreshes the part summary, then, once per scene frame, runs the
    // behaviour, advances and blends the animation stack, poses the parts
    // from it and reports the animations' events.
    virtual void Update(float seconds);
    // Update now even when this scene frame already ran it.
    void ForceUpdate(float seconds);
    // The gob's draw: its parts at its transform; records the transform it
    // drew at.
    virtual void Render(int flag);
    // The deferred pass's draw (pass 1); records the transform it drew at.
    void RenderDeferred();
    // The scene's record of a gob it placed for a static layout object; its
    // fade below 1 draws the gob into darker, nearer fog. The record owns
    // the gob, not the other way round.
    StaticObjectRecord* GetSceneRecord() const { return m_sceneRecord; }
    void SetSceneRecord(StaticObjectRecord* record) { m_sceneRecord = record; }
    std::uint8_t AreBonesDirty() const { return m_bonesDirty; }
    void SetBonesDirty(std::uint8_t dirty) { m_bonesDirty = dirty; }
    // Draws the gob with its uniform scale applied: the blended pass's draw
    // of the gobs queued for it, the deferred draw.
    virtual void DrawScaled() { RenderDeferred(); }
    // Non-zero while the gob is shown.
    virtual int IsShown() const { return 1; }

    // ---- Animation (flags: AnimationPlayRecord.h) ----
    // Starts, queues, layers, reuses or stops the named animation ("current"
    // is the current base record; none, "" or "NULL" clear the stack). 1, or
    // 0 when the animation is not found or AnimStop finds nothing to stop.
    virtual int PlayAnimation(const char* name, int flags, float speed, float start);
    // The record of that name from the top, with its time and length; else
    // null, time -1 and the length of the animation (-1 when not found).
    AnimationPlayRecord* FindAnimation(const char* name, float* time, float* length) const;
    // A layered once-record on top that maps key times (fractions of the
    // duration) onto fractions of the animation. 0, and nothing changes,
    // for no keys, a duration not above 0 or an animation not found.
    int PlayKeyedAnimation(const char* name, const float* keyTimes, const float* animationFractions, int count,
                           float duration);
    // Ends the named record now when the stack holds a keyed record.
    void EndKeyedAnimation(const char* name);
    void SetBaseAnimationFlags(std::uint32_t flags);
    void ClearBaseAnimationFlags(std::uint32_t flags);
    // Index 0 is the top (applied last); the last entry is the bottom.
    const std::vector<std::unique_ptr<AnimationPlayRecord>>& GetAnimationStack() const { return m_animationStack; }

    // ---- Models ----
    // Loads the model of that name (a plain name: no separators, ':' or
    // "..") whose animations are searched first; any earlier one is given
    // back. 1, or 0 when no model of that name can be read.
    int LoadModel(const char* name);
    // Gives back the model LoadModel loaded.
    void ReleaseModel();
    Model* GetAnimationModel() const { return m_animationModel; }
    // Builds the named cached model's tree under the named part. 1 or 0.
    int AttachModelToPart(const char* modelName, const char* partName);
    // Deletes the named part with its subtree, giving back the models
    // attached under it; the root cannot go. 1 or 0.
    int DetachModelFromPart(const char* partName);
    // Hangs the reattachable references' gobs on the named part of another
    // gob (or back on this gob's reference parts) and turns toward them.
    void ReattachReferences(Gob* newParent, const char* partName);
    // "root" (any case) gives the root; otherwise a depth-first search.
    Part* FindPart(const char* name) const;
    // Every part of the tree the predicate accepts (all of them for none).
    void CollectParts(const std::function<bool(Part*)>& predicate, std::vector<Part*>& list) const;
    // The light parts of the tree, breadth first.
    void CollectLightParts(std::vector<PartLight*>& list) const;

    // ---- Events ----
    KeyEventReport* AddKeyEventReport(KeyEventCallback callback, const char* name, void* data,
                                      std::int32_t inViewFlag, float maxDistance);
    void RemoveKeyEventReport(KeyEventReport* report);
    // Calls the matching reports from the newest; stops when a report
    // destroys the gob. Reports removed while it runs are not called.
    void ReportEvent(const char* event, void* data = nullptr);

    // ---- Placement ----
    // The place is written as one 16-byte word with the word that follows
    // it read back in: that store waits for the gob's line to come in and
    // then leaves the store queue at once, where the plain stores of three
    // coordinates hold the queue up behind the line (moving many gobs in a
    // row, as the client's moves do, takes a fifth less time).
    void SetPosition(float x, float y, float z)
    {
        PlaceWords* const words = reinterpret_cast<PlaceWords*>(&m_position);
        *words = PlaceWords{x, y, z, (*words)[3]};
    }
    void SetPosition(const Vector& position) { SetPosition(position.x, position.y, position.z); }
    void SetOrientation(const Quaternion& orientation)
    {
        m_orientation = orientation;
        m_frameTurnsStale = 1;
    }
    Vector GetPosition() const { return m_position; }
    Quaternion GetOrientation() const { return m_orientation; }
    Vector GetPreviousPosition() const { return m_previousPosition; }
    Quaternion GetPreviousOrientation() const { return m_previousOrientation; }
    // The placement now counts as the previous one, as a draw makes it: the
    // swept tests of a gob placed anew, or not drawn, start from here.
    void SettlePlacement()
    {
        m_previousPosition = m_position;
        m_previousOrientation = m_orientation;
    }
    // Without a model, 0 and nothing changes. replaceBase false: scale =
    // base x value; true: the base becomes the value and the multiplier
    // stays. Attached gobs take the new total as their multiplier.
    int SetScale(bool replaceBase, float value);
    float GetScale() const { return m_scale; }
    float GetBaseScale() const { return m_baseScale; }

    // ---- Behaviours and attachment ----
    // The gob owns its behaviour: a new one (or null) deletes the previous.
    void SetBehavior(CVorBehavior* behavior);
    // -1: the behaviour whatever its type; another id: only a behaviour of
    // that type.
    CVorBehavior* GetBehavior(int typeId = -1) const;
    // Hands a setting line to the behaviour; nothing without one.
    void SetBehaviorSetting(const char* line);
    // Starts the gob at the parent's named part with an attach behaviour of
    // the kind, in the parent's scene. Null, with the behaviour removed,
    // when there is no such part.
    CVorBehavior* AttachToPart(Gob* parent, const char* partName, int kind);
    CVorBehavior* AttachToPartObject(Gob* parent, Part* part, int kind);
    void AddAttachedGob(Gob* gob);
    void RemoveAttachedGob(Gob* gob);
    const std::vector<Gob*>& GetAttachedGobs() const { return m_attachedGobs; }

    // ---- Looks ----
    void SetColorShift(int propagate, float r, float g, float b, float a);
    void SetIllumination(int propagate, float r, float g, float b);
    bool HasColorShift() const { return m_hasColorShift != 0; }
    bool HasIllumination() const { return m_hasIllumination != 0; }
    const float* GetColorShift() const { return m_colorShift; }
    const Vector& GetIllumination() const { return m_illumination; }
    // The alpha that fading and picking read: the fade value for models of
    // the fade class, else the colour shift's.
    float GetEffectiveAlpha() const;
    float GetFadeAlpha() const { return m_fadeAlpha; }
    void SetFadeAlpha(float alpha) { m_fadeAlpha = alpha; }
    void DisableFog() { SetFog(0); }
    void EnableFog() { SetFog(1); }
    void SetLightPriority(std::int32_t priority);
    float GetMaxLightRadius() const;
    void ShowBoundingBox(const Vector& colour)
    {
        m_showBounds = 1;
        m_boundsColor = colour;
    }
    void HideBoundingBox() { m_showBounds = 0; }
    bool IsShowingBounds() const { return m_showBounds != 0; }
    const Vector& GetBoundsColor() const { return m_boundsColor; }
    void SetColorTable(std::int32_t count, const float* triples);

    // ---- Textures ----
    // Points every material's base texture at the name and data; an empty
    // name resets each from the data and answers 0.
    int ReplaceTexture(const char* name, const char* data);
    // Layer values (at most 256 are used) on every mesh's base texture.
    int ApplyLayeredTexture(const char* name, const char* layeredName, int count, const std::uint16_t* values);
    // The same on the materials of one part's subtree; 0 without the part.
    int ApplyLayeredTextureToPart(const char* partName, const char* layeredName, int count,
                                  const std::uint16_t* values);
    // Every mesh's base texture back to its node's.
    int ReloadMaterials();
    // The most a textured mesh's texture is downsampled: the number of
    // meshes changed, 0 when n is already the value.
    int SetTextureDownsampleMax(int n);
    // Reads again the textures of that name the meshes show, with their
    // texture info: 1 when there was one.
    int ReloadTexture(const char* name, const char* data);
    // The texture every mesh takes as its environment map; an unavailable
    // one is refused (0) and the old one kept.
    int SetOverrideTexture(const char* name);
    CVorTexture* GetOverrideTexture() const { return m_overrideTexture.Get(); }
    // A second pass of every material with the texture, blended as its
    // texture info says ("blending additive" or "punchthrough").
    void SetOverlayTexture(const char* name, float value);
    void ClearOverlayTexture();
    bool IsOverlayActive() const { return m_overlayActive != 0; }
    float GetOverlayValue() const { return m_overlayValue; }
    std::uint8_t GetTextureDownsampleMax() const { return m_downsampleMax; }

    // ---- Bounds and hit tests ----
    void GetBoundingBox(Vector& boxMin, Vector& boxMax) const
    {
        boxMin = m_boundsMin;
        boxMax = m_boundsMax;
    }
    void GetUpdatedBoundingBox(Vector& boxMin, Vector& boxMax);
    void GetUpdatedBoundingSphere(Vector& centre, float& radius);
    // The box of the mesh vertices in the gob's axes, scale included; the
    // inverted box (10000 ... -10000) when there are none.
    virtual void ComputeBoundingBox();
    virtual void ComputeBoundingSphere();
    const Vector& GetBoundsCentre() const { return m_boundsCentre; }
    float GetBoundsRadius() const { return m_boundsRadius; }
    // The segment tests: the gob when hit (the nearest hit in the record
    // and outPoint), else null. A null record uses the default one.
    Gob* IntersectSegment(Vector* outPoint, SceneHitTest* record, const Vector& start, const Vector& end);
    Gob* IntersectPartSegment(Part* part, Vector* outPoint, SceneHitTest* record, const Vector& start,
                              const Vector& end);
    Gob* IntersectSegmentSimple(Vector* outPoint, const Vector& start, const Vector& end)
    {
        return IntersectSegment(outPoint, nullptr, start, end);
    }
    void SetNoPick(std::uint8_t noPick) { m_noPick = noPick; }
    std::uint8_t GetNoPick() const { return m_noPick; }
    void SetNoCollision() { m_noCollision = 1; }
    void ClearNoCollision() { m_noCollision = 0; }
    std::uint8_t GetNoCollision() const { return m_noCollision; }
    // Each answers 1, or 0 when there is no part of that name.
    int SetPartWorldTransform(const char* partName, const Vector& position, const Quaternion& orientation);
    int GetPartWorldTransform(const char* partName, Vector* position, Quaternion* orientation) const;
    int SetPartLocalTransform(const char* partName, const Vector& position, const Quaternion& orientation);
    int GetPartLocalTransform(const char* partName, Vector* position, Quaternion* orientation) const;
    // The world position of the part "cutscenedummy"; the origin without it.
    Vector GetCutsceneDummyPosition() const;

    // ---- Flags ----
    void SetUpdateWhenHidden() { m_updateWhenHidden = 1; }
    void ClearUpdateWhenHidden() { m_updateWhenHidden = 0; }
    std::uint8_t GetUpdateWhenHidden() const { return m_updateWhenHidden; }
    // Sets the flag and reports "propagateviewvolume".
    void SetViewVolumeFlag();
    void ClearViewVolumeFlag() { m_viewVolumeFlag = 0; }
    std::uint8_t GetViewVolumeFlag() const { return m_viewVolumeFlag; }
    void SetKeepAnimating() { m_keepAnimating = 1; }
    void ClearKeepAnimating() { m_keepAnimating = 0; }
    std::uint8_t GetKeepAnimating() const { return m_keepAnimating; }
    void SetAnchorOnDummy() { m_anchorOnDummy = 1; }
    void ClearAnchorOnDummy() { m_anchorOnDummy = 0; }
    bool IsAnchoredOnDummy() const { return m_anchorOnDummy != 0; }
    void SetDeferredDraw(std::uint8_t deferred) { m_deferredDraw = deferred; }
    std::uint8_t GetDeferredDraw() const { return m_deferredDraw; }
    void SetStreakFactor(float factor) { m_streakFactor = factor; }
    float GetStreakFactor() const { return m_streakFactor; }
    void SetSceneEffectFlag() { m_sceneEffectFlag = 1; }
    void ClearSceneEffectFlag() { m_sceneEffectFlag = 0; }
    std::int16_t GetSceneEffectFlag() const { return m_sceneEffectFlag; }
    // Sets the model's animate-hidden class (shared by its gobs).
    void SetModelAnimateHidden();
    void SetAuxFlagA(std::uint8_t value) { m_auxFlagA = value; }
    std::uint8_t GetAuxFlagA() const { return m_auxFlagA; }
    void SetWindDisturbance(std::uint8_t enable, float a, float radius, float strength);
    bool IsAnimating() const { return m_animating != 0; }
    bool ArePartsPosed() const { return m_partsPosed != 0; }
    float GetViewDistance() const { return m_viewDistance; }
    void SetViewDistance(float distance) { m_viewDistance = distance; }

    // ---- The part summary ----
    void MarkPartSummaryDirty() { m_summaryDirty = 1; }
    bool IsPartSummaryDirty() const { return m_summaryDirty != 0; }
    // Recomputed when marked dirty: the shared material, whether there are
    // meshes and translucent meshes, each part's geometry flag, the sphere.
    void RefreshPartSummary();
    std::uint8_t HasOneMaterial() const { return m_oneMaterial; }
    Material* GetSharedMaterial() const { return m_sharedMaterial; }
    std::uint8_t HasMeshes() const { return m_hasMeshes; }
    std::uint8_t HasTranslucentParts() const { return m_hasTranslucentParts; }
    std::uint8_t IsVertexAnimated() const { return m_vertexAnimated; }
    void SetVertexAnimated() { m_vertexAnimated = 1; }

    // ---- Lights ----
    CVorObjectLightContainer& GetLights() { return *m_lights; }
    // A light part made for this gob: dynamic lights mark the gob, static
    // ones join its static lights.
    void AddLightPart(PartLight* light);
    void ForgetStaticLight(const PartLight* light);
    const std::vector<PartLight*>& GetStaticLights() const { return m_staticLights; }
    std::int32_t HasDynamicLights() const { return m_hasDynamicLights; }
    void SetHasSkinParts() { m_hasSkinParts = 1; }
    std::uint8_t HasSkinParts() const { return m_hasSkinParts; }

    // ---- Owner's data ----
    void* GetUserPointer() const { return m_userPointer; }
    void SetUserPointer(void* pointer) { m_userPointer = pointer; }
    std::int32_t GetUserValue() const { return m_userValue; }
    void SetUserValue(std::int32_t value) { m_userValue = value; }
    void CopyUserData(const Gob& other)
    {
        m_userPointer = other.m_userPointer;
        m_userValue = other.m_userValue;
    }

    // ---- Debug display ----
    // The debug circles the scene draws around the gob: its personal radius
    // and a second one.
    void SetDebugCircle(bool on, float personalRadius, float secondRadius)
    {
        m_debugCircle = on;
        m_personalRadius = personalRadius;
        m_secondRadius = secondRadius;
    }
    bool GetDebugCircle() const { return m_debugCircle; }
    float GetPersonalRadius() const { return m_personalRadius; }
    float GetSecondRadius() const { return m_secondRadius; }
    // The path the gob's owner reports for the debug display.
    CVorPathInfo& GetPathInfo() { return m_pathInfo; }

    // ---- Look-at ----
    // Turns the named part toward the target's named part, within the
    // limits (degrees, at most 89), while the target is within the distance;
    // a released part fades back to its animation in half the length
    // (seconds). It replaces the gob's look-at at once. A missing part or a
    // length of 0 releases the present look-at instead.
    void StartLookAt(Gob* target, const char* targetPartName, const char* turningPartName, float maxYawDegrees,
                     float maxPitchDegrees, float length, float maxDistance);
    // Lets the look-at go: the part falls back to its animation.
    void StopLookAt();
    LookAtAnimation* GetLookAt() const { return m_lookAt.get(); }

    bool GetSkipSceneUpdate() const { return m_skipSceneUpdate; }
    void SetSkipSceneUpdate(bool skip) { m_skipSceneUpdate = skip; }

    // ---- The frame's visible sets ----
    // The in-view mark is the view-volume flag: the frame preparation clears
    // it on every gob and sets it on the gobs a drawn room finds in view.
    bool IsInViewVolume() const { return m_viewVolumeFlag != 0; }
    // Kept drawn when out of view.
    void SetDrawnOutOfView(std::uint8_t drawn) { m_drawnOutOfView = drawn; }
    std::uint8_t IsDrawnOutOfView() const { return m_drawnOutOfView; }
    // Set by the frame preparation for a gob it skips.
    void SetNotDrawn(std::uint8_t notDrawn) { m_notDrawn = notDrawn; }
    std::uint8_t GetNotDrawn() const { return m_notDrawn; }
    // Small objects are culled by size sooner.
    void SetSmallObject(std::uint8_t small) { m_smallObject = small; }
    std::uint8_t IsSmallObject() const { return m_smallObject; }
    // Drawn into the stencil for the post effects.
    void SetStencilMark() { m_stencilMark = 1; }
    void ClearStencilMark() { m_stencilMark = 0; }
    std::uint8_t HasStencilMark() const { return m_stencilMark; }
    // Drawn earlier than gobs without it among equal alphas.
    void SetPriorityFlag(std::uint8_t priority) { m_priorityFlag = priority; }
    std::uint8_t GetPriorityFlag() const { return m_priorityFlag; }
    // Both set: the gob casts shadow volumes.
    void SetShadowFlags(std::uint8_t first, std::uint8_t second)
    {
        m_shadowFlags[0] = first;
        m_shadowFlags[1] = second;
    }
    bool CastsShadowVolume() const { return m_shadowFlags[0] != 0 && m_shadowFlags[1] != 0; }
    // The distance from the rendering camera to the gob's world centre.
    void SetCameraDistance(float distance) { m_cameraDistance = distance; }
    float GetCameraDistance() const { return m_cameraDistance; }
    // The bounding sphere's centre in the world: the position plus the local
    // centre turned by the orientation.
    Vector GetWorldCentre() const;
    // The world centre as the frame preparation found it when it filed the
    // gob into its rooms, for the rooms' culling of the same frame.
    void SetFrameCentre(const Vector& centre) { m_frameCentre = centre; }
    const Vector& GetFrameCentre() const { return m_frameCentre; }
    // The bounds centre and the box's middle turned by the orientation, as
    // the frame turns them, kept while the orientation and the bounds stay:
    // changing either makes them stale, and the frame turns them again.
    bool AreFrameTurnsStale() const { return m_frameTurnsStale != 0; }
    void SetFrameTurns(const Vector& boundsCentre, const Vector& boxMiddle)
    {
        m_turnedBoundsCentre = boundsCentre;
        m_turnedBoxMiddle = boxMiddle;
        m_frameTurnsStale = 0;
    }
    const Vector& GetTurnedBoundsCentre() const { return m_turnedBoundsCentre; }
    const Vector& GetTurnedBoxMiddle() const { return m_turnedBoxMiddle; }

protected:
    // Whether the update of this scene frame is still to run (and marks it
    // run).
    bool BeginFrameUpdate();

private:
    // Four floats stored or loaded at once, at any address, over whatever
    // they cover.
    using PlaceWords = float __attribute__((vector_size(16), aligned(4), may_alias));

    void ChooseName(const char* name);
    // The segment test of the whole tree at the gob's scale, or of one
    // part's subtree unscaled with the pick scale.
    Gob* IntersectFrom(Part* part, bool wholeTree, Vector* outPoint, SceneHitTest* record, const Vector& start,
                       const Vector& end);
    void SetFog(std::uint8_t enabled);
    // Every part's material once, in pre-order.
    std::vector<Material*> CollectMaterials(Part* from) const;
    // Marks every material's base texture for loading while an override
    // texture is set.
    void MarkBaseTexturesPending(const std::vector<Material*>& materials) const;
    // Tells whether the report hears an event now.
    bool ReportHears(const KeyEventReport& report, const char* event) const;
    // The record taken out of the stack (order kept), for reuse or deletion.
    std::unique_ptr<AnimationPlayRecord> TakeRecord(std::size_t index);
    // Deletes a record, telling the look-at first when it is its record.
    void DeleteRecord(std::unique_ptr<AnimationPlayRecord> record);
    void ClearAnimationStack();
    // Takes the look-at's records off the stack and destroys it.
    void DestroyLookAt();
    // Whether the visibility test lets the update go on; clears pose when
    // the parts are not to be posed.
    bool PassesVisibilityTest(bool& pose) const;
    // One record's step of the update: false when the gob was destroyed.
    // Sets `removed` when the record left the stack.
    bool AdvanceRecord(std::size_t index, float seconds, bool pose, bool& removed);
    void ApplyRecord(AnimationPlayRecord& record, bool pose, bool keyedEnd);
    // Animation events between the two times, in play order.
    void FireAnimationEvents(const ModelAnimation& animation, bool reverse, float from, float to);

    char m_name[kNameSize] = {};
    Model* m_model = nullptr;
    Model* m_animationModel = nullptr;
    Scene* m_scene = nullptr;
    Part* m_root = nullptr;
    Vector m_position;
    Quaternion m_orientation;
    // Read with the placement by the frame's culling and classification,
    // so on the same cache line.
    std::uint8_t m_viewVolumeFlag = 1;
    std::uint8_t m_drawnOutOfView = 0;
    std::uint8_t m_notDrawn = 0;
    std::uint8_t m_smallObject = 0;
    std::uint8_t m_stencilMark = 0;
    std::uint8_t m_frameTurnsStale = 1;
    // The radius, the turned centres, the frame centre, the camera distance
    // and the bounds centre follow, on the next line: the frame reads and
    // writes them for every gob it files. The box is read when the turns
    // are stale.
    float m_boundsRadius = 1.0f;
    Vector m_turnedBoundsCentre;
    Vector m_turnedBoxMiddle;
    Vector m_frameCentre;
    float m_cameraDistance = 0.0f;
    Vector m_boundsCentre;
    Vector m_boundsMin{0.0f, 0.0f, 0.0f};
    Vector m_boundsMax{1.0f, 1.0f, 1.0f};
    Vector m_previousPosition;
    Quaternion m_previousOrientation;
    float m_scale = 1.0f;
    float m_baseScale = 1.0f;

    std::uint8_t m_updateWhenHidden = 0;
    std::uint8_t m_keepAnimating = 0;
    std::uint8_t m_anchorOnDummy = 0;
    std::uint8_t m_partsPosed = 0;
    std::uint8_t m_firstUpdatePending = 1;
    std::uint8_t m_animating = 0;
    std::uint8_t m_deferredDraw = 0;
    std::uint8_t m_auxFlagA = 0;
    std::uint8_t m_noCollision = 0;
    std::uint8_t m_noPick = 0;
    std::uint8_t m_showBounds = 0;
    std::uint8_t m_windDisturbance = 0;
    float m_windValueA = 0.0f;
    float m_windRadius = 0.0f;
    float m_windStrength = 0.0f;
    std::int16_t m_sceneEffectFlag = 1;
    std::int16_t m_hasColorShift = 0;
    std::int16_t m_hasIllumination = 0;
    float m_colorShift[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fadeAlpha = 1.0f;
    StaticObjectRecord* m_sceneRecord = nullptr;
    std::unique_ptr<LookAtAnimation> m_lookAt;
    std::vector<std::unique_ptr<AnimationPlayRecord>> m_animationStack;
    std::uint8_t m_bonesDirty = 0;
    Vector m_illumination;
    float m_viewDistance = 0.0f;
    float m_streakFactor = 1.5f;
    std::int32_t m_colorTableIndex = 0;
    std::int32_t m_colorTableSize = 0;

    Vector m_boundsColor{0.0f, 0.0f, 1.0f};

    std::uint8_t m_oneMaterial = 0;
    std::uint8_t m_hasMeshes = 0;
    std::uint8_t m_summaryDirty = 0;
    std::uint8_t m_hasTranslucentParts = 0;
    std::uint8_t m_vertexAnimated = 0;
    std::uint8_t m_hasSkinParts = 0;
    Material* m_sharedMaterial = nullptr;

    SafePointer<CVorTexture> m_overrideTexture;
    std::uint8_t m_overlayActive = 0;
    float m_overlayValue = 0.0f;
    std::uint8_t m_downsampleMax = 1;

    std::vector<Model*> m_attachedModels;
    std::vector<Part*> m_attachedRoots;
    std::vector<Gob*> m_attachedGobs;
    std::unique_ptr<CVorBehavior> m_behavior;
    std::vector<std::unique_ptr<KeyEventReport>> m_reports;
    // The reports an event is still to reach, while one is being reported.
    std::vector<KeyEventReport*>* m_reporting = nullptr;
    std::unique_ptr<CVorObjectLightContainer> m_lights;
    std::vector<PartLight*> m_staticLights;
    std::int32_t m_hasDynamicLights = 0;

    void* m_userPointer = nullptr;
    std::int32_t m_userValue = 0;
    bool m_skipSceneUpdate = false;
    bool m_debugCircle = false;
    float m_personalRadius = 0.0f;
    float m_secondRadius = 0.0f;
    std::int32_t m_lastSceneFrame = -1;
    CVorPathInfo m_pathInfo;
    std::uint8_t m_priorityFlag = 0;
    std::uint8_t m_shadowFlags[2] = {};

    friend Gob* CreateModelGob(const char*, const char*, std::FILE*, std::FILE*);
};

// Binary search of the name registry, without regard to case.
Gob* FindGobByName(const char* name);
// Every light part leaves every gob's static lights.
void ForgetStaticLightInAllGobs(const PartLight* light);

// Deletes the gob once the event reports and gob updates running now have
// ended (at once when none runs): a gob deleted from inside them would pull
// the report list or the update out from under its caller.
void DeleteGobWhenSafe(Gob* gob);

// While one lives, DeleteGobWhenSafe waits; the last to end deletes what
// waited. Event reports and gob updates hold one.
class GobDeletionGuard {
public:
    GobDeletionGuard();
    ~GobDeletionGuard();
    GobDeletionGuard(const GobDeletionGuard&) = delete;
    GobDeletionGuard& operator=(const GobDeletionGuard&) = delete;
};

// A gob showing the model found by name through the model cache, or read
// from the two open files (vertexFile may be null); it holds a reference to
// the model, its part tree is built, its reference nodes have their gobs and
// it has had its first update. An empty or null gob name names it after the
// model. Null when the model cannot be made.
Gob* CreateModelGob(const char* modelName, const char* gobName, std::FILE* modelFile, std::FILE* vertexFile);

// The part tree of a node's subtree for the gob (null for a node without a
// part kind); each part takes its node's rest values. Subtrees deeper than
// Gob::kMaxPartDepth are left out.
Part* BuildPartTree(ModelNode* node, Gob* gob);
// The same, with the tree finished.
Part* BuildPartTreeAndFinish(ModelNode* node, Gob* gob);
// Materials and vertex primitives for the mesh parts of a subtree.
void SetUpMeshParts(Gob* gob, Part* part);
// The gobs of the reference parts of a subtree.
void CreateReferenceGobs(Gob* gob, Part* part);
// Plays a reference gob's "default" animation at a speed and from a point
// drawn at random (two draws of rand, in that order).
void StartReferenceAnimation(Gob* gob);
// Depth-first search below and including the part, case ignored.
Part* FindPartInTree(Part* part, const char* name);
// "gob part property-line": the property line applied to the named part of
// the named gob. 1, or 0 for a line that does not parse or names nothing.
int ApplyNodeSettingLine(const char* line);
