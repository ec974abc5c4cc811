// The client's copy of the area the player is in, built from the area
// message's description block: its scene "mainscene" with the rooms of the
// area's layout and their part sounds, the day and night light sets and fog
// the area file gives, its grass, the ids of the client objects in it (its
// sound objects and static placeables among them), the lights of its lit
// placeables, its map pins, the wind that the area's wind power gives its
// scene, and its ambient sound.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/CQVCAmbientSound.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCMapPin.h"
#include "client/CQVCRoom.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"

class CGameObjectTable;
class CQVMessage;
class CQVMiniGame;
class Gob;
class Scene;

class CQVCArea : public CQVArea, public CGameObject {
public:
    // Wind powers 0 (calm), 1 and 2 (strongest).
    static constexpr std::uint8_t kMaxWindPower = 2;
    static constexpr const char* kSceneName = "mainscene";

    // One light set: the ambient and diffuse colours (0 to 1) and the fog.
    struct LightSet {
        Vector ambient;
        Vector diffuse;
        bool fogOn = false;
        Vector fogColor;
        float fogNear = 0.0f;
        float fogFar = 0.0f;
    };

    // Client areas are given their id when the area message arrives.
    CQVCArea();
    ~CQVCArea() override;

    // Reads the description block at the message's read position and
    // builds the area from it. False when the block is cut short or the
    // area cannot be built; what the area held before is gone either way.
    bool LoadFromMessage(CQVMessage& message);
    // Builds the area from its description: the id, the area file's values,
    // the grass of the rules' grassy surfaces, the scene with the rooms of
    // the layout named after the area with their room-table values and part
    // sounds, the visibility, the light of the day phase, the sound objects,
    // the static placeables, the placeable lights and the map pins. False
    // when the layout places no room; the area is then empty.
    bool LoadFromDescription(const CQVCAreaDescription& description);
    const CQVCAreaDescription& GetDescription() const { return m_description; }
    // The facing the camera takes at the module's entry before the player's
    // creature stands in the area.
    void SetEntryFacing(const Vector& facing) { m_description.entryFacing = facing; }
    // The area runs a mini-game: its file holds one, which loaded.
    bool HasMiniGame() const { return m_miniGame != nullptr; }
    // The mini-game controller the area runs; null for other areas.
    CQVMiniGame* GetMiniGame() const { return m_miniGame.get(); }
    void SetMiniGame(std::unique_ptr<CQVMiniGame> miniGame);
    // How a mini-game area makes its controller. The mini-game library lies
    // above the client's, so the program's start-up installs its maker;
    // without one a mini-game area cannot load.
    using MiniGameFactory = std::unique_ptr<CQVMiniGame> (*)(CQVCArea& area);
    static void SetMiniGameFactory(MiniGameFactory factory);
    static MiniGameFactory GetMiniGameFactory();
    // A new controller of the old one's tracks and obstacles (where they
    // stand now), loaded, given the old camera and started in its place;
    // null, with the old one kept, when it cannot load.
    CQVMiniGame* RestartMiniGame();

    // The area's map pins, in the order added; the area owns them.
    void AddMapPin(std::unique_ptr<CQVCMapPin> pin);
    // The first pin of the key and kind; null when none.
    CQVCMapPin* FindMapPin(std::uint32_t key, bool playerMade) const;
    std::int32_t GetMapPinCount() const { return static_cast<std::int32_t>(m_mapPins.size()); }
    CQVCMapPin* GetMapPin(std::int32_t index) const;

    // The weather of the kind starts (on) or stops; the description's
    // weather is the area's first. 255 is no weather.
    static constexpr std::uint8_t kNoWeather = 255;
    void SetWeather(std::uint8_t kind, bool on);
    std::uint8_t GetWeather() const { return m_weather; }
    bool IsWeatherOn() const { return m_weatherOn; }

    // A visual effect the server plays at a place of the area: its row of
    // the effects table and the place, kept in the order they came.
    struct LocationEffect {
        std::uint16_t effect = 0;
        Vector position;
    };
    void AddLocationEffect(std::uint16_t effect, const Vector& position);
    const std::vector<LocationEffect>& GetLocationEffects() const { return m_locationEffects; }

    // The light the area shows for a lit placeable of the description, by
    // the placeable's client id; null when the area lights no such one.
    Gob* GetPlaceableLight(ObjectId id) const;

    // The scene the area's rooms and objects stand in; null before a load.
    Scene* GetScene() const { return m_scene.get(); }
    // Places a room of the model at the position in the scene; the room's
    // index among the area's rooms, or -1 when the model cannot be read.
    std::int32_t BuildRoom(const CResName& model, const Vector& position);
    std::int32_t GetRoomCount() const { return static_cast<std::int32_t>(m_rooms.size()); }
    CQVCRoom* GetRoom(std::int32_t index) const;
    // The room whose rectangle holds the point (edges count as inside),
    // the first of them where rooms meet; null outside every room.
    CQVCRoom* GetRoomAt(const Vector& position) const;
    // The room the sound environment is that of: the one the listener's
    // point was last found in (-1 for none yet); the scene's current room
    // follows the focus point, which may stand elsewhere.
    std::int32_t GetSoundRoomIndex() const { return m_soundRoomIndex; }
    void SetSoundRoomIndex(std::int32_t index) { m_soundRoomIndex = index; }

    // The light sets: the sun's by day and dawn, the moon's by night and
    // dusk. Applying gives the scene its ambient colour and fog, and the
    // renderer the fog colour as its clear colour.
    const LightSet& GetDayLight() const { return m_dayLight; }
    const LightSet& GetNightLight() const { return m_nightLight; }
    void SetNight(bool night);
    bool IsNight() const { return m_night; }
    void ApplyLighting();
    // The console's "bright": the area shows its day light again.
    void ResetLighting();
    // The fog colour goes to the scene and becomes the clear colour.
    void SetFogColor(const Vector& color);

    // The point the player's view centres on: the scene's focus, and the
    // room holding it becomes the scene's current room, whose visible rooms
    // are drawn. A point outside every room keeps the current room.
    void SetFocusPoint(const Vector& point);

    // The scene's per-frame update.
    void Update(float seconds);

    // The client objects of the area, by client id; the objects keep the
    // list through CQVCObject::SetArea.
    void AddObjectId(ObjectId id);
    void RemoveObjectId(ObjectId id);
    const std::vector<ObjectId>& GetObjectIds() const { return m_objectIds; }
    // The area's triggers that show a marker mesh (transitions and traps).
    void AddTrap(ObjectId id);
    void RemoveTrap(ObjectId id);
    const std::vector<ObjectId>& GetTraps() const { return m_traps; }
    // The bodies left lying: at most kCorpsePlaces. A fifth withdraws the
    // oldest, which fades out after a second and leaves, and lets its body
    // bag be seen in its place.
    static constexpr std::size_t kCorpsePlaces = 4;
    void AddCorpse(ObjectId id);
    const std::vector<ObjectId>& GetCorpses() const { return m_corpses; }
    // One of the (at most four) most recent bodies the area keeps lying.
    bool IsRecentBody(ObjectId id) const;
    // A lying body's bag is kept withdrawn while the body shows.
    void HoldCorpseBag(ObjectId corpse, ObjectId bag);
    ObjectId GetCorpseBag(ObjectId corpse) const;
    // Runs the timed presences of the area's objects on by the step; a
    // leaving object whose time is up is taken out of the table and
    // destroyed.
    void UpdatePresences(float seconds);
    // The client's object table, which holds the area's objects.
    void SetObjectTable(CGameObjectTable* table) { m_table = table; }
    // Removes what the area holds before another is loaded: its objects
    // (taken out of the table and destroyed), its map pins, its placeable
    // lights, its grass, its rooms and its scene, and the ambient sound is
    // stopped. The area's destructor runs it.
    void UnloadContents();

    // For powers 0 to kMaxWindPower sets the scene's wind for that power,
    // stores the power and returns 1; any other power returns 0 and changes
    // nothing.
    std::int32_t SetWindPower(std::uint8_t windPower) override;

    // The scene's wind: its direction, with the strength as its length.
    const Vector& GetSceneWind() const { return m_sceneWind; }

    // The id the area message brings; the base leaves the id alone.
    void AssignId(ObjectId id) override;

    CQVCArea* AsClientArea() override { return this; }

    // The server area of the same id in the same process; null when none
    // has linked itself. The server area's destructor clears it.
    CGameObject* GetServerArea() const { return m_serverArea; }
    void SetServerArea(CGameObject* area) { m_serverArea = area; }
    void ClearServerArea() { m_serverArea = nullptr; }

    // The area's background sound and music.
    CQVCAmbientSound& GetAmbientSound() { return m_ambientSound; }
    // After a save or a load screen: the sound mode pushed for it is popped
    // and the area's background sound starts again.
    void ResumeSounds();

private:
    struct PlaceableLight {
        ObjectId id = kInvalidObjectId;
        Gob* gob = nullptr;
    };

    void ReadLightSets();
    void SetUpGrass() const;
    void AddPartSounds();
    void AddSoundObjects();
    void AddStaticPlaceables();
    void AddPlaceableLights();
    void AddMapPins();
    // Files a copy the area made in the client's table and the area.
    bool AdoptObject(std::unique_ptr<CQVCObject> object);

    CQVCAreaDescription m_description;
    std::unique_ptr<Scene> m_scene;
    std::vector<std::unique_ptr<CQVCRoom>> m_rooms;
    std::int32_t m_soundRoomIndex = -1;
    std::vector<ObjectId> m_objectIds;
    std::vector<ObjectId> m_traps;
    std::vector<ObjectId> m_corpses;
    // The bags of the lying bodies: body, bag.
    std::vector<std::pair<ObjectId, ObjectId>> m_corpseBags;
    std::vector<std::unique_ptr<CQVCMapPin>> m_mapPins;
    std::unique_ptr<CQVMiniGame> m_miniGame;
    std::vector<PlaceableLight> m_placeableLights;
    std::vector<LocationEffect> m_locationEffects;
    std::uint8_t m_weather = kNoWeather;
    bool m_weatherOn = false;
    LightSet m_dayLight;
    LightSet m_nightLight;
    bool m_night = false;
    CGameObject* m_serverArea = nullptr;
    CGameObjectTable* m_table = nullptr;
    CQVCAmbientSound m_ambientSound;
    Vector m_sceneWind;
};
