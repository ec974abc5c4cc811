// The game object family's messages outside the update pass: a creature's
// equipment models to re-attach, and the client's own game object records,
// which are debugging tools and taken only while the cheat switch is on.
#include <array>
#include <memory>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSArea.h"

namespace {

// The client's records, by their letter.
constexpr std::int8_t kRecordAddItem = 'A';
constexpr std::int8_t kRecordSummonCreature = 'C';
constexpr std::int8_t kRecordSummonMember = 'M';
constexpr std::int8_t kRecordDelete = 'D';
constexpr std::int8_t kRecordGender = 'G';
constexpr std::int8_t kRecordHead = 'H';
constexpr std::int8_t kRecordBody = 'T';
constexpr std::int8_t kRecordFurther = 'L';
constexpr std::int8_t kRecordAppearance = 'P';
constexpr std::int8_t kRecordAppearanceRow = 'R';
// The movement rate row an appearance row change sets.
constexpr std::uint32_t kAppearanceRowMovementRate = 7;

// The further appearance byte an 'L' index sets; null for the indexes that
// change nothing.
std::uint8_t* FurtherAppearanceByte(CQVSCreatureStatistics& statistics, std::uint8_t index)
{
    switch (index) {
    case 0:
        return &statistics.Color_Skin;
    case 1:
        return &statistics.Color_Hair;
    case 6:
        return &statistics.Color_Tattoo1;
    case 7:
        return &statistics.Color_Tattoo2;
    default:
        return nullptr;
    }
}

} // namespace

bool CQVSMessage::SendReattachEquipment(ObjectId creature)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return false;
    }
    bool sent = true;
    for (const auto& player : server->GetPlayers()) {
        if (player->FindSentObjectState(creature) == nullptr) {
            continue;
        }
        BeginWrite(8, static_cast<std::int32_t>(player->GetPlayerId()), 0);
        WriteObjectId(creature);
        sent = Send(player->GetPlayerId(), kMajorGameObject, kGameObjectReattachEquipment) && sent;
    }
    return sent;
}

bool CQVSMessage::HandleGameObjUpdate(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kGameObjectUpdate || IsReadPastEnd()) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    // No client sends these records: they stand for debugging tools and are
    // taken only while the server's cheat switch is on.
    if (server == nullptr || server->GetCheatsEnabled() == 0 || server->GetCurrentModule() == nullptr ||
        server->GetObjectTable() == nullptr || m_netLayer == nullptr) {
        return false;
    }
    const std::int8_t letter = ReadInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    switch (letter) {
    case kRecordAddItem:
        return HandleClientItemAdd();
    case kRecordSummonCreature:
    case kRecordSummonMember:
        return HandleClientSummon(player, letter == kRecordSummonCreature
                                              ? CQVSEffectListHandler::kTypeSummonCreature
                                              : CQVSEffectListHandler::kTypeSummonPartyMember);
    case kRecordDelete: {
        const ObjectId id = ReadObjectId();
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        // Only an item goes; every other object stays in the table.
        CQVSItem* const item = server->FindItem(id);
        if (item == nullptr) {
            return false;
        }
        delete item;
        return true;
    }
    case kRecordGender:
    case kRecordHead:
    case kRecordBody:
    case kRecordFurther:
    case kRecordAppearance:
    case kRecordAppearanceRow:
        return HandleClientAppearance(letter);
    default:
        return false;
    }
}

bool CQVSMessage::HandleClientItemAdd()
{
    ReadObjectId();
    const Vector place{ReadFloat(32), ReadFloat(32), ReadFloat(32)};
    const std::uint8_t variation = ReadUInt8(8);
    ReadUInt8(8);
    ReadUInt8(8);
    const CResName name = ReadResName(16);
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    // The template names a file and the place bounds a search: a name with
    // a folder in it, or a place that is no point, is refused.
    if (!CResName::IsPlainName(CExoText(name.GetCString())) || !place.IsFinite()) {
        return false;
    }
    CQVSArea* const area = GetServerExoApp()->GetCurrentModule()->GetCurrentArea();
    if (area == nullptr) {
        return true;
    }
    auto item = std::make_unique<CQVSItem>();
    if (item->ReadTemplate(name) == 0) {
        return true;
    }
    if (variation != 0) {
        item->modelVariation = variation;
    }
    item.release()->PlaceInArea(area, 1, place);
    return true;
}

bool CQVSMessage::HandleClientSummon(CQVSPlayer& player, std::uint16_t effectType)
{
    const ObjectId id = ReadObjectId();
    const Vector place{ReadFloat(32), ReadFloat(32), ReadFloat(32)};
    const CExoText text = ReadText(32);
    // The summon sets its creature down at the place: one that is no point
    // is refused, as an item's is.
    if (IsReadPastEnd() || HasUnreadData() || !place.IsFinite()) {
        return false;
    }
    CQVSObject* const target = FindServerObject(player.GetControlledObject());
    if (target == nullptr) {
        return false;
    }
    auto effect = std::make_unique<CGameEffectData>(1);
    effect->type = effectType;
    effect->SetObjectId(0, id);
    effect->SetFloat(0, place.x);
    effect->SetFloat(1, place.y);
    effect->SetFloat(2, place.z);
    effect->SetText(0, text);
    effect->SetDurationType(0);
    target->ApplyGameEffect(effect.release(), 0, 0);
    return true;
}

bool CQVSMessage::HandleClientAppearance(std::int8_t letter)
{
    const ObjectId id = ReadObjectId();
    std::uint16_t wide = 0;
    std::array<std::uint8_t, 4> values{};
    switch (letter) {
    case kRecordFurther:
        values[0] = ReadUInt8(8);
        values[1] = ReadUInt8(8);
        break;
    case kRecordAppearance:
        wide = ReadUInt16(16);
        for (std::uint8_t& value : values) {
            value = ReadUInt8(8);
        }
        break;
    case kRecordAppearanceRow:
        wide = ReadUInt16(16);
        break;
    default:
        values[0] = ReadUInt8(8);
        break;
    }
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    CQVSCreature* const creature = FindServerCreature(id);
    if (creature == nullptr) {
        return false;
    }
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    switch (letter) {
    case kRecordGender:
        statistics.Gender = values[0];
        break;
    case kRecordHead:
        statistics.Appearance_Head = values[0];
        break;
    case kRecordBody:
        statistics.Phenotype = values[0];
        break;
    case kRecordFurther:
        if (std::uint8_t* const further = FurtherAppearanceByte(statistics, values[0])) {
            *further = values[1];
        }
        break;
    case kRecordAppearance:
        statistics.Appearance_Type = wide;
        statistics.Phenotype = values[0];
        statistics.Gender = values[1];
        statistics.Color_Skin = values[2];
        statistics.Color_Hair = values[3];
        creature->ApplyAppearanceColumns(1);
        break;
    default:
        statistics.Appearance_Type = wide;
        statistics.SetMovementRate(kAppearanceRowMovementRate);
        creature->ApplyAppearanceRadii();
        break;
    }
    return true;
}
