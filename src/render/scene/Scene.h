// A scene: one world the renderer draws, with its gobs, rooms, lights, fog,
// wind and focus point. Every scene is listed in a program-wide registry so
// that it can be found by name; the current scene is set while one draws or
// updates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "render/scene/Gob.h"
#include "render/scene/SafePointer.h"

class CVorTexture;
class LightManager;
class WindField;
class PartEmitter;
class PartLight;
struct ObjectLightSet;
struct SceneTreeNode;
using RoomNode = SceneTreeNode;
struct RoomGrassGrid;
struct SceneHitTest;

// The scene interface that gobs, lights and the camera see.
class CVorScene : public SafePointerList<CVorScene> {
public:
    virtual ~CVorScene() = default;

    virtual void SetFogEnabled(int enabled) = 0;
    virtual void SetFogColor(const Vector& color) = 0;
    virtual Gob* FindGob(const char* name) = 0;
    virtual void SetGobScale(Gob* gob, float scale) = 0;
    virtual float GetGobScale(Gob* gob) = 0;
    // While a vision effect's object is set (program-wide) scenes draw
    // without vertex colours and with black fog.
    virtual void SetVisionEffect(Gob* visionObject) = 0;
    virtual void DrawFrame() = 0;
    virtual void Update(float seconds) = 0;
    // The nearest hit along the segment (Result of the hit test; a null one
    // uses the program's default query); the hit point goes to `point`.
    virtual int IntersectSegment(Vector* point, SceneHitTest* hitTest, float startX, float startY, float startZ,
                                 float endX, float endY, float endZ) = 0;
    virtual void GetFogRange(float& start, float& end) const = 0;
    virtual void SetFogRange(float start, float end) = 0;
    virtual void SetFocusPosition(float x, float y, float z) = 0;
    virtual int SetSceneMode(int mode) = 0;
    virtual int IsSceneMode1() const = 0;
    virtual int GetGobCount() const = 0;
    virtual int GetRoomCount() const = 0;
    virtual void EnableMotion() = 0;
    virtual void DisableMotion() = 0;
    virtual std::uint8_t IsMotionEnabled() const = 0;
    virtual void MoveGobToFront(Gob* gob) = 0;
    virtual void MoveGobToBack(Gob* gob) = 0;
    virtual void MoveGobAfter(Gob* gob, Gob* other) = 0;
    virtual void MoveGobBefore(Gob* gob, Gob* other) = 0;
    virtual void InsertGob(Gob* gob) = 0;
    virtual void AddGob(Gob* gob) = 0;
    virtual void RemoveGob(Gob* gob) = 0;
    // The tile grid's set-up (size, two counts, a spacing) and the hooks the
    // client area calls after loading and on refresh: nothing to do for a
    // scene whose tiles are plain gobs.
    virtual void InitTileGrid(int /*width*/, int /*height*/, int /*a*/, int /*b*/, float /*spacing*/) {}
    // Tiles: a tile model placed at a point in quarter turns. The scene keeps
    // no tile records, only each tile's gob, so the calls that name a tile by
    // its point find none and change nothing.
    virtual Gob* AddTile(const char* modelName, const Vector& position, int quarterTurns, int flag) = 0;
    virtual void SetTileLightColors(const Vector& /*point*/, const Vector& /*first*/, const Vector& /*second*/) {}
    virtual void SetTileLightGobs(const Vector& /*point*/, Gob* /*first*/, Gob* /*second*/) {}
    virtual bool SetTileTexture(const Vector& point, const char* newFileName, const char* oldFileName) = 0;
    virtual void RemoveTile(const Vector& /*point*/) {}
    virtual void RefreshHook() = 0;
    virtual void AreaLoadedHook() {}
    virtual void SetCurrentRoom(RoomNode* room) = 0;
    virtual void SetCurrentRoomByIndex(int index) = 0;
    virtual std::int16_t GetDrawAllRooms() const = 0;
    virtual int UseVisibility() = 0;
    virtual void DrawAllRooms() = 0;
    virtual void Render() = 0;
    // Exchanges the gob a caller's slot holds: the held gob is destroyed and
    // the new one, when given with its place, is placed and moved into the
    // scene. The gob already held changes nothing.
    virtual void ReplaceTileGob(Gob* gob, Gob** slot, const Vector* position, const Quaternion* orientation) = 0;
};

class Scene : public CVorScene {
public:
    static constexpr int kNameSize = 64;

    // Allocates a scene named after `name`, numbered when the name is taken.
    static Scene* New(const char* name);
    explicit Scene(const char* name);
    ~Scene() override;

    const char* GetName() const { return m_name; }
    std::int32_t GetFrameCount() const { return m_frameCount; }
    // A camera whose viewport is off the screen still counts its frame.
    void AdvanceFrameCount() { ++m_frameCount; }
    // Set while a frame is drawn only to meet the scene's draw states behind
    // a load, and wiped: emitters without particles yet draw their state
    // once, so that their first particles cost no more than later ones.
    void SetPreparingDraws(bool preparing) { m_preparingDraws = preparing; }
    bool IsPreparingDraws() const { return m_preparingDraws; }
    const std::vector<Gob*>& GetGobs() const { return m_gobs; }
    const std::vector<Gob*>& GetCameras() const { return m_cameras; }
    const std::vector<PartEmitter*>& GetEmitters() const { return m_emitters; }
    Gob& GetFocusGob() { return m_focusGob; }
    LightManager& GetLightManager() { return *m_lightManager; }
    WindField& GetWindField() { return *m_windField; }
    // The wind field's wind at a point (particles add it to their
    // positions).
    Vector GetWindAt(float x, float y, float z, float scale) const;
    CVorTexture* GetNormCubeMap() const { return m_normCubeMap.Get(); }
    const Vector& GetAmbientColor() const { return m_ambientColor; }
    const Vector& GetFocusPosition() const { return m_focusPosition; }
    int GetFogEnabled() const { return m_fogEnabled; }
    const Vector& GetFogColor() const { return m_fogColor; }
    int GetFogMode() const { return m_fogMode; }
    float GetFogDensity() const { return m_fogDensity; }

    void SetAmbientColor(float red, float green, float blue) { m_ambientColor = {red, green, blue}; }
    // While off, attach behaviours only copy their part's transform and do
    // not update the gobs they depend on first.
    void EnableBehaviorUpdates() { m_behaviorUpdates = 1; }
    void DisableBehaviorUpdates() { m_behaviorUpdates = 0; }
    std::uint8_t AreBehaviorUpdatesOn() const { return m_behaviorUpdates; }
    void AddPartLightsAndEmitters(Part* part);
    void RemovePartLightsAndEmitters(Part* part);
    RoomNode* GetRoom(int index) const;
    const std::vector<RoomNode*>& GetRooms() const { return m_rooms; }

    // Rooms from the area's layout "NAME.lyt": builds each room line after
    // "roomcount", places a gob for each track line after "trackcount", then
    // reads the visibility. The number of rooms; 0 for a missing layout.
    int ReadLayout(const char* name);
    // Builds one room of the model at the position and orientation and
    // appends it to the rooms. The room's gob for an animated room, else
    // null; nothing is built for a model that cannot be found.
    Gob* BuildRooms(const char* modelName, const Vector& position, const Quaternion& orientation);
    // The first room of that name, without regard to case, or null.
    RoomNode* FindRoom(const char* name) const;
    // Rebuilds every room's visible list from "NAME.vis": 1 when read, 0
    // when it is missing (the lists then stay empty).
    int ReadVisibility(const char* name);
    // Writes the visible lists to DIR/NAME.VIS ("." for no directory)
    // through a temporary file renamed into place: 1 when written, 0 when
    // any step fails.
    int WriteVisibility(const char* directory, const char* name);
    // Files the grassy faces of a room's walk mesh into the grid's patches
    // by their centres, creating patches as faces arrive.
    void AddGrassFaces(Part* walkMesh, RoomGrassGrid& grid);
    // Set once a room received grass.
    std::uint8_t HasGrass() const { return m_hasGrass; }
    RoomNode* GetCurrentRoom() const { return m_currentRoom; }
    float GetPulsePhase() const { return m_pulsePhase; }
    CVorTexture* GetFilmNoiseTexture() const { return m_filmNoiseTexture.Get(); }
    CVorTexture* GetDistortionTexture() const { return m_distortionTexture.Get(); }

    // The render passes, in the order Render runs them.
    // Fog from the scene's fields; sets the far distance cameras read.
    virtual void ApplyFog();
    virtual void RenderOpaque();
    virtual void RenderTextureBuckets();
    virtual void RenderGrass();
    virtual void RenderShadows(bool clearStencil, bool shadows);
    virtual void RenderGobPass();
    virtual void RenderSortedGobs();
    virtual void RenderEmitters();
    virtual void RenderGobsWithLights();
    virtual void RenderBlended();
    virtual void RenderLitGobs();
    virtual void MarkGobStencil();
    virtual void RenderFlares();
    virtual void RenderTriggers();
    virtual void RenderTriggerVolumes(int selector);
    // Passes that draw nothing and change no GL state.
    virtual void RenderSecondBuckets() {}
    virtual void RenderShadowVolumes() {}
    virtual void RenderRoomMeshes() {}
    virtual void RenderRoomShadowVolumes() {}
    virtual void TileRefreshHook() {}
    // Runs the fading light set and the blended colour set-up, drawing
    // nothing.
    virtual void RenderFadingBuckets();
    // Draws a scene that has no rooms: each gob lit by the lights near it.
    virtual void RenderWithoutRooms();
    // The shadow volumes of the sorted gobs the light reaches, into the
    // stencil.
    virtual void RenderLightShadowVolumes(PartLight* light);
    // One gob's shadow volume for the light.
    virtual void DrawShadowVolume(Gob* gob, PartLight* light);
    // Darkens the disc the light's shadows fall in where the stencil holds
    // shadow marks, by half the strength.
    virtual void DarkenShadowArea(PartLight* light, int stencilBits, float strength);

    void SetFogEnabled(int enabled) override { m_fogEnabled = enabled; }
    void SetFogColor(const Vector& color) override { m_fogColor = color; }
    Gob* FindGob(const char* name) override;
    // Scales the gob relative to its base scale.
    void SetGobScale(Gob* gob, float scale) override;
    float GetGobScale(Gob* gob) override;
    void SetVisionEffect(Gob* visionObject) override;
    void DrawFrame() override;
    void Update(float seconds) override;
    void GetFogRange(float& start, float& end) const override
    {
        start = m_fogStart;
        end = m_fogEnd;
    }
    void SetFogRange(float start, float end) override
    {
        m_fogStart = start;
        m_fogEnd = end;
    }
    void SetFocusPosition(float x, float y, float z) override { m_focusPosition = {x, y, z}; }
    int SetSceneMode(int mode) override;
    int IsSceneMode1() const override;
    int GetGobCount() const override { return static_cast<int>(m_gobs.size()); }
    int GetRoomCount() const override { return static_cast<int>(m_rooms.size()); }
    int IntersectSegment(Vector* point, SceneHitTest* hitTest, float startX, float startY, float startZ, float endX,
                         float endY, float endZ) override;
    void RefreshHook() override { TileRefreshHook(); }
    void SetCurrentRoom(RoomNode* room) override { m_currentRoom = room; }
    void SetCurrentRoomByIndex(int index) override { m_currentRoom = GetRoom(index); }
    std::int16_t GetDrawAllRooms() const override { return m_drawAllRooms; }
    int UseVisibility() override;
    void DrawAllRooms() override { m_drawAllRooms = 1; }
    Gob* AddTile(const char* modelName, const Vector& position, int quarterTurns, int flag) override;
    bool SetTileTexture(const Vector& point, const char* newFileName, const char* oldFileName) override;
    void ReplaceTileGob(Gob* gob, Gob** slot, const Vector* position, const Quaternion* orientation) override;
    // The frame's passes in their fixed order (a scene with rooms).
    void Render() override;
    void EnableMotion() override { m_motionEnabled = 1; }
    void DisableMotion() override { m_motionEnabled = 0; }
    std::uint8_t IsMotionEnabled() const override { return m_motionEnabled; }
    void MoveGobToFront(Gob* gob) override;
    void MoveGobToBack(Gob* gob) override;
    void MoveGobAfter(Gob* gob, Gob* other) override;
    void MoveGobBefore(Gob* gob, Gob* other) override;
    void InsertGob(Gob* gob) override { AddGob(gob); }
    void AddGob(Gob* gob) override;
    void RemoveGob(Gob* gob) override;

private:
    void ChooseName(const char* name);
    void PrewarmEmitters();
    // The debug circles of the gobs that carry them.
    void RenderDebugCircles();
    // Where a gob's lights are chosen from: its position, or its cutscene
    // dummy's while it plays a cutscene.
    Vector GetGobLightPoint(Gob* gob) const;
    // Chooses the lights near the point for the gob and applies them
    // through the light set (at once without one).
    void ChooseGobLights(Gob* gob, const Vector& point, ObjectLightSet* set);
    // Lights for one gob of a gob pass, then its draw.
    void LightAndDrawGob(Gob* gob);
    // Walks the visible gobs from the last, updating each first while gobs
    // update as they draw.
    void WalkSortedGobs(bool callIdleHook, const std::function<void(Gob*)>& visit);
    // Removes the last occurrence; false when the gob is not listed.
    bool TakeGob(Gob* gob);

    char m_name[kNameSize] = {};
    std::int32_t m_frameCount = 0;
    bool m_preparingDraws = false;
    std::vector<Gob*> m_gobs;
    int m_fogEnabled = 0;
    float m_fogStart = 5.0f;
    float m_fogEnd = 40.0f;
    int m_fogMode = 0;
    float m_fogDensity = 0.1f;
    Vector m_fogColor{1.0f, 1.0f, 1.0f};
    std::unique_ptr<LightManager> m_lightManager;
    std::unique_ptr<WindField> m_windField;
    Vector m_ambientColor;
    std::vector<PartEmitter*> m_emitters;
    SafePointer<CVorTexture> m_normCubeMap;
    Vector m_focusPosition;
    float m_pulsePhase = 0.0f;
    std::vector<RoomNode*> m_rooms;
    RoomNode* m_currentRoom = nullptr;
    std::uint8_t m_hasGrass = 0;
    std::int16_t m_drawAllRooms = 1;
    std::uint8_t m_motionEnabled = 1;
    std::uint8_t m_behaviorUpdates = 1;
    SafePointer<CVorTexture> m_filmNoiseTexture;
    SafePointer<CVorTexture> m_distortionTexture;
    std::vector<Gob*> m_cameras;
    Gob m_focusGob{"c_FocusGob"};
};

// Sorts the visible gobs into drawing order (drawn from the end): lower
// alpha first, then by their model's classes and priority flag, then
// nearer first.
void SortGobsForDrawing(std::vector<Gob*>& gobs);
// Sorts the frame's emitters into drawing order: one gob's emitters by part
// order, render mode 2 after the others, farther first.
void SortEmittersForDrawing(std::vector<PartEmitter*>& emitters, const Vector& eye);

// The first registered scene of that name, without regard to case.
Scene* FindScene(const char* name);
// The scene drawing or updating now; null outside DrawFrame, Render and Update.
Scene* CurrentScene();

// The program-wide far distance the fog set-up writes and cameras read;
// 10000 until the first fog set-up.
float GetSceneViewDistance();
void SetSceneViewDistance(float distance);

// The function the gob passes call before each gob: the program's message
// pump once the entry has installed it, nothing before.
void CallSceneIdleHook();

// Program-wide display settings of the render, both off by default: the
// trigger volumes, and the debug circles of every gob.
void SetTriggerVolumeDisplay(bool on);
void SetDebugCirclesOfAllGobs(bool on);

// The time step of the current client frame in seconds (0.1 before the
// first frame): the client stores it, lights, passes and effects read it.
float GetFrameTimeStep();
void SetFrameTimeStep(float seconds);
// The last client frame's duration in seconds (0.1 before the first frame):
// the client stores it, the grass sway and the skinned streak pass read it.
float GetLastFrameSeconds();
void SetLastFrameSeconds(float seconds);

// The area flag of the update-gobs-while-drawing mode.
void EnableGobUpdateWhileDrawing();
void DisableGobUpdateWhileDrawing();

// The object of the client's active vision effect (Scene::SetVisionEffect),
// or null.
Gob* GetVisionEffect();
