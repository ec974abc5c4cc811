// A developer's view of one object (major 33), the server's answer to the
// client's debug request ('p' 6/21): a creature's faction, health and
// belongings, an item's static properties, a placeable's saves and
// template, an area's tag. Each answer goes to the asking player only.
#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVInventory.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr std::int32_t kTextBits = 32;

} // namespace

// Finds the object once just to learn its type; the method chosen looks it up again as that type.
// An unknown id or any other type returns false and nothing is sent.
bool CQVSMessage::SendDebugInfo(std::uint32_t playerId, ObjectId object)
{
    CServerExoApp* const server = GetServerExoApp();
    const CGameObject* const found = server != nullptr ? server->FindGameObject(object) : nullptr;
    if (found == nullptr) {
        return false;
    }
    switch (found->GetObjectType()) {
    case kObjectTypeArea: return SendDebugInfoArea(playerId, object);
    case kObjectTypeCreature: return SendDebugInfoCreature(playerId, object);
    case kObjectTypeItem: return SendDebugInfoItem(playerId, object);
    case kObjectTypePlaceable: return SendDebugInfoPlaceable(playerId, object);
    default: return false;
    }
}

bool CQVSMessage::SendDebugInfoCreature(std::uint32_t playerId, ObjectId creatureId)
{
    CQVSCreature* const creature = FindServerCreature(creatureId);
    const CQVSFaction* const faction = creature != nullptr ? creature->LookUpFaction() : nullptr;
    // This one test covers a missing creature as well, since the faction is only looked up on a
    // creature that was found. It stands before BeginWrite, so no half-written answer is started.
    if (faction == nullptr) {
        return false;
    }
    const CQVSCreatureStatistics& stats = creature->GetStatistics();
    BeginWrite(256, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(creatureId);
    WriteText(creature->tag, kTextBits);
    WriteText(faction->GetName(), kTextBits);
    WriteResName(creature->GetConversationResName(), 16);
    WriteInt16(static_cast<std::int16_t>(creature->hitPoints), 16);
    WriteInt16(creature->maxHitPoints, 16);
    WriteInt16(creature->ComputeArmorClass(), 16);
    WriteInt32(creature->aiLevel, 32);
    WriteFloat(32, stats.ChallengeRating);
    const CQVSArea* const area = creature->LookUpArea();
    // Without an area an empty text is written instead, so the fields after it keep their place.
    WriteText(area != nullptr ? area->GetTag() : CExoText(), kTextBits);

    // The slots that hold an item, as their bits, then their items' tags
    // from the lowest bit up.
    const CQVInventory& inventory = creature->GetInventory();
    std::uint32_t mask = 0;
    std::vector<const CQVSItem*> equipped;
    for (std::int32_t index = 0; index < CQVInventory::kSlotCount; ++index) {
        if (const CQVSItem* const item = FindServerItem(inventory.GetSlotId(index))) {
            // Items in slots 0 and 4 give 1 + 16 = 17, followed by two tags, the one of slot 0
            // first. The mask has 32 bits, so the number of slots must not grow beyond 32.
            mask |= 1u << index;
            equipped.push_back(item);
        }
    }
    // The items are gathered before this point because the mask has to go out ahead of the tags:
    // its set bits tell the reader how many texts follow and which slots they belong to.
    WriteUInt32(mask, 32);
    for (const CQVSItem* const item : equipped) {
        WriteText(item->tag, kTextBits);
    }

    // Ids the repository keeps for items already gone are left out: the
    // count says how many tags follow.
    const CQVItemRepository& repository = creature->GetItemRepository(1);
    std::vector<const CQVSItem*> carried;
    for (std::int32_t position = 0; position < repository.GetCount(); ++position) {
        if (const CQVSItem* const item = repository.GetItemAt(position)) {
            carried.push_back(item);
        }
    }
    // The count is that of the gathered items, not the repository's own: with 5 ids of which 2
    // find no item, 3 is written and 3 tags follow.
    WriteUInt32(static_cast<std::uint32_t>(carried.size()), 32);
    for (const CQVSItem* const item : carried) {
        WriteText(item->tag, kTextBits);
    }
    return Send(playerId, MessageMajor::DebugInfo, kDebugInfoCreature);
}

bool CQVSMessage::SendDebugInfoItem(std::uint32_t playerId, ObjectId itemId)
{
    CQVSItem* const item = FindServerItem(itemId);
    if (item == nullptr) {
        return false;
    }
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(itemId);
    WriteText(item->tag, kTextBits);
    // The reader learns from this number how many entries come next, so it has to agree with the
    // length of the list walked below. Of each property just the kind is sent.
    WriteInt32(item->GetStaticPropertyCount(), 32);
    for (const CQVItemPropertyEntry& property : item->staticProperties) {
        WriteUInt16(property.kind, 16);
    }
    return Send(playerId, MessageMajor::DebugInfo, kDebugInfoItem);
}

bool CQVSMessage::SendDebugInfoPlaceable(std::uint32_t playerId, ObjectId placeableId)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSPlaceable* const placeable = server != nullptr ? server->FindPlaceable(placeableId) : nullptr;
    const CQVSFactionRegistry* const factions = server != nullptr ? server->GetFactionRegistry() : nullptr;
    // The faction is looked up only if both the placeable and the registry were found, so the
    // single test below stands for a missing server, placeable, registry or faction.
    const CQVSFaction* const faction =
        placeable != nullptr && factions != nullptr
            ? factions->GetFactionById(static_cast<std::int32_t>(placeable->faction))
            : nullptr;
    if (faction == nullptr) {
        return false;
    }
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(placeableId);
    // The name is a localized string written for the asking player, unlike the tag after it, which
    // goes out as plain text. The fields carry no labels, so their order and widths are part of
    // the message's format.
    WriteLocStringForPlayer(placeable->name, 0);
    WriteText(placeable->tag, kTextBits);
    WriteUInt8(static_cast<std::uint8_t>(placeable->hardness), 8);
    WriteInt16(static_cast<std::int16_t>(placeable->hitPoints), 16);
    WriteUInt8(placeable->fortitude, 8);
    WriteUInt8(placeable->reflex, 8);
    WriteUInt8(placeable->will, 8);
    WriteResName(placeable->templateResRef, 16);
    WriteText(faction->GetName(), kTextBits);
    return Send(playerId, MessageMajor::DebugInfo, kDebugInfoPlaceable);
}

// The shortest of the answers: the id and the tag. The id is written back as in the other answers,
// so the client can tell which object is meant.
bool CQVSMessage::SendDebugInfoArea(std::uint32_t playerId, ObjectId areaId)
{
    const CQVSArea* const area = FindServerArea(areaId);
    if (area == nullptr) {
        return false;
    }
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(areaId);
    WriteText(area->GetTag(), kTextBits);
    return Send(playerId, MessageMajor::DebugInfo, kDebugInfoArea);
}
