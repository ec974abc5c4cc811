// Loading an area from its files: the area description ("ARE ") with the
// area's static settings, the room layout with the rooms' walkmeshes, the
// instance file with the objects and the path points ("PTH ") for path
// finding. All four share the area's resource name.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "exobase/CExoSystem.h"
#include "resources/CExoResourceManager.h"
#include "resources/CLYT.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResTGA.h"
#include "resources/CResTPC.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSRoom.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAlphaTest{"AlphaTest"};
constinit const CResGFFLabel kLabelAmbientScale{"AmbientScale"};
constinit const CResGFFLabel kLabelCameraStyle{"CameraStyle"};
constinit const CResGFFLabel kLabelChanceFog{"ChanceFog"};
constinit const CResGFFLabel kLabelChanceLightning{"ChanceLightning"};
constinit const CResGFFLabel kLabelChanceRain{"ChanceRain"};
constinit const CResGFFLabel kLabelChanceSnow{"ChanceSnow"};
constinit const CResGFFLabel kLabelComments{"Comments"};
// The single "n" has to stay: a GFF field is found by its label, so this must be spelled as the
// files spell it. A corrected spelling would find nothing, and each point's connection count would
// fall back to 0. The same goes for the two other labels written this way.
constinit const CResGFFLabel kLabelConections{"Conections"};
constinit const CResGFFLabel kLabelCreatorID{"Creator_ID"};
constinit const CResGFFLabel kLabelDayNightCycle{"DayNightCycle"};
constinit const CResGFFLabel kLabelDefaultEnvMap{"DefaultEnvMap"};
constinit const CResGFFLabel kLabelDestination{"Destination"};
constinit const CResGFFLabel kLabelDynAmbientColor{"DynAmbientColor"};
constinit const CResGFFLabel kLabelEnvAudio{"EnvAudio"};
constinit const CResGFFLabel kLabelExpansionID{"Expansion_ID"};
constinit const CResGFFLabel kLabelExpansionList{"Expansion_List"};
constinit const CResGFFLabel kLabelExpansionName{"Expansion_Name"};
constinit const CResGFFLabel kLabelFirstConection{"First_Conection"};
constinit const CResGFFLabel kLabelFlags{"Flags"};
constinit const CResGFFLabel kLabelGrassAmbient{"Grass_Ambient"};
constinit const CResGFFLabel kLabelGrassDensity{"Grass_Density"};
constinit const CResGFFLabel kLabelGrassDiffuse{"Grass_Diffuse"};
constinit const CResGFFLabel kLabelGrassProbLL{"Grass_Prob_LL"};
constinit const CResGFFLabel kLabelGrassProbLR{"Grass_Prob_LR"};
constinit const CResGFFLabel kLabelGrassProbUL{"Grass_Prob_UL"};
constinit const CResGFFLabel kLabelGrassProbUR{"Grass_Prob_UR"};
constinit const CResGFFLabel kLabelGrassQuadSize{"Grass_QuadSize"};
constinit const CResGFFLabel kLabelGrassTexName{"Grass_TexName"};
constinit const CResGFFLabel kLabelID{"ID"};
constinit const CResGFFLabel kLabelIsNight{"IsNight"};
constinit const CResGFFLabel kLabelLightingScheme{"LightingScheme"};
constinit const CResGFFLabel kLabelLoadScreenID{"LoadScreenID"};
constinit const CResGFFLabel kLabelLooping{"Looping"};
constinit const CResGFFLabel kLabelMap{"Map"};
// The only one of the four map point labels held as a constant, because LoadMap also asks for this
// field's type. It reads the values of all four points through a table of strings.
constinit const CResGFFLabel kLabelMapPt1X{"MapPt1X"};
constinit const CResGFFLabel kLabelMapResX{"MapResX"};
constinit const CResGFFLabel kLabelMapZoom{"MapZoom"};
constinit const CResGFFLabel kLabelMiniGame{"MiniGame"};
constinit const CResGFFLabel kLabelModListenCheck{"ModListenCheck"};
constinit const CResGFFLabel kLabelModSpotCheck{"ModSpotCheck"};
constinit const CResGFFLabel kLabelModelPart{"ModelPart"};
constinit const CResGFFLabel kLabelMoonAmbientColor{"MoonAmbientColor"};
constinit const CResGFFLabel kLabelMoonDiffuseColor{"MoonDiffuseColor"};
constinit const CResGFFLabel kLabelMoonFogColor{"MoonFogColor"};
constinit const CResGFFLabel kLabelMoonFogFar{"MoonFogFar"};
constinit const CResGFFLabel kLabelMoonFogNear{"MoonFogNear"};
constinit const CResGFFLabel kLabelMoonFogOn{"MoonFogOn"};
constinit const CResGFFLabel kLabelMoonShadows{"MoonShadows"};
constinit const CResGFFLabel kLabelName{"Name"};
constinit const CResGFFLabel kLabelNoRest{"NoRest"};
constinit const CResGFFLabel kLabelNorthAxis{"NorthAxis"};
constinit const CResGFFLabel kLabelOmenEvent{"OmenEvent"};
constinit const CResGFFLabel kLabelOnEnter{"OnEnter"};
constinit const CResGFFLabel kLabelOnExit{"OnExit"};
constinit const CResGFFLabel kLabelOnHeartbeat{"OnHeartbeat"};
constinit const CResGFFLabel kLabelOnUserDefined{"OnUserDefined"};
constinit const CResGFFLabel kLabelPartSounds{"PartSounds"};
constinit const CResGFFLabel kLabelPathConections{"Path_Conections"};
constinit const CResGFFLabel kLabelPathPoints{"Path_Points"};
constinit const CResGFFLabel kLabelRestrictMode{"RestrictMode"};
constinit const CResGFFLabel kLabelRoomName{"RoomName"};
constinit const CResGFFLabel kLabelRooms{"Rooms"};
constinit const CResGFFLabel kLabelShadowOpacity{"ShadowOpacity"};
constinit const CResGFFLabel kLabelSound{"Sound"};
constinit const CResGFFLabel kLabelStealthXPCurrent{"StealthXPCurrent"};
constinit const CResGFFLabel kLabelStealthXPEnabled{"StealthXPEnabled"};
constinit const CResGFFLabel kLabelStealthXPLoss{"StealthXPLoss"};
constinit const CResGFFLabel kLabelStealthXPMax{"StealthXPMax"};
constinit const CResGFFLabel kLabelSunAmbientColor{"SunAmbientColor"};
constinit const CResGFFLabel kLabelSunDiffuseColor{"SunDiffuseColor"};
constinit const CResGFFLabel kLabelSunFogColor{"SunFogColor"};
constinit const CResGFFLabel kLabelSunFogFar{"SunFogFar"};
constinit const CResGFFLabel kLabelSunFogNear{"SunFogNear"};
constinit const CResGFFLabel kLabelSunFogOn{"SunFogOn"};
constinit const CResGFFLabel kLabelSunShadows{"SunShadows"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelTransPendCurrID{"TransPendCurrID"};
constinit const CResGFFLabel kLabelTransPendNextID{"TransPendNextID"};
constinit const CResGFFLabel kLabelTransPending{"TransPending"};
constinit const CResGFFLabel kLabelUnescapable{"Unescapable"};
constinit const CResGFFLabel kLabelVersion{"Version"};
constinit const CResGFFLabel kLabelWindPower{"WindPower"};
constinit const CResGFFLabel kLabelWorldPt1X{"WorldPt1X"};
constinit const CResGFFLabel kLabelWorldPt1Y{"WorldPt1Y"};
constinit const CResGFFLabel kLabelWorldPt2X{"WorldPt2X"};
constinit const CResGFFLabel kLabelWorldPt2Y{"WorldPt2Y"};
constinit const CResGFFLabel kLabelX{"X"};
constinit const CResGFFLabel kLabelY{"Y"};

// Resource type of the path file. LoadPathPoints uses it both to ask whether the file exists and
// to open it, so the two steps always mean the same resource.
constexpr std::uint16_t kPathPointsType = 3003;
// Struct ids expected on the elements of the two path lists. An element with another id is passed
// over, but its slot in the list remains, since points and connections refer to each other by
// index.
constexpr std::uint32_t kPathPointStructId = 2;
constexpr std::uint32_t kPathConnectionStructId = 3;
// Stands in for a missing near or far fog distance, for sun and moon alike. A distance that is
// present but negative becomes 0 instead.
constexpr float kDefaultFogDistance = 10000.0f;
constexpr float kDefaultAlphaTest = 0.2f;
constexpr std::int32_t kLayoutValue = 40;
constexpr const char* kDefaultGrassTexture = "grass";
constexpr const char* kMapImageFormat = "lbl_map%s";

CExoText ResNameText(const CResName& name)
{
    return name.GetText();
}

// Clamps a negative value to 0, so -5 gives 0 and 12.5 stays 12.5. A NaN compares false and comes
// back unchanged.
float NonNegative(float value)
{
    return value < 0.0f ? 0.0f : value;
}

} // namespace

// Returns 0 only when the area description can't be pinned and loaded. After that point the result
// is 1 whatever happens: an unreadable root struct merely skips the settings, and the results of
// the layout, instance and path point loads are not looked at. A caller therefore can't tell from
// the 1 that the area has rooms or path points.
std::int32_t CQVSArea::LoadArea(std::int32_t fromSave)
{
    CResARE* const resource = GetRes();
    // The order of the tests matters: the null test guards the call to Pin, and IsLoaded is asked
    // only after pinning. The pin is held until the whole area is loaded and given back just
    // before the tag is registered.
    if (resource == nullptr || resource->Pin() == nullptr || !resource->IsLoaded()) {
        if (resource != nullptr && resource->GetPinCount() != 0) {
            resource->Unpin();
        }
        return 0;
    }
    CResGFFStruct root;
    // The root struct is read through the pinned resource, so LoadAreaDescription must finish
    // before the Unpin below.
    if (resource->GetRootStruct(root)) {
        LoadAreaDescription(*resource, root);
    }
    LoadLayout();
    LoadInstanceFile(fromSave);
    LoadPathPoints();
    resource->Unpin();
    // Registration waits until here because m_tag is filled by LoadAreaDescription, in lower case.
    // Registering earlier would file the area under the tag it had before the load. Without a
    // server or module the load still succeeds, and the area is simply not listed by tag.
    if (CServerExoApp* const server = GetServerExoApp()) {
        if (CQVSModule* const module = server->GetModule()) {
            module->AddTaggedObject(m_tag, GetId());
        }
    }
    return 1;
}

// Copies the settings field by field into the area and its shared properties. Two kinds of default
// are in use: most fields fall back to a fixed value, while a few pass their current value as the
// default and so keep it when the file lacks the field. Keep that difference when adding fields,
// as it decides whether an old value survives a load.
void CQVSArea::LoadAreaDescription(const CResGFF& file, const CResGFFStruct& root)
{
    // The reads need somewhere to report whether the field was there, but nothing in this method
    // looks at the answer. The default passed to each read settles the missing case.
    bool found = false;
    CQVAreaProperties& base = GetProperties();

    m_identity.id = file.ReadInt32(root, kLabelID, found, 0);
    m_identity.creatorId = file.ReadInt32(root, kLabelCreatorID, found, 0);
    m_identity.version = file.ReadUInt32(root, kLabelVersion, found, 0);
    m_comments = file.ReadText(root, kLabelComments, found, CExoText());

    CResGFFList expansions;
    if (file.ReadList(expansions, root, kLabelExpansionList)) {
        const std::uint32_t count = file.GetListSize(expansions);
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, expansions, index)) {
                continue;
            }
            ExpansionRecord record;
            record.name = file.ReadLocText(element, kLabelExpansionName, found, CExoLocText());
            record.id = file.ReadInt32(element, kLabelExpansionID, found, 0);
            m_expansions.push_back(std::move(record));
        }
    }

    // Script names are stored in the file as resource names but kept by the area as text. A
    // missing field gives the text of a default-built name.
    m_heartbeatScript = ResNameText(file.ReadResName(root, kLabelOnHeartbeat, found, CResName()));
    m_userDefinedScript = ResNameText(file.ReadResName(root, kLabelOnUserDefined, found, CResName()));
    m_enterScript = ResNameText(file.ReadResName(root, kLabelOnEnter, found, CResName()));
    m_exitScript = ResNameText(file.ReadResName(root, kLabelOnExit, found, CResName()));
    m_name = file.ReadLocText(root, kLabelName, found, CExoLocText());
    // Lowered here, before LoadArea hands the tag to the module, so the module's tag list receives
    // the lower-case form: "Area_One" is registered as "area_one".
    m_tag = file.ReadText(root, kLabelTag, found, CExoText()).ToLower();
    base.flags = file.ReadUInt32(root, kLabelFlags, found, 0);
    base.cameraStyle = file.ReadInt32(root, kLabelCameraStyle, found, 0);
    base.defaultEnvMap = file.ReadResName(root, kLabelDefaultEnvMap, found, CResName());
    // Loading an area also touches the party: a follow state of exactly 1 is reset, and other
    // states carry over into the new area.
    if (CServerExoApp* const server = GetServerExoApp(); server != nullptr && server->GetCore() != nullptr) {
        CQVSPartyState& party = server->GetCore()->GetPartyState();
        if (party.GetFollowState() == 1) {
            party.ResetFollowState();
        }
    }
    // The current value is the default, so a file without this field leaves the setting as it was.
    // The restrict mode below works the same way but is applied through its setter.
    m_unescapable = file.ReadUInt8(root, kLabelUnescapable, found, static_cast<std::uint8_t>(m_unescapable));
    const std::uint8_t restrictMode =
        file.ReadUInt8(root, kLabelRestrictMode, found, static_cast<std::uint8_t>(m_restrictMode));
    SetRestrictMode(restrictMode);
    // The weather numbers are read as 32-bit integers and, apart from the fog chance, cut down to
    // one byte. Values from 0 to 255 survive unchanged.
    base.chanceRain = static_cast<std::uint8_t>(file.ReadInt32(root, kLabelChanceRain, found, 0));
    base.chanceSnow = static_cast<std::uint8_t>(file.ReadInt32(root, kLabelChanceSnow, found, 0));
    m_fogChance = file.ReadInt32(root, kLabelChanceFog, found, 0);
    base.chanceLightning = static_cast<std::uint8_t>(file.ReadInt32(root, kLabelChanceLightning, found, 0));
    base.windPower = static_cast<std::uint8_t>(file.ReadInt32(root, kLabelWindPower, found, 0));
    // Has to follow the five reads above, or they would put the file's numbers back. Only the
    // lowest bit counts: flags of 5 (binary 101) clear the weather, flags of 4 (binary 100) leave
    // it.
    if ((base.flags & 1u) != 0) {
        // An area without weather: no chance of any.
        m_fogChance = 0;
        base.chanceRain = 0;
        base.chanceSnow = 0;
        base.chanceLightning = 0;
        base.windPower = 0;
    }
    base.moonAmbientColor = file.ReadUInt32(root, kLabelMoonAmbientColor, found, 0);
    base.moonDiffuseColor = file.ReadUInt32(root, kLabelMoonDiffuseColor, found, 0);
    base.moonFogColor = file.ReadUInt32(root, kLabelMoonFogColor, found, 0);
    // The default passes through the clamp as well, so a missing field gives 10000 and a stored -1
    // gives 0.
    base.moonFogNear = NonNegative(file.ReadFloat(root, kLabelMoonFogNear, found, kDefaultFogDistance));
    base.moonFogFar = NonNegative(file.ReadFloat(root, kLabelMoonFogFar, found, kDefaultFogDistance));
    base.moonFogOn = file.ReadUInt8(root, kLabelMoonFogOn, found, 0);
    base.moonShadows = file.ReadUInt8(root, kLabelMoonShadows, found, 0);
    base.sunAmbientColor = file.ReadUInt32(root, kLabelSunAmbientColor, found, 0);
    base.sunDiffuseColor = file.ReadUInt32(root, kLabelSunDiffuseColor, found, 0);
    base.sunFogColor = file.ReadUInt32(root, kLabelSunFogColor, found, 0);
    base.sunFogNear = NonNegative(file.ReadFloat(root, kLabelSunFogNear, found, kDefaultFogDistance));
    base.sunFogFar = NonNegative(file.ReadFloat(root, kLabelSunFogFar, found, kDefaultFogDistance));
    base.sunFogOn = file.ReadUInt8(root, kLabelSunFogOn, found, 0);
    base.sunShadows = file.ReadUInt8(root, kLabelSunShadows, found, 0);
    base.dayNightCycle = file.ReadUInt8(root, kLabelDayNightCycle, found, 0);
    base.isNight = file.ReadUInt8(root, kLabelIsNight, found, 0);
    base.dynAmbientColor = file.ReadUInt32(root, kLabelDynAmbientColor, found, 0);
    // This setting and the shadow opacity keep their present values when the file leaves them out,
    // unlike the light and fog fields before them.
    base.noRest = file.ReadUInt8(root, kLabelNoRest, found, static_cast<std::uint8_t>(base.noRest));
    base.shadowOpacity = file.ReadUInt8(root, kLabelShadowOpacity, found, base.shadowOpacity);
    m_lightingScheme = file.ReadUInt8(root, kLabelLightingScheme, found, 0);
    m_spotModifier = file.ReadInt32(root, kLabelModSpotCheck, found, 0);
    m_listenModifier = file.ReadInt32(root, kLabelModListenCheck, found, 0);
    CResGFFStruct miniGame;
    // Only the presence of the struct is recorded; its contents are not read here.
    m_miniGame = file.ReadStruct(miniGame, root, kLabelMiniGame) ? 1 : 0;
    m_loadScreenId = file.ReadUInt16(root, kLabelLoadScreenID, found, 0);
    base.grassDiffuse = file.ReadUInt32(root, kLabelGrassDiffuse, found, 0);
    base.grassAmbient = file.ReadUInt32(root, kLabelGrassAmbient, found, 0);
    base.grassDensity = file.ReadFloat(root, kLabelGrassDensity, found, 0.0f);
    base.grassQuadSize = file.ReadFloat(root, kLabelGrassQuadSize, found, 0.0f);
    base.grassTexName = file.ReadResName(root, kLabelGrassTexName, found, CResName());
    // Covers both a missing field and one that is present but empty, so the grass texture name
    // isn't left unset.
    if (!base.grassTexName.IsSet()) {
        base.grassTexName = CResName(kDefaultGrassTexture);
    }
    base.grassProbLL = file.ReadFloat(root, kLabelGrassProbLL, found, 0.0f);
    base.grassProbLR = file.ReadFloat(root, kLabelGrassProbLR, found, 0.0f);
    base.grassProbUL = file.ReadFloat(root, kLabelGrassProbUL, found, 0.0f);
    base.grassProbUR = file.ReadFloat(root, kLabelGrassProbUR, found, 0.0f);
    base.alphaTest = file.ReadFloat(root, kLabelAlphaTest, found, kDefaultAlphaTest);

    CResGFFList rooms;
    if (file.ReadList(rooms, root, kLabelRooms)) {
        const std::uint32_t count = file.GetListSize(rooms);
        // Must come before the loop, which writes into the tables by index. An element that can't
        // be read keeps its empty slot: if the second of three fails, the third still lands in
        // slot 2 and the tables stay in step with the file's list.
        AllocateRoomTables(static_cast<std::int32_t>(count));
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, rooms, index)) {
                continue;
            }
            m_roomTableNames[index] = file.ReadText(element, kLabelRoomName, found, CExoText());
            m_roomTableEnvAudio[index] = file.ReadInt32(element, kLabelEnvAudio, found, 0);
            m_roomTableAmbientScale[index] = file.ReadFloat(element, kLabelAmbientScale, found, 0.0f);
            CResGFFList sounds;
            if (!file.ReadList(sounds, element, kLabelPartSounds)) {
                continue;
            }
            const std::uint32_t soundCount = file.GetListSize(sounds);
            for (std::uint32_t sound = 0; sound < soundCount; ++sound) {
                CResGFFStruct entry;
                PartSound record;
                // The sounds of all rooms go into one flat list, so each record carries the name
                // of its room. It is set before the entry is read, and an unreadable entry is
                // still added with just that name.
                record.roomName = m_roomTableNames[index];
                if (file.GetListItem(entry, sounds, sound)) {
                    record.looping = file.ReadUInt8(entry, kLabelLooping, found, 0);
                    record.modelPart = file.ReadText(entry, kLabelModelPart, found, CExoText());
                    record.omenEvent = file.ReadText(entry, kLabelOmenEvent, found, CExoText());
                    record.sound = file.ReadResName(entry, kLabelSound, found, CResName());
                }
                m_partSounds.push_back(std::move(record));
            }
        }
    }

    LoadMap(file, root);

    // The maximum goes in first because a missing current value defaults to m_stealthXPMax, which
    // is read again after the setter has run. Swapping the two calls would make that default the
    // maximum from before this load.
    const std::uint32_t maximum = file.ReadUInt32(root, kLabelStealthXPMax, found, m_stealthXPMax);
    SetStealthXPMax(maximum);
    SetStealthXPCurrent(file.ReadUInt32(root, kLabelStealthXPCurrent, found, m_stealthXPMax));
    m_stealthXPLoss = file.ReadUInt32(root, kLabelStealthXPLoss, found, m_stealthXPLoss);
    m_stealthXPEnabled =
        file.ReadUInt8(root, kLabelStealthXPEnabled, found, static_cast<std::uint8_t>(m_stealthXPEnabled));
    m_transitionPending =
        file.ReadUInt8(root, kLabelTransPending, found, static_cast<std::uint8_t>(m_transitionPending));
    m_nextTransitionId = file.ReadUInt8(root, kLabelTransPendNextID, found, m_nextTransitionId);
    m_currentTransitionId = file.ReadUInt8(root, kLabelTransPendCurrID, found, m_currentTransitionId);
}

// Sets up the module's area map, which belongs to the module and not to this area. The map is
// switched on only if an image exists in one of two formats, the Map struct is there and its
// resolution isn't 0; otherwise it is initialized with zeros, so it keeps nothing from before.
// Without a module there is no map to set and the method just returns.
void CQVSArea::LoadMap(const CResGFF& file, const CResGFFStruct& root)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    if (module == nullptr) {
        return;
    }
    CQVSAreaMap& map = module->GetAreaMap();
    // The map image is named after the module's area.
    const CExoText areaName = module->GetAreaName().IsEmpty() ? GetResName().GetText() : module->GetAreaName();
    char imageName[64];
    // snprintf cuts the name to fit and always ends it with a null. The prefix takes 7 of the 63
    // usable characters, which leaves 56 for the area name.
    std::snprintf(imageName, sizeof(imageName), kMapImageFormat, areaName.GetChars());
    const CResName image(imageName);
    CExoResourceManager* const manager = GetExoResourceManager();
    const bool hasImage = manager != nullptr && (manager->HasResource(image, CResTGA::kResourceType) ||
                                                 manager->HasResource(image, CResTPC::kResourceType));
    CResGFFStruct mapStruct;
    bool found = false;
    // One value stands for every reason to have no map: no image, no Map struct, or a resolution
    // that is missing or 0. The struct is read only when the image exists, so the code past the
    // next test can rely on mapStruct being filled.
    const std::int32_t resolution =
        hasImage && file.ReadStruct(mapStruct, root, kLabelMap) ? file.ReadInt32(mapStruct, kLabelMapResX, found, 0) : 0;
    if (resolution == 0) {
        map.Initialize(0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        return;
    }
    const std::int32_t northAxis = file.ReadInt32(mapStruct, kLabelNorthAxis, found, 0);
    // Defaults to 1, unlike the other numbers of the struct, which default to 0.
    const std::int32_t zoom = file.ReadInt32(mapStruct, kLabelMapZoom, found, 1);
    std::int32_t pixels[4] = {0, 0, 0, 0};
    // The order x, y, x, y matters twice: even indexes are scaled by the width and odd ones by the
    // height, and the results are passed to Initialize in this order.
    const char* const pointLabels[4] = {"MapPt1X", "MapPt1Y", "MapPt2X", "MapPt2Y"};
    // The points come either as floats or as whole pixels. The type of the first field decides for
    // all four, so a file has to store them alike.
    if (file.GetFieldType(mapStruct, kLabelMapPt1X, 0) == CResGFF::kTypeFloat) {
        // Map units: fractions of the image's width and height.
        for (int index = 0; index < 4; ++index) {
            const float value = file.ReadFloat(mapStruct, pointLabels[index], found, 0.0f);
            const float size = index % 2 == 0 ? CQVSAreaMap::kMapWidth : CQVSAreaMap::kMapHeight;
            // Rounds to the nearest pixel: 110.4 becomes 110.9 and then 110, while 110.6 becomes
            // 111.1 and then 111.
            const float pixel = std::floor(value * size + 0.5f);
            // Converting a float that doesn't fit the integer type is undefined in C++. NaN,
            // infinity and anything from a billion up in size therefore become 0; the bound lies
            // well below the 32-bit limit of about 2.1 billion.
            pixels[index] = std::isfinite(pixel) && std::fabs(pixel) < 1.0e9f ? static_cast<std::int32_t>(pixel) : 0;
        }
    } else {
        for (int index = 0; index < 4; ++index) {
            pixels[index] = file.ReadInt32(mapStruct, pointLabels[index], found, 0);
        }
    }
    const float worldX1 = file.ReadFloat(mapStruct, kLabelWorldPt1X, found, 0.0f);
    const float worldY1 = file.ReadFloat(mapStruct, kLabelWorldPt1Y, found, 0.0f);
    const float worldX2 = file.ReadFloat(mapStruct, kLabelWorldPt2X, found, 0.0f);
    const float worldY2 = file.ReadFloat(mapStruct, kLabelWorldPt2Y, found, 0.0f);
    map.Initialize(1, resolution, northAxis, pixels[0], pixels[1], pixels[2], pixels[3], worldX1, worldY1, worldX2,
                   worldY2, zoom);
}

// Sizes the three parallel room tables, which share one index per room. Assigning, as opposed to
// resizing, also wipes the entries of an earlier load. A count of zero or less leaves all three
// empty.
void CQVSArea::AllocateRoomTables(std::int32_t count)
{
    const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
    m_roomTableNames.assign(size, CExoText());
    m_roomTableEnvAudio.assign(size, 0);
    m_roomTableAmbientScale.assign(size, 0.0f);
}

std::int32_t CQVSArea::LoadLayout()
{
    // Both values are set before the layout is tried, so they hold even when it can't be loaded.
    GetProperties().layoutValues[0] = kLayoutValue;
    GetProperties().layoutValues[1] = kLayoutValue;
    CLYT layout;
    // The rooms are built while the layout is still loaded, since BuildRooms reads names and
    // positions from it. If loading fails, BuildRooms doesn't run and m_rooms is not touched.
    const bool loaded = layout.Load(GetResName());
    if (loaded) {
        BuildRooms(layout);
    }
    layout.Unload();
    return loaded ? 1 : 0;
}

// Returns 1 when the points were read in full and also when the area has no path file, which is a
// normal case. A 0 has two meanings: nothing was kept, because the file was unreadable, its point
// list empty or its indexes bad; or the points were kept but some field was missing and took its
// default of 0.
std::int32_t CQVSArea::LoadPathPoints()
{
    // Cleared before anything can return, so no early exit leaves the points of an earlier load
    // behind.
    m_pathPoints.clear();
    m_pathConnections.clear();
    CExoResourceManager* const manager = GetExoResourceManager();
    const CResName& name = GetResName();
    if (manager == nullptr || !name.IsSet() || !manager->HasResource(name, kPathPointsType)) {
        return 1;
    }
    CResGFF file(kPathPointsType, CExoText("PTH "), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    // Each read overwrites found, so it is folded into allFound straight after every one. Elements
    // skipped as unreadable or with the wrong id don't count against it.
    bool allFound = true;
    bool found = false;
    CResGFFList points;
    if (file.ReadList(points, root, kLabelPathPoints)) {
        const std::uint32_t count = file.GetListSize(points);
        if (count == 0) {
            return 0;
        }
        // Sized to the full list up front so that a point's place here equals its place in the
        // file, which is what the destinations refer to. Skipped elements stay as default-built
        // points; dropping them would shift every later index.
        m_pathPoints.resize(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, points, index) || file.GetStructId(element) != kPathPointStructId) {
                continue;
            }
            PathPoint& point = m_pathPoints[index];
            point.x = file.ReadFloat(element, kLabelX, found, 0.0f);
            allFound = allFound && found;
            point.y = file.ReadFloat(element, kLabelY, found, 0.0f);
            allFound = allFound && found;
            // A point's connections are a run in the shared connection list: a first connection of
            // 4 and a count of 3 mean entries 4, 5 and 6.
            point.connectionCount = file.ReadUInt32(element, kLabelConections, found, 0);
            allFound = allFound && found;
            point.firstConnection = file.ReadUInt32(element, kLabelFirstConection, found, 0);
            allFound = allFound && found;
        }
    }
    CResGFFList connections;
    if (file.ReadList(connections, root, kLabelPathConections)) {
        const std::uint32_t count = file.GetListSize(connections);
        m_pathConnections.resize(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, connections, index) ||
                file.GetStructId(element) != kPathConnectionStructId) {
                continue;
            }
            // A missing destination becomes 0, which names the first point. It passes the check
            // below as long as there is a point, and shows only in the return value.
            m_pathConnections[index] = file.ReadUInt32(element, kLabelDestination, found, 0);
            allFound = allFound && found;
        }
    }

    // The route search follows these ranges and indexes without looking:
    // every range must lie in the connection list and every destination
    // must name a point, or the area keeps no path points at all.
    const std::uint64_t connectionCount = m_pathConnections.size();
    // The sum is made in 64 bits because it could wrap in 32: a first connection of 4294967295
    // with a count of 2 would come out as 1 and pass. A run may end exactly at the end of the
    // list, so 4 plus 3 fits a list of 7.
    const bool rangesFit = std::all_of(m_pathPoints.begin(), m_pathPoints.end(), [&](const PathPoint& point) {
        return static_cast<std::uint64_t>(point.firstConnection) + point.connectionCount <= connectionCount;
    });
    // With no points at all, a single connection is enough to fail this test.
    const bool destinationsFit = std::all_of(m_pathConnections.begin(), m_pathConnections.end(),
                                             [&](std::uint32_t to) { return to < m_pathPoints.size(); });
    if (!rangesFit || !destinationsFit) {
        const CExoText message = CExoText("CQVSArea::LoadPathPoints: bad path points in ") + name.GetText();
        ReportExoWarning(__LINE__, __FILE__, message.GetChars());
        m_pathPoints.clear();
        m_pathConnections.clear();
        return 0;
    }
    // Only reached once every destination is known to name a point; the sort uses them as indexes
    // without checking.
    SortPathPointsByX();
    return allFound ? 1 : 0;
}

// Replaces the area's rooms with those of the layout. Each room is bound to its name and position,
// given its walkmesh and placed, and only when all of them stand are they joined, because joining
// works on the whole set. The surface material table is looked up once and handed to every room.
void CQVSArea::BuildRooms(CLYT& layout)
{
    m_rooms.clear();
    const std::int32_t count = layout.GetRoomCount();
    const C2DA* const surfaceMaterials = SurfaceMaterialTable();
    std::vector<CQVSRoom*> rooms;
    for (std::int32_t index = 0; index < count; ++index) {
        auto room = std::make_unique<CQVSRoom>(surfaceMaterials);
        room->BindLayoutRoom(layout.GetRoomName(index), layout.GetRoomPosition(index));
        room->LoadWalkmesh(0);
        room->PlaceWalkmesh();
        // m_rooms owns the rooms; this list of plain pointers exists just for the join. The
        // pointer must be taken before the move empties the unique_ptr, and it stays valid when
        // m_rooms grows, because only the owning pointers move, not the rooms.
        rooms.push_back(room.get());
        m_rooms.push_back(std::move(room));
    }
    CQVSRoom::JoinRooms(rooms);
}

// Requires every destination to be smaller than the number of points. The connection list keeps
// its order and only its values change, which is why the points' ranges remain right without being
// touched.
void CQVSArea::SortPathPointsByX()
{
    // The closest-point search scans a window of x from a binary search, so
    // the points must run in ascending x; files need not keep them so. The
    // points keep their connection ranges, and every destination is
    // renumbered to the point's new place.
    const std::size_t count = m_pathPoints.size();
    std::vector<std::uint32_t> order(count);
    for (std::size_t index = 0; index < count; ++index) {
        order[index] = static_cast<std::uint32_t>(index);
    }
    // Sorts the indexes, not the points, so the old places are still known for the renumbering.
    // Being stable, it leaves points with equal x in file order, which makes the result the same
    // on every load.
    std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return m_pathPoints[a].x < m_pathPoints[b].x;
    });
    std::vector<std::uint32_t> newIndex(count);
    std::vector<PathPoint> sorted(count);
    for (std::size_t place = 0; place < count; ++place) {
        // order maps new place to old, newIndex old place to new. With x values 5, 1, 3, order is
        // 1, 2, 0 and newIndex is 2, 0, 1, so a connection that led to point 0 now leads to point
        // 2.
        newIndex[order[place]] = static_cast<std::uint32_t>(place);
        sorted[place] = m_pathPoints[order[place]];
    }
    m_pathPoints = std::move(sorted);
    for (std::uint32_t& destination : m_pathConnections) {
        destination = newIndex[destination];
    }
}
