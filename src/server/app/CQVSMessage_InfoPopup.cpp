// What an examined creature, item, placeable or door looks like to the
// player (major 27): the examining player's answers to 'p' 6/5.
#include "server/app/CQVSMessage.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// Builds the three replies to an examine command, each as BeginWrite, a fixed run of fields and
// one Send whose result is returned. The field order is the message's layout, and a flag or a
// count stands ahead of the parts that vary in length. An object that is gone is treated
// differently by each: the creature reply is not sent, the item reply carries the invalid id, and
// the placeable or door reply goes out empty.
constexpr std::uint16_t kPortraitByName = 0xFFFE;

} // namespace

bool CQVSMessage::SendInfoPopupCreature(std::uint32_t playerId, CQVSCreature& examiner, ObjectId creatureId)
{
    // Looked up before BeginWrite, so a missing creature leaves no message half written.
    CQVSCreature* const creature = FindServerCreature(creatureId);
    if (creature == nullptr) {
        return false;
    }
    const CQVSCreatureStatistics& stats = creature->GetStatistics();
    BeginWrite(128, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(creatureId);
    WriteLocStringForPlayer(stats.Description, 0);
    WriteBool(true);
    WriteLocStringForPlayer(stats.FirstName, 0);
    WriteLocStringForPlayer(stats.LastName, 0);
    const std::uint16_t portraitId = creature->GetPortraitId();
    WriteUInt16(portraitId, 16);
    // 0xFFFE and 0xFFFF are followed by the portrait's name; 0xFFFD and below stand alone.
    if (portraitId >= kPortraitByName) {
        WriteResName(creature->GetPortraitResName(), 16);
    }
    WriteUInt8(static_cast<std::uint8_t>(creature->GetHealthBand()), 8);
    WriteUInt8(static_cast<std::uint8_t>(examiner.GetAttitudeTo(creatureId)), 8);
    // One float serves two meanings: a player character of total level 12 sends 12.0, any other
    // creature its challenge rating.
    WriteFloat(32, stats.IsPC != 0 ? static_cast<float>(stats.GetTotalLevel(0)) : stats.ChallengeRating);
    return Send(playerId, kMajorGuiInfoPopup, kGuiInfoCreature);
}

// The examiner may be null; the item then shows as not usable and its level as not met.
bool CQVSMessage::SendInfoPopupItem(std::uint32_t playerId, CQVSCreature* examiner, ObjectId itemId)
{
    CQVSItem* const item = FindServerItem(itemId);
    BeginWrite(128, static_cast<std::int32_t>(playerId), 0);
    if (item == nullptr) {
        WriteObjectId(kInvalidObjectId);
        return Send(playerId, kMajorGuiInfoPopup, kGuiInfoItem);
    }
    WriteObjectId(itemId);
    WriteBool(true);
    WriteBool(examiner != nullptr && examiner->IsItemUsable(item) != 0);
    // The identified description wins when it has text for this player; otherwise the plain one is
    // sent.
    WriteLocStringForPlayer(HasTextForPlayer(item->identifiedDescription) ? item->identifiedDescription
                                                                           : item->description,
                            0);
    const std::uint8_t required = item->GetRequiredLevel();
    const bool levelMet = examiner != nullptr && examiner->GetStatistics().GetTotalLevel(0) >= required;
    WriteBool(levelMet);
    // The flag just written tells the reader whether this byte follows. With a required level of
    // 5, an examiner of level 3 gets false and then 5, one of level 5 gets true and no byte.
    if (!levelMet) {
        WriteUInt8(required, 8);
    }
    WriteInt32(item->charges, 32);
    WriteInt32(static_cast<std::int32_t>(item->ComputeCost()), 32);
    // The count must agree with the loop below, as the entries have no end mark. Each takes 2 + 2
    // + 2 + 1 = 7 bytes, so three properties add 21.
    WriteUInt16(static_cast<std::uint16_t>(item->GetUsePropertyCount()), 16);
    for (std::int32_t index = 0; index < item->GetUsePropertyCount(); ++index) {
        const CQVItemPropertyEntry& property = *item->GetUseProperty(index);
        WriteUInt16(property.kind, 16);
        WriteUInt16(property.subtype, 16);
        WriteUInt16(property.costValue, 16);
        WriteUInt8(property.parameterValue, 8);
    }
    return Send(playerId, kMajorGuiInfoPopup, kGuiInfoItem);
}

// Any minor other than the placeable one is looked up as a door.
bool CQVSMessage::SendInfoPopupDescribed(std::uint32_t playerId, std::uint8_t minor, ObjectId objectId)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    const CExoLocText* description = nullptr;
    if (minor == kGuiInfoPlaceable) {
        if (const CQVSPlaceable* const placeable = GetServerExoApp()->FindPlaceable(objectId)) {
            description = &placeable->description;
        }
    } else if (const CQVSDoor* const door = GetServerExoApp()->FindDoor(objectId)) {
        description = &door->description;
    }
    if (description != nullptr) {
        WriteObjectId(objectId);
        WriteLocStringForPlayer(*description, 0);
    }
    return Send(playerId, kMajorGuiInfoPopup, minor);
}
