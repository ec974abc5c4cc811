/*
 * Builds the client's copy of an area from the server's description and keeps it running: scene,
 * rooms, light, grass, sounds, placeables, map pins and an optional mini-game. Loading first
 * empties the area, then stores the description and properties, which the later steps read back
 * instead of taking them as arguments. Objects go through AdoptObject into the shared object
 * table, while m_objectIds lists those to destroy on unloading; light gobs and pins belong to the
 * area directly. Day or night picks one of two light sets, and ApplyLighting pushes it into the
 * scene. Corpses wait in a short queue, and UpdatePresences deletes objects whose presence timer
 * has run out.
 */
#include "client/CQVCArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CQVCObject.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCSoundObject.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "minigames/CQVMiniGame.h"
#include "net/CQVMessage.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Gob.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"
#include "resources/C2DA.h"
#include "resources/CLYT.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSArea.h"

namespace {

// A withdrawn corpse fades a second after the fifth arrives and stays
// withdrawn this long before it goes.
constexpr std::uint32_t kCorpseKeepMs = 45000;
constexpr std::uint32_t kCorpseFadeDelayMs = 1000;

// The scene's wind for each wind power: one direction across the ground,
// stronger with each step, so that grass and particles lean the same way in
// every area.
constexpr Vector kSceneWindByPower[CQVCArea::kMaxWindPower + 1] = {
    {0.0f, 0.0f, 0.0f},
    {0.4f, 0.3f, 0.0f},
    {1.2f, 0.9f, 0.0f},
};

// The day phases whose light is the moon's.
constexpr std::uint8_t kPhaseNight = 2;
constexpr std::uint8_t kPhaseDusk = 4;

// The surface materials that may grow grass: the first rows of the rules'
// surface table.
constexpr int kGrassSurfaceRows = 32;

// An area file's colour, red in its low byte, as 0 to 1.
Vector UnpackColor(std::uint32_t packed)
{
    // For example 0xFF8000 unpacks to red 0x00 = 0, green 0x80 = 128 / 255, about 0.5, and blue
    // 0xFF = 1. The top byte is ignored.
    return {static_cast<float>(packed & 0xFF) / 255.0f, static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
            static_cast<float>((packed >> 16) & 0xFF) / 255.0f};
}

// A value from the message that is not a number, or is endless, grows and
// places nothing.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

CQVCArea::CQVCArea() : CGameObject(kObjectTypeArea, kInvalidObjectId) {}

CQVCArea::~CQVCArea()
{
    // The contents go while the area is still whole; the server's area then drops its link to this
    // one.
    UnloadContents();
    if (CQVSArea* const server = m_serverArea != nullptr ? m_serverArea->AsServerArea() : nullptr) {
        server->ClearClientArea();
    }
}

namespace {

// One factory serves all areas and outlives them. While it is null, an area with a mini-game fails
// to load and RestartMiniGame returns null.
CQVCArea::MiniGameFactory g_miniGameFactory = nullptr;

} // namespace

void CQVCArea::SetMiniGame(std::unique_ptr<CQVMiniGame> miniGame)
{
    m_miniGame = std::move(miniGame);
}

void CQVCArea::SetMiniGameFactory(MiniGameFactory factory)
{
    g_miniGameFactory = factory;
}

CQVCArea::MiniGameFactory CQVCArea::GetMiniGameFactory()
{
    return g_miniGameFactory;
}

// The new game is built and loaded beside the old one, which is replaced only when that succeeds.
// A null result therefore leaves the old game in place.
CQVMiniGame* CQVCArea::RestartMiniGame()
{
    if (m_miniGame == nullptr || g_miniGameFactory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CQVMiniGame> restarted = g_miniGameFactory(*this);
    // The layout's tracks and obstacles were handed over while the area loaded, so they come from
    // the old game, and before Load as in LoadFromDescription.
    m_miniGame->CopyLayoutTo(*restarted);
    if (!restarted->Load()) {
        return nullptr;
    }
    // The camera has to be passed on before the assignment below destroys the old game.
    restarted->SetCamera(m_miniGame->GetCamera());
    m_miniGame = std::move(restarted);
    m_miniGame->Start();
    return m_miniGame.get();
}

void CQVCArea::AssignId(ObjectId id)
{
    SetId(id);
}

bool CQVCArea::LoadFromMessage(CQVMessage& message)
{
    // The old contents go before the message is read, so a message cut short leaves the area empty
    // rather than showing the previous one.
    UnloadContents();
    CQVCAreaDescription description;
    if (!description.Read(message)) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "The area message's description of the area is cut short");
        return false;
    }
    return LoadFromDescription(description);
}

// The order matters: properties before grass and light sets, the scene before rooms, tracks and
// obstacles before the mini-game's Load, rooms before their values and sounds. On false, whatever
// was built so far stays until the next UnloadContents.
bool CQVCArea::LoadFromDescription(const CQVCAreaDescription& description)
{
    // Repeated here because this method can also be called without LoadFromMessage; on an empty
    // area it finds little to do.
    UnloadContents();
    m_description = description;
    SetId(description.area);
    // SetUpGrass and ReadLightSets read these properties, so they must be stored before either
    // runs.
    GetProperties() = description.properties;
    SetUpGrass();
    m_weather = description.weather;
    m_weatherOn = description.weather != kNoWeather && description.weatherStarted;
    m_scene.reset(Scene::New(kSceneName));
    ReadLightSets();
    // Night here means moonlight, so phases 2 and 4 both count; any other phase uses the sun's
    // light set.
    m_night = description.dayPhase == kPhaseNight || description.dayPhase == kPhaseDusk;
    m_ambientSound.CopySettings(description.sound);
    // Only the sound is told here, not the area's own SetNight: the lighting is applied once,
    // further down, when the rooms stand.
    m_ambientSound.SetNight(m_night);
    SetWindPower(description.properties.windPower);

    if (description.miniGame != 0) {
        if (g_miniGameFactory == nullptr) {
            ReportExoWarning(__LINE__, __FILE_NAME__, "The area holds a mini-game that nothing here can run");
            return false;
        }
        // The factory only creates the game. It is loaded after the layout has given it its tracks
        // and obstacles.
        m_miniGame = g_miniGameFactory(*this);
    }

    CLYT layout;
    if (layout.Load(description.resourceName)) {
        // A room model that cannot be loaded is skipped with a warning; the area fails only when
        // not a single room is left.
        for (int i = 0; i < layout.GetRoomCount(); ++i) {
            BuildRoom(layout.GetRoomName(i), layout.GetRoomPosition(i));
        }
        // The layout's third list holds the mini-game's obstacles.
        for (int i = 0; m_miniGame != nullptr && i < layout.GetTrackCount(); ++i) {
            m_miniGame->AddTrack(layout.GetTrackName(i), layout.GetTrackPosition(i));
        }
        for (int i = 0; m_miniGame != nullptr && i < layout.GetThirdCount(); ++i) {
            m_miniGame->AddObstacle(layout.GetThirdName(i), layout.GetThirdPosition(i));
        }
    }
    // This also catches a layout that could not be read, since then no room was built.
    if (m_rooms.empty()) {
        const std::string warning =
            std::string("The area ") + description.resourceName.GetCString() + " has no room to show";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        m_miniGame.reset();
        return false;
    }
    if (m_miniGame != nullptr && !m_miniGame->Load()) {
        const std::string warning =
            std::string("The mini-game of the area ") + description.resourceName.GetCString() + " cannot be loaded";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        m_miniGame.reset();
        return false;
    }
    // Three parallel arrays: entry i of each comes from the same room record, so all three must
    // grow together.
    std::vector<CExoText> names;
    std::vector<std::int32_t> envAudio;
    std::vector<float> scales;
    for (const CQVCAreaDescription::Room& room : description.rooms) {
        names.push_back(room.name);
        envAudio.push_back(room.envAudio);
        scales.push_back(room.ambientScale);
    }
    for (const std::unique_ptr<CQVCRoom>& room : m_rooms) {
        room->ApplyRoomTableValues(static_cast<std::int32_t>(names.size()), names.data(), envAudio.data(),
                                   scales.data());
    }
    AddPartSounds();
    // Without a visibility file every room is drawn.
    if (m_scene->ReadVisibility(description.resourceName.GetCString()) == 0) {
        m_scene->DrawAllRooms();
    }
    // Must follow the creation of the scene, because ApplyLighting does nothing without one.
    ApplyLighting();
    AddSoundObjects();
    AddStaticPlaceables();
    AddPlaceableLights();
    AddMapPins();
    return true;
}

// One grass description, made from the area's properties, is given to each surface row whose
// "Grass" value is not 0. The renderer keeps these outside the area, which is why UnloadContents
// clears them.
void CQVCArea::SetUpGrass() const
{
    const CQVAreaProperties& p = GetProperties();
    GrassAreaType grass;
    grass.textureName = p.grassTexName.GetCString();
    // Negative values become 0 as well: a density of -3 passes FiniteOrZero and is then raised to
    // 0.
    grass.density = std::max(FiniteOrZero(p.grassDensity), 0.0f);
    grass.quadSize = std::max(FiniteOrZero(p.grassQuadSize), 0.0f);
    grass.diffuse = UnpackColor(p.grassDiffuse);
    grass.ambient = UnpackColor(p.grassAmbient);
    grass.quadrantProbabilities = {FiniteOrZero(p.grassProbLL), FiniteOrZero(p.grassProbLR),
                                   FiniteOrZero(p.grassProbUL), FiniteOrZero(p.grassProbUR)};
    const C2DA* const surfaces = GetRulesTable(CQVRulesTableSet::SURFACEMAT);
    for (int row = 0; surfaces != nullptr && row < kGrassSurfaceRows; ++row) {
        std::int32_t grassy = 0;
        // A row without a readable value grows no grass.
        if (surfaces->GetInt(row, CExoText("Grass"), grassy) && grassy != 0) {
            GLRender::SetGrassAreaType(row, grass);
        }
    }
}

// Rooms are matched by model name without regard to case. There is no stop at the first match, so
// two rooms with the same model both get the sound; a name that matches no room is passed over.
void CQVCArea::AddPartSounds()
{
    for (const CQVCAreaDescription::PartSound& sound : m_description.partSounds) {
        for (const std::unique_ptr<CQVCRoom>& room : m_rooms) {
            if (sound.roomName.EqualsNoCaseAscii(room->GetModel().GetText())) {
                room->AddPartSound(sound);
            }
        }
    }
}

// On success the object table holds the object and UnloadContents later takes it back and deletes
// it. On failure the unique pointer still owns the object and destroys it on return, so the caller
// must not touch it after a false.
bool CQVCArea::AdoptObject(std::unique_ptr<CQVCObject> object)
{
    if (m_table == nullptr || !object->AddToObjectTable(*m_table)) {
        const std::string warning = "The area's object " + object->GetWarningName() + " is already known";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return false;
    }
    // Released only after the table has accepted the object, so there is exactly one owner at each
    // moment.
    CQVCObject& adopted = *object.release();
    adopted.SetArea(this);
    return true;
}

// Each sound object is fully set up before it is adopted. One whose id is already known is dropped
// with a warning and the rest still load.
void CQVCArea::AddSoundObjects()
{
    for (const CQVCAreaDescription::SoundObject& record : m_description.soundObjects) {
        auto sound = std::make_unique<CQVCSoundObject>();
        sound->SetObjectId(record.id);
        sound->SetPosition(record.position);
        sound->SetPlaying(record.active);
        sound->SetVolume(record.volume);
        sound->SetPitchVariation(FiniteOrZero(record.pitchVariation));
        sound->SetFixedVariance(FiniteOrZero(record.fixedVariance));
        sound->SetLooping(record.looping);
        sound->SetSounds(record.sounds);
        AdoptObject(std::move(sound));
    }
}

void CQVCArea::AddStaticPlaceables()
{
    for (const CQVCAreaDescription::StaticPlaceable& record : m_description.staticPlaceables) {
        // A placeable at a position that is not finite cannot be placed, so it is skipped before
        // an id is taken for it.
        if (!record.position.IsFinite()) {
            continue;
        }
        auto placeable = std::make_unique<CQVCPlaceable>();
        placeable->SetObjectId(record.id);
        placeable->SetAppearance(record.appearance);
        // The reference is taken before the pointer is moved away, and it may be used only when
        // AdoptObject returned true.
        CQVCPlaceable& shown = *placeable;
        if (!AdoptObject(std::move(placeable))) {
            continue;
        }
        shown.SetPosition(record.position);
        shown.SetOrientation(record.orientation);
        shown.AttachToScene(m_scene.get());
    }
}

// These gobs are not in the object table; m_placeableLights is their only record, and
// UnloadContents frees them from it. The first light for an id wins, and later records with the
// same id are skipped.
void CQVCArea::AddPlaceableLights()
{
    for (const CQVCAreaDescription::LitPlaceable& record : m_description.litPlaceables) {
        if (!record.position.IsFinite() || GetPlaceableLight(record.id) != nullptr) {
            continue;
        }
        Vector color;
        Gob* const light = CQVCPlaceable::CreateLight(record.appearance, color);
        if (light == nullptr) {
            continue;
        }
        light->SetPosition(record.position);
        light->SetScene(m_scene.get());
        m_placeableLights.push_back({record.id, light});
    }
}

void CQVCArea::AddMapPins()
{
    for (const CQVCAreaDescription::WaypointPin& record : m_description.waypointPins) {
        // A waypoint's pin is keyed by its object id, a player's pin below by its index, so the
        // two kinds draw on separate sets of numbers.
        auto pin = std::make_unique<CQVCMapPin>(record.id, record.note, record.enabled, false);
        pin->SetPosition(record.position);
        AddMapPin(std::move(pin));
    }
    for (const CQVCAreaDescription::PlayerPin& record : m_description.playerPins) {
        auto pin = std::make_unique<CQVCMapPin>(static_cast<std::uint32_t>(record.index), record.note, true, true);
        pin->SetPosition(record.position);
        AddMapPin(std::move(pin));
    }
}

void CQVCArea::AddMapPin(std::unique_ptr<CQVCMapPin> pin)
{
    if (pin != nullptr) {
        m_mapPins.push_back(std::move(pin));
    }
}

// Both key and kind must match: a waypoint with id 3 and a player's pin with index 3 can exist
// side by side.
CQVCMapPin* CQVCArea::FindMapPin(std::uint32_t key, bool playerMade) const
{
    for (const std::unique_ptr<CQVCMapPin>& pin : m_mapPins) {
        if (pin->GetKey() == key && pin->IsPlayerMade() == playerMade) {
            return pin.get();
        }
    }
    return nullptr;
}

CQVCMapPin* CQVCArea::GetMapPin(std::int32_t index) const
{
    return index >= 0 && index < GetMapPinCount() ? m_mapPins[static_cast<std::size_t>(index)].get() : nullptr;
}

// The kind for no weather can never be on, whatever the caller passes; loading an area keeps the
// same rule.
void CQVCArea::SetWeather(std::uint8_t kind, bool on)
{
    m_weather = kind;
    m_weatherOn = on && kind != kNoWeather;
}

void CQVCArea::AddLocationEffect(std::uint16_t effect, const Vector& position)
{
    m_locationEffects.push_back({effect, position});
}

Gob* CQVCArea::GetPlaceableLight(ObjectId id) const
{
    for (const PlaceableLight& light : m_placeableLights) {
        if (light.id == id) {
            return light.gob;
        }
    }
    return nullptr;
}

// Returns the index in m_rooms, which is not always the scene's room index; the room keeps the
// latter itself. Without a scene, or when the model adds no room, the result is -1.
std::int32_t CQVCArea::BuildRoom(const CResName& model, const Vector& position)
{
    if (m_scene == nullptr) {
        return -1;
    }
    // The count before building serves twice: an unchanged count shows that the model failed, and
    // it is the scene index of the first room added. With 3 rooms present, the new one has index
    // 3.
    const int before = m_scene->GetRoomCount();
    m_scene->BuildRooms(model.GetCString(), position, Quaternion{});
    if (m_scene->GetRoomCount() == before) {
        const std::string warning = std::string("The room model ") + model.GetCString() + " cannot be loaded";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return -1;
    }
    auto room = std::make_unique<CQVCRoom>(before);
    room->BindLayoutRoom(model, position);
    m_rooms.push_back(std::move(room));
    return static_cast<std::int32_t>(m_rooms.size()) - 1;
}

CQVCRoom* CQVCArea::GetRoom(std::int32_t index) const
{
    return index >= 0 && index < GetRoomCount() ? m_rooms[static_cast<std::size_t>(index)].get() : nullptr;
}

// The first room in layout order whose rectangle holds the point wins where rooms overlap. The
// scene is used without a check because rooms are built only with a scene and are cleared before
// it.
CQVCRoom* CQVCArea::GetRoomAt(const Vector& position) const
{
    for (const std::unique_ptr<CQVCRoom>& room : m_rooms) {
        const RoomNode* const node = m_scene->GetRoom(room->GetSceneRoomIndex());
        if (node != nullptr && !node->HasEmptyBox() && node->RectangleContains(position)) {
            return room.get();
        }
    }
    return nullptr;
}

// The sets are copies, so properties changed later reach the light only when this runs again. The
// values are filled by position: ambient, diffuse, fog switch, fog colour, near, far.
void CQVCArea::ReadLightSets()
{
    const CQVAreaProperties& properties = GetProperties();
    m_dayLight = {UnpackColor(properties.sunAmbientColor), UnpackColor(properties.sunDiffuseColor),
                  properties.sunFogOn != 0, UnpackColor(properties.sunFogColor), properties.sunFogNear,
                  properties.sunFogFar};
    m_nightLight = {UnpackColor(properties.moonAmbientColor), UnpackColor(properties.moonDiffuseColor),
                    properties.moonFogOn != 0, UnpackColor(properties.moonFogColor), properties.moonFogNear,
                    properties.moonFogFar};
}

// Sound and light switch together here, so that neither keeps the other time of day.
void CQVCArea::SetNight(bool night)
{
    m_night = night;
    m_ambientSound.SetNight(night);
    ApplyLighting();
}

void CQVCArea::ApplyLighting()
{
    if (m_scene == nullptr) {
        return;
    }
    const LightSet& light = m_night ? m_nightLight : m_dayLight;
    m_scene->SetAmbientColor(light.ambient.x, light.ambient.y, light.ambient.z);
    m_scene->SetFogEnabled(light.fogOn ? 1 : 0);
    // A far distance at or below the near one would fog everything at once.
    if (light.fogOn && light.fogFar > light.fogNear) {
        m_scene->SetFogRange(light.fogNear, light.fogFar);
    }
    // Set even with the fog off, because the same colour also clears the background.
    SetFogColor(light.fogColor);
}

void CQVCArea::ResetLighting()
{
    SetNight(false);
    ApplyLighting();
}

// The clear colour follows the fog colour so that the background behind the rooms matches what
// fades into the fog. It is GL state rather than the scene's, so it is set without a scene too.
void CQVCArea::SetFogColor(const Vector& color)
{
    if (m_scene != nullptr) {
        m_scene->SetFogColor(color);
    }
    glClearColor(color.x, color.y, color.z, 1.0f);
}

void CQVCArea::SetFocusPoint(const Vector& point)
{
    if (m_scene == nullptr) {
        return;
    }
    m_scene->SetFocusPosition(point.x, point.y, point.z);
    // A point outside all rooms, such as in a gap between two rectangles, leaves the scene's
    // current room as it was.
    if (const CQVCRoom* const room = GetRoomAt(point)) {
        m_scene->SetCurrentRoomByIndex(room->GetSceneRoomIndex());
    }
}

void CQVCArea::Update(float seconds)
{
    if (m_scene != nullptr) {
        m_scene->Update(seconds);
    }
    if (m_miniGame != nullptr) {
        m_miniGame->Update(seconds);
    }
}

// Each id is listed once, which RemoveObjectId counts on: it erases only the first match.
void CQVCArea::AddObjectId(ObjectId id)
{
    if (std::find(m_objectIds.begin(), m_objectIds.end(), id) == m_objectIds.end()) {
        m_objectIds.push_back(id);
    }
}

void CQVCArea::RemoveObjectId(ObjectId id)
{
    const auto found = std::find(m_objectIds.begin(), m_objectIds.end(), id);
    if (found != m_objectIds.end()) {
        m_objectIds.erase(found);
    }
}

void CQVCArea::AddTrap(ObjectId id)
{
    if (std::find(m_traps.begin(), m_traps.end(), id) == m_traps.end()) {
        m_traps.push_back(id);
    }
}

void CQVCArea::RemoveTrap(ObjectId id)
{
    m_traps.erase(std::remove(m_traps.begin(), m_traps.end(), id), m_traps.end());
}

// Keeps the most recent bodies in order of arrival, at most kCorpsePlaces of them. One more pushes
// out the oldest, whose timed fade starts here; the object itself stays until UpdatePresences
// deletes it. Adding a body already listed changes nothing, not even its place in the queue.
void CQVCArea::AddCorpse(ObjectId id)
{
    if (std::find(m_corpses.begin(), m_corpses.end(), id) != m_corpses.end()) {
        return;
    }
    m_corpses.push_back(id);
    if (m_corpses.size() <= kCorpsePlaces) {
        return;
    }
    const ObjectId oldest = m_corpses.front();
    // From here on IsRecentBody is false for this body, although it is still in view.
    m_corpses.erase(m_corpses.begin());
    CGameObject* object = nullptr;
    if (m_table != nullptr) {
        m_table->GetObject(oldest, object);
    }
    if (CQVCObject* const corpse = object != nullptr ? object->AsClientObject() : nullptr) {
        corpse->SetLeaving(false);
        corpse->SetPresence(1);
        corpse->SetPresenceTimed(0, 1, kCorpseKeepMs, kCorpseFadeDelayMs);
        corpse->SetLeaving(true);
    }
    // The bag comes into view as the body fades.
    const ObjectId bag = GetCorpseBag(oldest);
    HoldCorpseBag(oldest, kInvalidObjectId);
    // Cleared because the lookup below may be skipped; otherwise the corpse would be taken for its
    // own bag.
    object = nullptr;
    if (bag != kInvalidObjectId && m_table != nullptr) {
        m_table->GetObject(bag, object);
    }
    if (CQVCObject* const shown = object != nullptr ? object->AsClientObject() : nullptr) {
        shown->SetPresenceTimed(1, 1, 0, kCorpseFadeDelayMs);
    }
}

bool CQVCArea::IsRecentBody(ObjectId id) const
{
    return std::find(m_corpses.begin(), m_corpses.end(), id) != m_corpses.end();
}

// A corpse has at most one bag: the old pairing is erased first, so a new bag replaces it and the
// invalid id just removes it.
void CQVCArea::HoldCorpseBag(ObjectId corpse, ObjectId bag)
{
    std::erase_if(m_corpseBags, [corpse](const auto& held) { return held.first == corpse; });
    if (bag != kInvalidObjectId) {
        m_corpseBags.emplace_back(corpse, bag);
    }
}

ObjectId CQVCArea::GetCorpseBag(ObjectId corpse) const
{
    for (const auto& [body, bag] : m_corpseBags) {
        if (body == corpse) {
            return bag;
        }
    }
    return kInvalidObjectId;
}

// Advances the running presence timers and deletes the objects whose timer ended. The ids are
// gathered first and deleted in a second pass, because destroying an object can change
// m_objectIds, which the first loop is walking.
void CQVCArea::UpdatePresences(float seconds)
{
    std::vector<ObjectId> ended;
    for (const ObjectId id : m_objectIds) {
        CGameObject* object = nullptr;
        if (m_table != nullptr) {
            m_table->GetObject(id, object);
        }
        CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr;
        if (copy != nullptr && copy->IsPresenceTimerRunning() && copy->AdvancePresence(seconds)) {
            ended.push_back(id);
        }
    }
    for (const ObjectId id : ended) {
        // The queue and the bag pairing are cleared before the object goes, so no id of a deleted
        // body stays in them.
        m_corpses.erase(std::remove(m_corpses.begin(), m_corpses.end(), id), m_corpses.end());
        HoldCorpseBag(id, kInvalidObjectId);
        CGameObject* object = nullptr;
        // The table needs no check here: an id gets into the ended list only when the table found
        // its object.
        m_table->GetObject(id, object);
        delete object;
    }
}

// Empties the area for a new load or for destruction, and may be called on an area that is already
// empty. The id, the properties and the description stay until the next load overwrites them.
void CQVCArea::UnloadContents()
{
    m_corpses.clear();
    m_corpseBags.clear();
    // Each pass must shorten the list or the loop would not end. Deleting a client object is
    // relied on to take its id off the list; an id without such an object is removed by hand.
    while (!m_objectIds.empty()) {
        const ObjectId id = m_objectIds.back();
        CGameObject* object = nullptr;
        if (m_table != nullptr) {
            m_table->TakeObject(id, object);
        }
        CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr;
        if (copy != nullptr) {
            delete copy;
        } else {
            RemoveObjectId(id);
        }
    }
    m_mapPins.clear();
    // The lights leave the scene while it still exists, as it is destroyed further down.
    for (const PlaceableLight& light : m_placeableLights) {
        light.gob->SetScene(nullptr);
        DeleteGobWhenSafe(light.gob);
    }
    m_placeableLights.clear();
    m_locationEffects.clear();
    GLRender::ClearGrassAreaTypes();
    // The mini-game's gobs stand in the scene: they go first.
    m_miniGame.reset();
    // Rooms refer to the scene by index and GetRoomAt expects a scene whenever there are rooms, so
    // they go first.
    m_rooms.clear();
    m_soundRoomIndex = -1;
    m_scene.reset();
    // Only a partial stop, which keeps the playing state, so a later Restart can bring the loop
    // back.
    m_ambientSound.Stop(false);
}

// A power above the maximum returns 0 and changes nothing; the check also keeps the table index in
// range.
std::int32_t CQVCArea::SetWindPower(std::uint8_t windPower)
{
    if (windPower > kMaxWindPower) {
        return 0;
    }
    // Power 1 gives (0.4, 0.3), a wind of length 0.5; power 2 gives (1.2, 0.9), the same direction
    // at length 1.5.
    m_sceneWind = kSceneWindByPower[windPower];
    return CQVArea::SetWindPower(windPower);
}

// The sound mode is set back before the ambient loop restarts. Without a sound system that step is
// skipped, and after a full stop the restart does nothing.
void CQVCArea::ResumeSounds()
{
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(0);
    }
    m_ambientSound.Restart();
}
