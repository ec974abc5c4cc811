// The game object family on the client (major 5): the record stream of an
// object update pass, which adds, changes and drops the client's copies of
// the objects its player may see; the creature the player now controls; a
// visual effect at a place or on an object; and a creature's equipment let
// go. Every record reads all its fields before it changes anything, so that
// a record that does not apply still leaves the stream in step.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaOfEffectObject.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "net/MessageMajor.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CServerHostLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// A visual effect the server puts on an object rumbles by its "visualeffects" row.
constexpr std::int32_t kVisualEffectRumble = 1;

// The minors of the family the client takes.
constexpr std::uint8_t kMinorStream = 1;
constexpr std::uint8_t kMinorControlled = 2;
constexpr std::uint8_t kMinorVisualEffect = 3;
constexpr std::uint8_t kMinorReleaseEquipment = 6;
constexpr std::uint8_t kMinorItemDestroy = 7;
constexpr std::uint8_t kMinorItemToArea = 8;

// A creature or placeable only out of sight is kept this long withdrawn.
constexpr std::uint32_t kOutOfSightKeepMs = 45000;
// The lifetimes of the stand-ins that carry a visual effect naming no
// object: a beam's without a duration, and a plain effect's.
constexpr std::uint32_t kBeamProxyMs = 6000;
constexpr std::uint32_t kPlainProxyMs = 10000;
constexpr const char* kProxyModel = "c_dummy";
constexpr std::uint16_t kProxyAppearance = 201;
// The marker a creature the player perceives wears, and the one of the
// creature the player controls in areas that show it.
constexpr std::uint16_t kPerceptionMarker = 2001;
constexpr std::uint16_t kControlledMarker = 5003;
// A bit tested against the area's property flags in HandleControlledCreature, which decides
// whether the controlled creature gets its marker.
constexpr std::uint32_t kAreaShowsControlledMarker = 0x100;
// A plain trigger's model, and a trap's when its row names none.
constexpr const char* kPlainTriggerModel = "EMPTY";
constexpr const char* kDefaultTrapModel = "v_mnfrag";
constexpr std::int32_t kTrapSoundGroup = 22;
constexpr std::int32_t kTriggerDisarmedAnimation = 349;
constexpr std::int32_t kTriggerFiredAnimation = 348;
constexpr std::uint8_t kTriggerDisarmed = 2;
constexpr std::uint8_t kTriggerFired = 1;
// The record letters of the stream.
constexpr std::uint8_t kRecordAdd = 'A';
constexpr std::uint8_t kRecordDelete = 'D';
constexpr std::uint8_t kRecordLists = 'G';
constexpr std::uint8_t kRecordCharacter = 'I';
constexpr std::uint8_t kRecordAppearance = 'P';
constexpr std::uint8_t kRecordUpdate = 'U';
constexpr std::uint8_t kRecordProgress = 'W';
// The area message's minor that tells the server the area is loaded, and
// the party message's that answers a change of the controlled creature.
constexpr std::uint8_t kPartyControlledChanged = 2;
// A loading frame's length while the first pass fills the load bar.
constexpr float kProgressFrameSeconds = 1.0f / 30.0f;
constexpr std::int32_t kProgressStage = 4;

// Update flags of the kinds that are not creatures.
constexpr std::uint32_t kUpdatePosition = 0x1;
constexpr std::uint32_t kUpdateOrientation = 0x2;
constexpr std::uint32_t kUpdateAnimation = 0x4;
constexpr std::uint32_t kUpdateVisualEffects = 0x8;
constexpr std::uint32_t kUpdateState = 0x10;
constexpr std::uint32_t kUpdatePortrait = 0x20;
// Portrait ids of 0xFFFE and 0xFFFF are followed in the stream by a resource name, and lower ids
// stand alone. UpdateObjectCommon tests this limit once when reading and again when applying, and
// the two tests must agree.
constexpr std::uint16_t kFirstNamedPortrait = 0xFFFE;

// An object id takes 64 bits in the stream. Nothing is checked here, so a caller has to ask
// IsReadPastEnd before it relies on the id.
ObjectId ReadId(CQVMessage& message)
{
    return static_cast<ObjectId>(message.ReadUInt64());
}

// A name from a table cell that may name a resource, else empty.
CExoText PlainCell(const C2DA* table, std::int32_t row, const char* column)
{
    CExoText value;
    // A missing table, a failed look-up and a value that is no plain resource name all end as the
    // same empty text, so callers need only test IsEmpty before they choose a fallback or skip the
    // resource.
    if (table == nullptr || !table->GetString(row, CExoText(column), value) || !CResName::IsPlainName(value)) {
        return CExoText();
    }
    return value;
}

} // namespace

bool CQVCMessage::HandleGameObjUpdate(std::uint8_t minor)
{
    // A message already read past its end is refused before its minor is looked at.
    if (IsReadPastEnd()) {
        return false;
    }
    switch (minor) {
    case kMinorStream:
        return HandleObjectStream();
    case kMinorControlled: {
        const ObjectId id = ReadId(*this);
        // This message is exactly one id: a shorter one and one with data left over are both
        // refused before the controlled creature changes.
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        return HandleControlledCreature(id);
    }
    case kMinorVisualEffect:
        return HandleVisualEffectAt();
    case kMinorReleaseEquipment: {
        const ObjectId id = ReadId(*this);
        if (IsReadPastEnd()) {
            return false;
        }
        CQVCCreature* const creature = m_app.GetCreatureById(id);
        if (creature == nullptr) {
            return false;
        }
        creature->ReleaseEquippedItems();
        return true;
    }
    case kMinorItemDestroy:
        return HandleItemDestroy();
    case kMinorItemToArea:
        return HandleItemToArea();
    default:
        return false;
    }
}

bool CQVCMessage::HandleObjectStream()
{
    // A pass without records is valid. The test also guards the loop below, which reads a letter
    // before it asks whether there is any data.
    if (!HasUnreadData()) {
        return true;
    }
    // The stream's records share one look-up of the animations table.
    m_streamAnimations = GetRulesTable(CQVRulesTableSet::Animations);
    // The guard holds a reference to the member pointer and clears it when the method is left by
    // any return, the early ones included. The cached table is therefore set only while a stream
    // is being read.
    const struct StreamEnd {
        const C2DA*& table;
        ~StreamEnd() { table = nullptr; }
    } streamEnd{m_streamAnimations};
    // Each round takes at least the letter, so the loop ends with the data. Records take effect as
    // they are read: a later refusal does not undo the earlier ones.
    do {
        const std::uint8_t letter = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        // A record that fails leaves the read where it stopped: the next
        // byte is taken as the next letter.
        switch (letter) {
        case kRecordAdd:
            HandleObjectAdd();
            break;
        case kRecordDelete:
            HandleObjectDelete();
            break;
        case kRecordUpdate:
            HandleObjectUpdate();
            break;
        case kRecordProgress:
            HandleLoadProgress();
            break;
        case kRecordAppearance: {
            const std::uint8_t type = ReadUInt8(8);
            if (IsReadPastEnd()) {
                return false;
            }
            if (type == kObjectTypeCreature) {
                HandleCreatureAppearance();
            }
            break;
        }
        case kRecordLists:
            HandlePlayerLists();
            break;
        case kRecordCharacter:
            HandlePlayerCharacterInfo();
            break;
        // The length of an unknown record cannot be told, so there is no way to step over it and
        // the pass ends here.
        default:
            return false;
        }
    } while (HasUnreadData());
    return true;
}

// Gives null while there is no module or the module has no area. The adds ask for it only after
// their fixed fields are read, so that its absence does not put the stream out of step.
CQVCArea* CQVCMessage::GetUpdateArea() const
{
    CQVCModule* const module = m_app.GetModule();
    return module != nullptr ? module->GetArea() : nullptr;
}

// Hands a finished object over to the client: into the object table, then the area, then the
// update list. If the table refuses it, the caller's pointer still owns the object and destroys it
// on return. On success that pointer is empty, which is why callers keep a raw pointer taken
// beforehand. The adds here set the object's id before this call.
bool CQVCMessage::FileNewObject(std::unique_ptr<CQVCObject>& object, CQVCArea* area)
{
    CGameObjectTable* const table = m_app.GetObjectTable();
    if (table == nullptr || !object->AddToObjectTable(*table)) {
        return false;
    }
    CQVCObject& filed = *object.release();
    filed.SetArea(area);
    if (CQVCObjectUpdateList* const list = m_app.GetObjectUpdateList()) {
        list->AddObject(filed);
    }
    return true;
}

// Looks the server's object up by the id of the client's copy, so SetObjectId has to come first.
// Without a server in the process, or without a match, the copy stays unnamed.
void CQVCMessage::NameFromServerObject(CQVCObject& object) const
{
    // The server in the same process knows the object's tag and template,
    // which the client's warnings name it by, and keeps its copy linked.
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const original = server != nullptr ? server->FindServerObject(ClientToServerObjectId(object.GetId()))
                                                   : nullptr;
    if (original == nullptr) {
        return;
    }
    object.SetTag(original->tag);
    // A creature, a placeable and a door also pass on their template; an object of another kind
    // gives its tag only.
    if (const CQVSCreature* const creature = original->AsServerCreature()) {
        object.SetTemplateResRef(creature->templateResRef);
    } else if (const CQVSPlaceable* const placeable = original->AsServerPlaceable()) {
        object.SetTemplateResRef(placeable->templateResRef);
    } else if (const CQVSDoor* const door = original->AsServerDoor()) {
        object.SetTemplateResRef(door->templateResRef);
    }
}

// Sets the pointers in both directions. The adds call it only after FileNewObject has succeeded,
// because a copy that was refused is destroyed and the server's object would be left pointing at
// it.
void CQVCMessage::LinkServerObject(CQVCObject& object) const
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const original = server != nullptr ? server->FindServerObject(ClientToServerObjectId(object.GetId()))
                                                   : nullptr;
    if (original != nullptr) {
        object.SetServerObject(original);
        original->SetClientObject(&object);
    }
}

// Brings the marker effect in line with the creature's flag. It may be called repeatedly: the
// effect is added only when it is not there yet, and it is taken off whenever the flag is clear.
void CQVCMessage::RefreshPerceptionMarker(CQVCCreature& creature) const
{
    // Perception is the player's, so nothing is marked or unmarked until there is a player
    // creature.
    if (m_app.GetPlayerCreature() == nullptr) {
        return;
    }
    const bool marked = creature.HasPerceptionMarkerFlag();
    if (marked && !creature.HasVisualEffect(kPerceptionMarker)) {
        creature.AddVisualEffect(kPerceptionMarker, 0, kInvalidObjectId, kInvalidObjectId, 0, 0, Vector{});
    } else if (!marked) {
        creature.RemoveVisualEffect(kPerceptionMarker);
    }
}

// ---- Adds.

bool CQVCMessage::HandleObjectAdd()
{
    // Only the type is read here. Each kind reads its own id and fields, since their layouts
    // differ from the id onwards.
    const std::uint8_t type = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    switch (type) {
    case kObjectTypeCreature:
        return AddCreature();
    case kObjectTypeTrigger:
        return AddTrigger();
    case kObjectTypePlaceable:
        return AddPlaceable();
    case kObjectTypeDoor:
        return AddDoor();
    case kObjectTypeAreaOfEffect:
        return AddAreaOfEffect();
    case kObjectTypeItem:
        return AddItem(kItemIntoArea);
    default:
        return false;
    }
}

bool CQVCMessage::AddCreature()
{
    const ObjectId id = ReadId(*this);
    const std::uint8_t playerControlled = ReadUInt8(8);
    const Vector position = ReadVector();
    const Vector orientation = ReadVector();
    const std::uint16_t animation = ReadUInt16(16);
    CQVCArea* const area = GetUpdateArea();
    // The fields are all taken by now, so a refusal for want of an area, or for a coordinate that
    // is infinite or not a number, leaves the next record at its proper place.
    if (IsReadPastEnd() || area == nullptr || !position.IsFinite() || !orientation.IsFinite()) {
        return false;
    }
    CQVCCreature* creature = m_app.GetCreatureById(id);
    if (creature != nullptr) {
        // Back in view: shown again where the next update places it.
        creature->SetLeaving(false);
        RefreshPerceptionMarker(*creature);
        creature->SetPresenceTimed(1, 0, 0, 0);
        creature->SetReentry(true);
    } else {
        auto made = std::make_unique<CQVCCreature>();
        made->SetObjectId(id);
        NameFromServerObject(*made);
        if (playerControlled == 1) {
            CQVParty& party = m_app.GetCore()->party;
            // Asked before AddMember, because afterwards the count would no longer tell whether
            // this creature is the party's first. Only the first member triggers the leader
            // notice.
            const bool leaderless = party.GetMemberCount() == 0;
            party.AddMember(id);
            if (leaderless)
                m_app.NotifyPartyLeaderSet();
        }
        made->SetPosition(position);
        made->SetOrientation(orientation);
        // Both facings start from the orientation just set, so the new creature begins with no
        // turn between its current and its target facing.
        made->SetCurrentFacing(made->GetOrientation());
        made->SetTargetFacing(made->GetOrientation());
        made->SetLastKnownPosition(position);
        // FileNewObject takes a reference to a pointer of the base type, so ownership moves into
        // one first. That empties the typed pointer, and this raw copy is what the later steps
        // use.
        CQVCCreature* const raw = made.get();
        std::unique_ptr<CQVCObject> object = std::move(made);
        if (!FileNewObject(object, area)) {
            return false;
        }
        creature = raw;
        LinkServerObject(*creature);
        RefreshPerceptionMarker(*creature);
        creature->SetPresence(1);
        creature->SetPresenceTimed(1, 0, 0, 0);
    }
    // New and returning creatures meet here: both are attached to the present area's scene, take
    // the animation of the record and lose any leaving mark that DeleteCreature set.
    creature->AttachToScene(area->GetScene());
    creature->PlayAnimation(animation, 0, 0);
    creature->SetLeaving(false);
    return true;
}

bool CQVCMessage::AddTrigger()
{
    const ObjectId id = ReadId(*this);
    const CExoText name = ReadLocText();
    const bool trap = ReadBool();
    const bool transition = ReadBool();
    const std::uint8_t cursor = ReadUInt8(8);
    bool hostile = false;
    std::uint8_t trapType = CQVCTrigger::kNoTrap;
    // Hostility and trap type are in the stream only when the trap bit is set. Reading them for a
    // plain trigger would take bytes of the highlight height instead.
    if (trap) {
        hostile = ReadBool();
        trapType = ReadUInt8(8);
    }
    const float highlight = ReadFloat(32);
    const CExoText destination = ReadLocText();
    const std::uint8_t count = ReadUInt8(8);
    CQVCArea* const area = GetUpdateArea();
    if (IsReadPastEnd() || area == nullptr || !std::isfinite(highlight)) {
        return false;
    }
    // The outline is read whole before the trigger is made, so that a cut
    // one makes nothing.
    std::vector<Vector> vertices;
    // The count is a single byte, so at most 255 vertices are reserved and read, even when the
    // count is wrong.
    vertices.reserve(count);
    for (std::uint8_t n = 0; n < count; ++n) {
        Vector vertex = ReadVector();
        // The outline is raised by a fixed lift here, once, so the stored vertices are not the
        // heights that were sent.
        vertex.z += CQVCTrigger::kOutlineLift;
        vertices.push_back(vertex);
    }
    // One test after the loop is enough, because the vertices are so far only in a local list.
    if (IsReadPastEnd()) {
        return false;
    }
    for (const Vector& vertex : vertices) {
        if (!vertex.IsFinite()) {
            return false;
        }
    }
    auto made = std::make_unique<CQVCTrigger>();
    made->SetObjectId(id);
    NameFromServerObject(*made);
    // The model is chosen in steps: a plain trigger has its fixed one, a trap has the one in the
    // \"Model\" column of its row, and a trap whose row gives no plain name falls back to the
    // default trap model.
    CExoText model(kPlainTriggerModel);
    if (trap) {
        model = PlainCell(GetRulesTable(CQVRulesTableSet::Traps), trapType, "Model");
        if (model.IsEmpty()) {
            model = CExoText(kDefaultTrapModel);
        }
    }
    made->LoadModel(model, CQVCAnimBase::kPartModel, CQVCTrigger::kModelKind);
    CQVCTrigger* const trigger = made.get();
    std::unique_ptr<CQVCObject> object = std::move(made);
    if (!FileNewObject(object, area)) {
        return false;
    }
    LinkServerObject(*trigger);
    trigger->SetName(name);
    // A trap does not become an area transition: when both bits are sent, the transition bit is
    // read but not applied to the trigger.
    if (trap) {
        trigger->SetTrap(true, trapType);
    } else {
        trigger->SetAreaTransition(transition);
    }
    trigger->SetHostile(hostile);
    trigger->SetCursor(cursor);
    trigger->SetHighlightHeight(highlight);
    trigger->GetVertices() = std::move(vertices);
    // Only a trap is attached to the scene here. A plain trigger is filed with the area without
    // it.
    if (trap) {
        trigger->AttachToScene(area->GetScene());
    }
    // Done for plain triggers as well as traps. DeleteTrigger makes the opposite call for both.
    trigger->AddToAreaTraps();
    if (transition && !trap) {
        trigger->SetMeshVisible(true);
    }
    trigger->ColourMesh(m_app.GetCore()->showTriggerMeshes);
    trigger->SetTransitionDestination(destination);
    return true;
}

bool CQVCMessage::AddPlaceable()
{
    const ObjectId id = ReadId(*this);
    const CExoText name = ReadLocText();
    const bool hostile = ReadBool();
    const std::uint8_t appearance = ReadUInt8(8);
    const std::uint16_t animation = ReadUInt16(16);
    CQVCPlaceable::Flags flags;
    flags.hostile = hostile;
    flags.plot = ReadBool();
    flags.useable = ReadBool();
    flags.trapDisarmable = ReadBool();
    flags.lockable = ReadBool();
    flags.locked = ReadBool();
    flags.reserved = ReadBool();
    flags.hasName = ReadBool();
    CQVCArea* const area = GetUpdateArea();
    if (IsReadPastEnd() || area == nullptr) {
        return false;
    }
    // An id can be unknown, name a placeable, or name an object of another kind. In the last case
    // the typed pointer is null while the found one is not, and the record is refused further
    // down.
    CGameObject* const found = m_app.GetGameObject(id);
    CQVCPlaceable* placeable = found != nullptr ? found->AsClientPlaceable() : nullptr;
    if (placeable != nullptr) {
        placeable->SetLeaving(false);
        placeable->SetPresenceTimed(1, 0, 0, 0);
        // A body bag may be waiting out of view for its corpse, so its presence is not worked out
        // from its position.
        if (!placeable->IsBodyBag()) {
            placeable->RefreshPresenceByPosition();
        }
    } else {
        // The client makes placeables only beside a server in the process,
        // whose object tells a body bag from any other.
        CServerExoApp* const server = GetServerExoApp();
        if (server == nullptr || found != nullptr) {
            return false;
        }
        // The server may not have this object. It then counts as no body bag and has no owner, and
        // the placeable takes its looks from the appearance row.
        const CQVSPlaceable* const original = server->FindPlaceable(ClientToServerObjectId(id));
        // The bag names its owner by the server's id. It is converted because the area's list of
        // bodies and the client's creatures are searched by client ids.
        const ObjectId owner = original != nullptr && original->isBodyBag != 0 &&
                                       original->bodyBagOwnerId != kInvalidObjectId
                                   ? CClientExoApp::ServerToClientObjectId(original->bodyBagOwnerId)
                                   : kInvalidObjectId;
        // A body that lies as one of the area's corpses keeps its model, and
        // its bag waits out of view; any other body becomes its bag. The
        // player's own creature stays the player's.
        const bool heldForCorpse = owner != kInvalidObjectId && area->IsRecentBody(owner);
        // Stays null when there is no owner, when the owner lies as a corpse of the area, or when
        // the owner is the player's creature. Only a body that is found here is used up below.
        CQVCCreature* const body = owner != kInvalidObjectId && !heldForCorpse && owner != m_app.GetPlayerCreatureId()
                                       ? m_app.GetCreatureById(owner)
                                       : nullptr;
        auto made = std::make_unique<CQVCPlaceable>();
        made->SetObjectId(id);
        NameFromServerObject(*made);
        made->SetBodyBag(original != nullptr && original->isBodyBag != 0);
        // A body without a loaded model has nothing to hand over, so the bag then loads its own
        // appearance and the body is left alone.
        if (body != nullptr && body->GetModelPart(CQVCAnimBase::kPartModel) != nullptr) {
            // The model has to be taken before the body is deleted. Only the row number is set
            // afterwards, since SetAppearance is the path for a placeable without a borrowed
            // model.
            made->TakeModelFrom(*body);
            made->SetAppearanceRow(appearance);
            delete body;
        } else {
            const CQVClientOptions* const options = m_app.GetOptions();
            // The second argument is true only when options exist and the violence level in them
            // is 0; without options it is false.
            made->SetAppearance(appearance, options != nullptr && options->violenceLevel == 0);
        }
        CQVCPlaceable* const raw = made.get();
        std::unique_ptr<CQVCObject> object = std::move(made);
        if (!FileNewObject(object, area)) {
            return false;
        }
        placeable = raw;
        LinkServerObject(*placeable);
        // The bag is filed like any other placeable but starts unseen, and the area is told which
        // bag belongs to which body.
        if (heldForCorpse) {
            placeable->SetPresenceTimed(0, 0, 0, 0);
            placeable->SetPresence(0);
            area->HoldCorpseBag(owner, id);
        }
        // The area shows the lights of its lit placeables itself.
        if (area->GetPlaceableLight(id) == nullptr) {
            placeable->SetupLight();
        }
    }
    placeable->SetName(name);
    placeable->AttachToScene(area->GetScene());
    // The add record carries no trapped bit, and the next line replaces the whole set of flags.
    // Without this copy, a placeable coming back into view would lose the trapped state that an
    // earlier update gave it.
    const bool trapped = placeable->GetFlags().trapped;
    placeable->GetFlags() = flags;
    placeable->GetFlags().trapped = trapped;
    placeable->PlayAnimation(animation, 0, 0);
    // The record decides anew each time: a placeable that cannot be used goes into the
    // application's flagged ids, and one that has become useable since its last add is taken out
    // again.
    if (flags.useable) {
        m_app.RemoveFlaggedObjectId(id);
    } else {
        m_app.AddFlaggedObjectId(id);
    }
    placeable->SetEnvironmentMap(1, 1, CExoText("DEFAULT"));
    return true;
}

bool CQVCMessage::AddDoor()
{
    const ObjectId id = ReadId(*this);
    const bool isStatic = ReadBool();
    const std::uint8_t doorType = ReadUInt8(8);
    // The generic type is sent only when the door type is 0. For another door type no byte is read
    // and the value is 0.
    const std::uint8_t genericType = doorType == 0 ? ReadUInt8(8) : 0;
    const CExoText name = ReadLocText();
    // A bit the client has no use for. It is read all the same, because the animation comes right
    // after it.
    ReadBool();
    const std::uint16_t animation = ReadUInt16(16);
    CQVCDoor::Flags flags;
    flags.locked = ReadBool();
    flags.lockable = ReadBool();
    flags.plot = ReadBool();
    const bool transition = ReadBool();
    const CExoText destination = ReadLocText();
    CQVCArea* const area = GetUpdateArea();
    if (IsReadPastEnd() || area == nullptr) {
        return false;
    }
    // Starts as visible, so door type 0, or a missing door types table, does not turn the door
    // into a destroyed one below.
    std::int32_t visibleModel = 1;
    if (doorType != 0) {
        if (const C2DA* const types = GetRulesTable(CQVRulesTableSet::DoorTypes)) {
            types->GetInt(doorType, CExoText("VisibleModel"), visibleModel);
        }
    }
    CGameObject* const found = m_app.GetGameObject(id);
    CQVCDoor* door = found != nullptr ? found->AsClientDoor() : nullptr;
    // A known door keeps its model and its server link and only has its presence worked out again.
    // The steps after this block then apply the record to both a known and a new door.
    if (door != nullptr) {
        door->RefreshPresenceByPosition();
    } else {
        if (found != nullptr) {
            return false;
        }
        auto made = std::make_unique<CQVCDoor>();
        made->SetObjectId(id);
        NameFromServerObject(*made);
        made->LoadDoorModel(doorType, genericType);
        CQVCDoor* const raw = made.get();
        std::unique_ptr<CQVCObject> object = std::move(made);
        if (!FileNewObject(object, area)) {
            return false;
        }
        door = raw;
        LinkServerObject(*door);
    }
    door->AttachToScene(area->GetScene());
    door->SetName(name);
    // A negative state means that the animation stands for none of the door's states, and the door
    // then keeps the one it has.
    if (const std::int32_t state = CQVCDoor::StateOfAnimation(animation); state >= 0) {
        door->SetState(state);
    }
    door->PlayAnimation(animation, 0, 0);
    // Hostile and trapped are not part of the add record. They come with state updates, so they
    // are carried over before the whole set is replaced.
    const CQVCDoor::Flags old = door->GetFlags();
    flags.hostile = old.hostile;
    flags.trapped = old.trapped;
    door->GetFlags() = flags;
    door->SetAreaTransition(transition);
    door->SetRows(doorType, genericType);
    // A door type without a visible model stands for a destroyed door.
    if (visibleModel == 0) {
        door->GetFlags().plot = true;
        door->SetState(CQVCDoor::kMaxState);
    }
    door->SetStatic(isStatic);
    // A static door joins the same flagged ids as the placeables that cannot be used.
    if (isStatic) {
        m_app.AddFlaggedObjectId(id);
    }
    door->SetTransitionDestination(destination);
    return true;
}

bool CQVCMessage::AddAreaOfEffect()
{
    const ObjectId id = ReadId(*this);
    const std::int32_t row = ReadInt32(32);
    const ObjectId creator = ReadId(*this);
    CQVCArea* const area = GetUpdateArea();
    if (IsReadPastEnd() || area == nullptr) {
        return false;
    }
    auto made = std::make_unique<CQVCAreaOfEffectObject>();
    // The row is loaded before the object gets an id or reaches the scene, so an unusable row
    // leaves nothing behind: the local pointer destroys the object.
    if (!made->LoadFromRow(row)) {
        return false;
    }
    made->SetObjectId(id);
    made->SetCreatorId(creator);
    made->AttachToScene(area->GetScene());
    CQVCAreaOfEffectObject* const raw = made.get();
    std::unique_ptr<CQVCObject> object = std::move(made);
    if (!FileNewObject(object, area)) {
        return false;
    }
    LinkServerObject(*raw);
    return true;
}

// ---- Deletes.

bool CQVCMessage::HandleObjectDelete()
{
    const std::uint8_t type = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    switch (type) {
    case kObjectTypeCreature:
        return DeleteCreature();
    case kObjectTypeTrigger:
        return DeleteTrigger();
    case kObjectTypePlaceable:
        return DeletePlaceable();
    case kObjectTypeDoor:
        return DeleteDoor();
    case kObjectTypeAreaOfEffect: {
        const ObjectId id = ReadId(*this);
        if (IsReadPastEnd()) {
            return false;
        }
        CGameObject* const found = m_app.GetGameObject(id);
        // The effect is told to end rather than being deleted on the spot. An id the client does
        // not have as an area of effect counts as done, since the record was read in full.
        if (CQVCAreaOfEffectObject* const effect = found != nullptr ? found->AsClientAreaOfEffect() : nullptr) {
            effect->End();
        }
        return true;
    }
    case kObjectTypeItem:
        return DeleteItem();
    default:
        return false;
    }
}

bool CQVCMessage::DeleteCreature()
{
    const ObjectId id = ReadId(*this);
    const bool gone = ReadBool();
    const bool noFade = ReadBool();
    std::uint32_t fadeDelay = ReadUInt32(32);
    const bool corpse = ReadBool();
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCCreature* const creature = m_app.GetCreatureById(id);
    // A creature the client never had, or has already dropped, needs no work, and the record still
    // counts as handled.
    if (creature == nullptr) {
        return true;
    }
    CQVCArea* const area = creature->GetArea();
    bool staysAsCorpse = false;
    if (corpse && area != nullptr) {
        std::int32_t bodyBag = 0;
        std::int32_t bagIsCorpse = 0;
        const C2DA* const appearance = GetRulesTable(CQVRulesTableSet::Appearance);
        const C2DA* const bags = GetRulesTable(CQVRulesTableSet::bodybag);
        // A body bag counts only when the appearance table exists, the cell can be read and its
        // number is not 0.
        const bool hasBag = appearance != nullptr && appearance->GetInt(creature->GetAppearance(), "Body_Bag", bodyBag) &&
                            bodyBag != 0;
        if (hasBag && bags != nullptr) {
            bags->GetInt(bodyBag, "Corpse", bagIsCorpse);
        }
        // An appearance with Body_Bag 0 leaves the body as a corpse of the area. With a bag whose
        // row has Corpse 0 it does too, but with Corpse 1 the body is not listed and is left for
        // its bag. A missing bag table counts as Corpse 0.
        staysAsCorpse = !hasBag || bagIsCorpse == 0;
        if (staysAsCorpse) {
            area->AddCorpse(id);
        }
    }
    // A body stays where it fell: as one of the area's corpses, or until its
    // body bag takes its model over.
    if (!corpse) {
        // Without a fade the creature is hidden at once and the sent delay is dropped, so that no
        // wait is left over. Otherwise it is shown first and the timed call below withdraws it.
        if (noFade) {
            creature->SetPresence(0);
            fadeDelay = 0;
        } else {
            creature->SetPresence(1);
        }
        // A creature merely out of sight and sent with a delay of 500 is withdrawn with a keep
        // time of 45000 and that delay; one that is gone has a keep time of 0. If it comes back
        // within the time, AddCreature finds this copy and uses it again.
        creature->SetPresenceTimed(0, 1, gone ? 0 : kOutOfSightKeepMs, fadeDelay);
    }
    // From here on the steps apply to corpses too: a fallen body loses its effects and its weapon
    // glow just as a creature out of sight does.
    creature->RemoveAllVisualEffects();
    creature->SetWeaponsPowered(0);
    // The flag goes along with the effects. If it stayed set, RefreshPerceptionMarker would put
    // the marker back as soon as the creature returned.
    creature->SetPerceptionMarkerFlag(false);
    CServerExoApp* const server = GetServerExoApp();
    const bool serverStays = server != nullptr && server->FindCreature(ClientToServerObjectId(id)) != nullptr;
    // A creature gone for good leaves too once its fade is over.
    if (serverStays || gone || area == nullptr) {
        creature->SetLeaving(true);
    }
    return true;
}

bool CQVCMessage::DeleteTrigger()
{
    const ObjectId id = ReadId(*this);
    const std::uint8_t endState = ReadUInt8(8);
    // A cut record skips the look-up, so the one null test below covers a short read, an unknown
    // id and an object of another kind.
    CGameObject* const found = IsReadPastEnd() ? nullptr : m_app.GetGameObject(id);
    CQVCTrigger* const trigger = found != nullptr ? found->AsClientTrigger() : nullptr;
    if (trigger == nullptr) {
        return false;
    }
    // Whatever the end state, the trigger leaves the area's traps first, while it is certain to
    // exist: the last branch deletes it.
    trigger->RemoveFromAreaTraps();
    if (endState == kTriggerDisarmed) {
        trigger->PlayAnimation(kTriggerDisarmedAnimation, 0, 0);
    } else if (endState == kTriggerFired) {
        // The trap type is the row of the sound, so a trigger without a trap has none to look up.
        // It still plays the fired animation.
        if (trigger->GetTrapType() != CQVCTrigger::kNoTrap) {
            const CExoText sound = PlainCell(GetRulesTable(CQVRulesTableSet::Traps), trigger->GetTrapType(),
                                             "ExplosionSound");
            CExoSoundSystem* const system = GetSoundSystem();
            if (system != nullptr && !sound.IsEmpty()) {
                system->PlaySoundOneShot3D(sound, kTrapSoundGroup, 0, 0, trigger->GetPosition(), 0.0f);
            }
        }
        // A fired or disarmed trigger is not deleted here, because its animation has yet to play
        // on it.
        trigger->PlayAnimation(kTriggerFiredAnimation, 0, 0);
    } else {
        delete trigger;
    }
    return true;
}

bool CQVCMessage::DeletePlaceable()
{
    const ObjectId id = ReadId(*this);
    const bool gone = ReadBool();
    const bool noFade = ReadBool();
    std::uint32_t fadeDelay = ReadUInt32(32);
    CGameObject* const found = IsReadPastEnd() ? nullptr : m_app.GetGameObject(id);
    if (found == nullptr) {
        return false;
    }
    CQVCPlaceable* const placeable = found->AsClientPlaceable();
    if (placeable == nullptr) {
        return true;
    }
    // As with a creature, no fade means hidden at once with no delay. The timed call still
    // follows, so the keep time holds in both cases.
    if (noFade) {
        placeable->SetPresence(0);
        fadeDelay = 0;
    }
    placeable->SetPresenceTimed(0, 1, gone ? 0 : kOutOfSightKeepMs, fadeDelay);
    // Every placeable is marked as leaving, whether gone or only out of sight. AddPlaceable takes
    // the mark off again if it returns.
    placeable->SetLeaving(true);
    return true;
}

bool CQVCMessage::DeleteDoor()
{
    const ObjectId id = ReadId(*this);
    CGameObject* const found = IsReadPastEnd() ? nullptr : m_app.GetGameObject(id);
    if (found == nullptr) {
        return false;
    }
    // Only a door goes: an id that names another kind stays.
    if (CQVCDoor* const door = found->AsClientDoor()) {
        // A door goes at once, without the fade and the keep time that creatures and placeables
        // get.
        delete door;
    }
    return true;
}

// ---- Updates of the kinds that are not creatures.

bool CQVCMessage::HandleObjectUpdate()
{
    // The type, the id and the flag word, taken at once.
    const std::uint8_t* const head = ReadBytes(1 + 8 + 4);
    if (head == nullptr) {
        return false;
    }
    // Each Next gives the field after the last one, so these three must stay separate statements
    // in this order.
    FieldRun fields(head);
    const auto type = fields.Next<std::uint8_t>();
    const auto id = static_cast<ObjectId>(fields.Next<std::uint64_t>());
    const auto flags = fields.Next<std::uint32_t>();
    // Creatures give the flag bits their own meaning, so they have to branch off before the common
    // fields are read.
    if (type == kObjectTypeCreature) {
        return UpdateCreature(id, flags);
    }
    // The common fields come before those of the kind in the stream. Once they fail, the place of
    // the state bits is unknown, so nothing more is read.
    if (!UpdateObjectCommon(id, flags)) {
        return false;
    }
    switch (type) {
    case kObjectTypeTrigger: {
        CGameObject* const found = m_app.GetGameObject(id);
        CQVCTrigger* const trigger = found != nullptr ? found->AsClientTrigger() : nullptr;
        if (trigger == nullptr) {
            return false;
        }
        // A trap's hostility: read, and its marker keeps its colour.
        if ((flags & kUpdateState) != 0 && trigger->IsTrap()) {
            ReadBool();
            return !IsReadPastEnd();
        }
        return true;
    }
    case kObjectTypePlaceable:
        return UpdatePlaceableState(id, flags);
    case kObjectTypeDoor:
        return UpdateDoorState(id, flags);
    case kObjectTypeAreaOfEffect: {
        // An area of effect has no fields beyond the common ones; the result only says whether the
        // client has it.
        CGameObject* const found = m_app.GetGameObject(id);
        return found != nullptr && found->AsClientAreaOfEffect() != nullptr;
    }
    case kObjectTypeItem:
        return UpdateItem(id);
    default:
        return false;
    }
}

// Reads the fields shared by the kinds that are not creatures, then applies them. The stream's
// order is not that of the flag bits: the portrait, bit 0x20, comes before the animation, bit 0x4,
// and the visual effects come last.
bool CQVCMessage::UpdateObjectCommon(ObjectId id, std::uint32_t flags)
{
    // The object may be null. The fields are read regardless, and only the applying is skipped.
    CGameObject* const found = m_app.GetGameObject(id);
    CQVCObject* const object = found != nullptr ? found->AsClientObject() : nullptr;
    // A field that was not sent becomes a zero vector, which passes the finite test below. The
    // flag is therefore asked again before anything is set, or an object would jump to the origin.
    const Vector position = (flags & kUpdatePosition) != 0 ? ReadVector() : Vector{};
    const Vector orientation = (flags & kUpdateOrientation) != 0 ? ReadVector() : Vector{};
    std::uint16_t portrait = 0;
    CResName portraitName;
    if ((flags & kUpdatePortrait) != 0) {
        portrait = ReadUInt16(16);
        if (portrait >= kFirstNamedPortrait) {
            portraitName = ReadResName(16);
        }
    }
    float speed = 1.0f;
    std::uint16_t animation = 0;
    if ((flags & kUpdateAnimation) != 0) {
        speed = ReadFloat(32);
        animation = ReadUInt16(16);
    }
    if (IsReadPastEnd() || !position.IsFinite() || !orientation.IsFinite() || !std::isfinite(speed)) {
        return false;
    }
    if (object != nullptr) {
        if ((flags & kUpdatePosition) != 0) {
            object->SetPosition(position);
        }
        if ((flags & kUpdateOrientation) != 0) {
            object->SetOrientation(orientation);
        }
        if ((flags & kUpdatePortrait) != 0) {
            object->SetPortraitId(portrait);
            if (portrait >= kFirstNamedPortrait) {
                const CExoText name(portraitName.GetCString());
                // The name comes from the stream, so anything that is no plain resource name is
                // replaced by an empty one.
                object->SetPortrait(CResName::IsPlainName(name) ? name : CExoText());
            }
        }
        if ((flags & kUpdateAnimation) != 0) {
            // The speed is set before the animation starts, so that the animation begins at the
            // speed sent with it.
            object->SetAnimationSpeed(speed);
            if (CQVCDoor* const door = object->AsClientDoor()) {
                // A door's destroyed state comes only with its add.
                const std::int32_t state = CQVCDoor::StateOfAnimation(animation);
                if (state >= 0 && state < CQVCDoor::kMaxState) {
                    door->SetState(state);
                }
            }
            object->PlayAnimation(animation, 0, 0);
        }
    }
    // The changes are read even when the object is unknown, because the fields of the kind follow
    // them in the stream.
    if ((flags & kUpdateVisualEffects) != 0) {
        return ReadVisualEffectChanges(object);
    }
    return true;
}

// Reads a counted list of effects to add or remove and applies each as soon as it is read. If the
// list is cut short, the changes before the cut remain in force.
bool CQVCMessage::ReadVisualEffectChanges(CQVCObject* object)
{
    const std::uint16_t count = ReadUInt16(16);
    if (IsReadPastEnd()) {
        return false;
    }
    for (std::uint16_t n = 0; n < count; ++n) {
        const std::uint8_t change = ReadUInt8(8);
        const std::uint16_t effect = ReadUInt16(16);
        ObjectId target = kInvalidObjectId;
        std::uint8_t node = 0;
        // Only beams carry a target and a node, so the effect's number decides the length of the
        // entry: 3 bytes for a plain effect, 12 for a beam. The number is not consulted after a
        // short read, when it means nothing.
        if (!IsReadPastEnd() && IsBeamVisualEffect(effect) != 0) {
            target = ReadId(*this);
            node = ReadUInt8(8);
        }
        if (IsReadPastEnd()) {
            return false;
        }
        // Goes on with the next entry instead of returning, so that the rest of the list is still
        // taken from the stream.
        if (object == nullptr) {
            continue;
        }
        // Another letter than these two changes nothing, though its entry has been read.
        if (change == 'A') {
            object->AddVisualEffect(effect, 0, target, kInvalidObjectId, node, 0, Vector{});
            // UpdateObjectCommon has already applied a position sent in the same record, so the
            // rumble comes from the object's new place.
            m_app.GetCore()->PlayRumbleAtPosition(effect, kVisualEffectRumble, object->GetPosition());
        } else if (change == 'D') {
            object->RemoveVisualEffect(effect);
        }
    }
    return true;
}

// False means that the record carries no state bits, which is no failure. Whether the four bits
// were really there is left to the callers, who test IsReadPastEnd before using them.
bool CQVCMessage::ReadStateFlags(std::uint32_t flags, StateFlags& state)
{
    if ((flags & kUpdateState) == 0) {
        return false;
    }
    state.hostile = ReadBool();
    state.trapped = ReadBool();
    state.locked = ReadBool();
    state.plot = ReadBool();
    return true;
}

bool CQVCMessage::UpdatePlaceableState(ObjectId id, std::uint32_t flags)
{
    StateFlags state;
    if (!ReadStateFlags(flags, state)) {
        return true;
    }
    if (IsReadPastEnd()) {
        return false;
    }
    CGameObject* const found = m_app.GetGameObject(id);
    if (CQVCPlaceable* const placeable = found != nullptr ? found->AsClientPlaceable() : nullptr) {
        // Works on the placeable's own flags through a reference and changes four of them. The
        // others, such as useable and lockable, stay as the add set them.
        CQVCPlaceable::Flags& kept = placeable->GetFlags();
        kept.hostile = state.hostile;
        kept.trapped = state.trapped;
        kept.locked = state.locked;
        kept.plot = state.plot;
    }
    return true;
}

bool CQVCMessage::UpdateDoorState(ObjectId id, std::uint32_t flags)
{
    StateFlags state;
    if (!ReadStateFlags(flags, state)) {
        return true;
    }
    CGameObject* const found = IsReadPastEnd() ? nullptr : m_app.GetGameObject(id);
    CQVCDoor* const door = found != nullptr ? found->AsClientDoor() : nullptr;
    // A door the client does not have makes the record fail, unlike in UpdatePlaceableState, where
    // an unknown placeable is passed over.
    if (door == nullptr) {
        return false;
    }
    CQVCDoor::Flags& kept = door->GetFlags();
    kept.hostile = state.hostile;
    kept.trapped = state.trapped;
    kept.locked = state.locked;
    kept.plot = state.plot;
    return true;
}

// ---- Progress, the controlled creature and visual effects.

bool CQVCMessage::HandleLoadProgress()
{
    const std::uint8_t done = ReadUInt8(8);
    std::uint8_t count = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    // Keeps the division below from dividing by zero.
    if (count == 0) {
        count = 1;
    }
    // The shares of stages 0 to 3 add up to the point on the bar where this stage begins.
    std::int32_t before = 0;
    for (std::int32_t stage = 0; stage < kProgressStage; ++stage) {
        before += m_app.GetLoadBarStageShare(stage);
    }
    const double share = static_cast<double>(m_app.GetLoadBarStageShare(kProgressStage));
    // If the earlier stages took 60 and this one has a share of 40, then 5 done of 10 gives 20 and
    // a position of 80. The division is done in floating point, since whole numbers would give 0
    // until the last step.
    const auto position = static_cast<std::int32_t>(static_cast<double>(done) / count * share) + before;
    m_app.SetLoadBarPosition(position, 1);
    // One frame is run for each progress record, so the loading screen can move on while the pass
    // is still being read.
    if (CServerHostLink* const host = GetServerHostLink()) {
        host->PumpLoadingFrame(kProgressFrameSeconds);
    }
    // The last step reports the area as loaded, after the bar has been moved to its final place.
    if (done == count) {
        SendAreaLoaded();
    }
    return true;
}

bool CQVCMessage::HandleControlledCreature(ObjectId id)
{
    // Cleared before any test, so the wait for a leader change also ends when the message is
    // refused.
    m_app.SetLeaderChangePending(false);
    // Kept before the id is replaced, since the player's entry, the old marker and the answer to
    // the server all depend on it.
    const ObjectId previous = m_app.GetPlayerCreatureId();
    // The server lets go of the creature the player steered with the
    // invalid id; any other id must name a creature the client has.
    if (id == kInvalidObjectId) {
        m_app.SetPlayerCreatureId(kInvalidObjectId);
        return true;
    }
    CQVCCreature* const creature = m_app.GetCreatureById(id);
    CQVCModule* const module = m_app.GetModule();
    // All of this is tested before the id changes, so a refusal leaves the player with the
    // previous creature.
    if (creature == nullptr || module == nullptr || module->GetCamera() == nullptr) {
        return false;
    }
    m_app.SetPlayerCreatureId(id);
    m_app.AttachPlayerControl();
    if (CQVCPlayer* const player = m_app.FindPlayerByCreatureId(previous); player != nullptr && previous != id) {
        player->creatureId = id;
    }
    // Naming the same creature again attaches the control anew, but no marker moves and no answer
    // is sent.
    if (previous == id) {
        return true;
    }
    if (CQVCArea* const area = module->GetArea();
        area != nullptr && (area->GetProperties().flags & kAreaShowsControlledMarker) != 0) {
        creature->AddVisualEffect(kControlledMarker, 0, kInvalidObjectId, kInvalidObjectId, 0, 0, Vector{});
        // The previous creature may no longer be on the client, or there may have been none. The
        // new one has its marker either way.
        if (CQVCCreature* const old = m_app.GetCreatureById(previous)) {
            old->RemoveVisualEffect(kControlledMarker);
        }
    }
    SendEmpty(MessageMajor::Party, kPartyControlledChanged);
    return true;
}

// Makes a creature that exists only to carry a visual effect at a place. It returns null when
// there is no area or table, when the model does not load, or when the table refuses it. Up to the
// release the local pointer owns it, so a failure leaves nothing behind.
CQVCCreature* CQVCMessage::MakeProxy(const Vector& position, std::uint32_t lifetimeMs)
{
    CQVCArea* const area = GetUpdateArea();
    CGameObjectTable* const table = m_app.GetObjectTable();
    if (area == nullptr || table == nullptr) {
        return nullptr;
    }
    auto proxy = std::make_unique<CQVCCreature>();
    if (!proxy->LoadModel(CExoText(kProxyModel), CQVCAnimBase::kPartModel, CQVCCreature::kBodyModelKind)) {
        return nullptr;
    }
    if (!proxy->AddToObjectTableUnderNewId(*table)) {
        return nullptr;
    }
    CQVCCreature* const made = proxy.release();
    made->SetArea(area);
    if (CQVCObjectUpdateList* const list = m_app.GetObjectUpdateList()) {
        list->AddObject(*made);
    }
    made->AttachToScene(area->GetScene());
    made->SetPosition(position);
    made->SetLastKnownPosition(position);
    made->SetAppearanceRow(kProxyAppearance);
    made->SetPresenceTimed(1, 1, lifetimeMs, 0);
    made->SetLeaving(true);
    return made;
}

bool CQVCMessage::HandleVisualEffectAt()
{
    const ObjectId target = ReadId(*this);
    const std::uint16_t effect = ReadUInt16(16);
    // Tested this early because the effect's number decides which layout the rest of the message
    // has.
    if (IsReadPastEnd()) {
        return false;
    }
    const Vector location = ReadVector();
    const auto carrierOf = [this](ObjectId id) -> CQVCObject* {
        CGameObject* const found = id != kInvalidObjectId ? m_app.GetGameObject(id) : nullptr;
        if (found == nullptr || (found->AsClientCreature() == nullptr && found->AsClientPlaceable() == nullptr &&
                                 found->AsClientDoor() == nullptr)) {
            return nullptr;
        }
        return found->AsClientObject();
    };
    if (IsBeamVisualEffect(effect) != 0) {
        ObjectId source = ReadId(*this);
        const ObjectId second = ReadId(*this);
        const std::uint8_t sourceNode = ReadUInt8(8);
        const std::uint8_t targetNode = ReadUInt8(8);
        const Vector sourceLocation = ReadVector();
        // The duration is sent only when no target is named, so this test decides how many bytes
        // are read as well as how long the beam lasts.
        const bool timed = target == kInvalidObjectId;
        const float duration = timed ? ReadFloat(32) : 0.0f;
        // A duration becomes milliseconds: it must be a time a stand-in can
        // live.
        constexpr float kLongestSeconds = 86400.0f;
        // The limits are tested before the conversion below, because turning a negative or too
        // large float into an unsigned integer has no defined result. The longest time, 86400
        // seconds, makes 86400000 milliseconds and fits into 32 bits.
        if (IsReadPastEnd() || !location.IsFinite() || !sourceLocation.IsFinite() || !std::isfinite(duration) ||
            duration < 0.0f || duration > kLongestSeconds) {
            return false;
        }
        // A duration of 2.5 gives 2500 milliseconds. A duration of 0, which is also what a beam
        // with a named target has, gives the default of 6000.
        const std::uint32_t lifetime =
            duration > 0.0f ? static_cast<std::uint32_t>(duration * 1000.0f) : kBeamProxyMs;
        if (carrierOf(source) == nullptr) {
            if (CQVCCreature* const proxy = MakeProxy(sourceLocation, lifetime)) {
                source = proxy->GetId();
            }
        }
        CQVCObject* carrier = carrierOf(target);
        if (carrier == nullptr) {
            carrier = MakeProxy(location, lifetime);
        }
        if (carrier == nullptr) {
            return false;
        }
        // The second argument is 0 for a beam with a duration and 1 for one without. The location
        // is passed on only when no target was named.
        carrier->AddVisualEffect(effect, duration > 0.0f ? 0 : 1, source, second, sourceNode, targetNode,
                                 target != kInvalidObjectId ? Vector{} : location);
        m_app.GetCore()->PlayRumbleAtPosition(effect, kVisualEffectRumble, carrier->GetPosition());
        return true;
    }
    // A plain effect ends with its location, so data left over means that the message is not what
    // it seems and it is refused.
    if (IsReadPastEnd() || HasUnreadData() || !location.IsFinite()) {
        return false;
    }
    CQVCObject* carrier = nullptr;
    if (target != kInvalidObjectId) {
        CGameObject* const found = m_app.GetGameObject(target);
        carrier = found != nullptr ? found->AsClientObject() : nullptr;
    } else {
        carrier = MakeProxy(location, kPlainProxyMs);
    }
    if (carrier == nullptr) {
        return false;
    }
    carrier->AddVisualEffect(effect, 1, kInvalidObjectId, kInvalidObjectId, 0, 0, location);
    m_app.GetCore()->PlayRumbleAtPosition(effect, kVisualEffectRumble, carrier->GetPosition());
    return true;
}
