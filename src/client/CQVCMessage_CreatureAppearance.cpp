// The creature's looks and visible equipment ('P' of type 5): the changes
// gather in a copy of the creature's appearance record, which decides the
// parts of the model to build again; the equipment entries fill and empty
// the head, body and hand slots with client items made or reused on the
// way; then the model is rebuilt, at once while the module loads and a
// moment later otherwise, and the hands take their weapons.
#include <memory>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCPlayer.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "resources/C2DA.h"
#include "resources/CQVSoundSetTable.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// Bits of the record's flag word. A part of the record is present only if its bit is set, and the
// parts come in a fixed order that does not follow the bit values.
constexpr std::uint16_t kNames = 0x400;
constexpr std::uint16_t kAppearanceRow = 0x1;
constexpr std::uint16_t kSoundSet = 0x2000;
constexpr std::uint16_t kEquipment = 0x200;
constexpr std::uint8_t kModelTypeParts = 1;
// The deferred rebuild waits this long, in milliseconds.
constexpr std::uint32_t kRebuildDelayMs = 500;

// The appearance bytes in the order the record carries them.
struct AppearanceByte {
    std::uint16_t flag;
    std::uint8_t CQVCCreature::AppearanceRecord::*field;
};

// The record's appearance row's looping sound: the "Looping" cell of the
// "AppearanceSndSet" row the appearance's "SoundAppType" names; empty for
// none.
CResName LoopingAppearanceSound(std::uint16_t appearance)
{
    // Goes from the appearance row to its sound row and from there to the cell. The tests stop at
    // the first failure, so soundRow is not used until it has been filled.
    const C2DA* const appearances = GetRulesTable(CQVRulesTableSet::Appearance);
    const C2DA* const sounds = GetRulesTable(CQVRulesTableSet::AppearanceSndSet);
    std::int32_t soundRow = -1;
    CExoText looping;
    if (appearances == nullptr || sounds == nullptr ||
        !appearances->GetInt(appearance, CExoText("SoundAppType"), soundRow) ||
        !sounds->GetString(soundRow, CExoText("Looping"), looping) || looping.IsEmpty()) {
        return CResName();
    }
    if (!CQVCObject::IsResourceName(looping)) {
        const std::string warning = "The appearance sound row " + std::to_string(soundRow) +
                                    " loops a sound that is no resource name: none is played";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return CResName();
    }
    return CResName(looping.GetChars());
}

} // namespace

// Gives the sound file of a sound set row, or an empty name for no sound set and for a file name
// that cannot be used.
CResName CQVCMessage::SoundSetFile(std::uint16_t row) const
{
    if (row == CQVCCreature::kNoSoundSet) {
        return CResName();
    }
    std::unique_ptr<CQVSoundSetTable>& table = m_app.GetCore()->soundSets;
    // The table is made on first use and kept in the core, so later creatures share it. The test
    // for no sound set comes first and does not load it.
    if (table == nullptr) {
        table = std::make_unique<CQVSoundSetTable>();
    }
    const CResName file = table->GetResName(row);
    if (file.IsSet() && !CQVCObject::IsResourceName(CExoText(file.GetCString()))) {
        const std::string warning = "The sound set row " + std::to_string(row) +
                                    " names a file that is no resource name: the creature has no voice";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return CResName();
    }
    return file;
}

// Applies one record. Names, looping sound and sound set take effect while reading; the looks and
// the hands' items wait until the reading is over. Reads must keep the same order and widths as
// SkipCreatureAppearance, or the records that follow are read from the wrong place.
bool CQVCMessage::HandleCreatureAppearance()
{
    const ObjectId id = static_cast<ObjectId>(ReadUInt64());
    const std::uint16_t flags = ReadUInt16(16);
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCModule* const module = m_app.GetModule();
    CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    // A creature the client lacks, or one outside any area, has its record
    // read and dropped: the records after it stay in step.
    CQVCCreature* const creature = area != nullptr ? m_app.GetCreatureById(id) : nullptr;
    if (creature == nullptr) {
        // False is returned here even when the record was skipped cleanly, so the result alone
        // does not tell a broken body from an absent creature.
        SkipCreatureAppearance(flags);
        return false;
    }
    if ((flags & kNames) != 0) {
        const CExoText first = ReadLocText();
        const CExoText last = ReadLocText();
        if (IsReadPastEnd()) {
            return false;
        }
        creature->SetNames(first, last);
    }

    // The untouched copy is what the new values are compared with later; the changes go into the
    // second copy, and the creature keeps its old record until the end.
    const CQVCCreature::AppearanceRecord current = creature->GetAppearanceRecord();
    CQVCCreature::AppearanceRecord working = current;
    // This must be noted before any rebuild, because both the choice of a full rebuild and the
    // restart of the animation at the end depend on it.
    const bool hadModel = creature->GetModelPart(CQVCAnimBase::kPartModel) != nullptr;
    if ((flags & kAppearanceRow) != 0) {
        const std::uint16_t row = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        // A record that repeats the same row leaves the running sound alone. A new row stops the
        // old sound even if it has none of its own.
        if (row != working.appearance) {
            creature->StopAppearanceSound();
            const CResName sound = LoopingAppearanceSound(row);
            if (sound.IsSet()) {
                creature->StartAppearanceSound(sound);
            }
        }
        working.appearance = row;
    }
    using Record = CQVCCreature::AppearanceRecord;
    // The order of this table is the order of the bytes in the message, so entries must not be
    // sorted by flag.
    static constexpr AppearanceByte kBytes[] = {
        {0x2, &Record::body},       {0x4, &Record::gender},    {0x80, &Record::head},
        {0x8000, &Record::head2},   {0x800, &Record::texture1}, {0x1000, &Record::texture2},
    };
    for (const AppearanceByte& byte : kBytes) {
        if (byte.flag == 0x8000 && (flags & 0x4000) != 0) {
            // The head flag comes between the head and the second head.
            working.headFlag = ReadBool();
        }
        if ((flags & byte.flag) != 0) {
            working.*byte.field = ReadUInt8(8);
        }
    }
    // The bits follow one another from 0x8: n = 0 tests 0x8, n = 1 tests 0x10, n = 2 tests 0x20.
    for (std::size_t n = 0; n < working.further.size(); ++n) {
        if ((flags & (0x8u << n)) != 0) {
            working.further[n] = ReadUInt8(8);
        }
    }
    // One test covers the bytes above. A failure here discards the working copy, so no half-read
    // looks reach the creature.
    if (IsReadPastEnd()) {
        return false;
    }
    if ((flags & kSoundSet) != 0) {
        const std::uint16_t soundSet = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        creature->SetSoundSet(soundSet, SoundSetFile(soundSet));
    }

    std::uint32_t mask = 0;
    // The values are compared rather than the flags, so a record that repeats what the creature
    // already has asks for no rebuild. A creature without a model gets a full one in any case.
    const bool wholeBody = working.appearance != current.appearance || working.body != current.body ||
                           working.gender != current.gender || !hadModel;
    if (wholeBody) {
        mask |= CQVCCreature::kRebuildAll;
    }
    if (working.head != current.head || working.head2 != current.head2 || working.headFlag != current.headFlag) {
        mask |= CQVCCreature::kRebuildHead;
    }
    if (working.texture1 != current.texture1) {
        mask |= CQVCCreature::kRebuildTexture1;
    }
    if (working.texture2 != current.texture2) {
        mask |= CQVCCreature::kRebuildTexture2;
    }

    // What is to happen to one hand. Without changing the hand stays as it is; with changing and
    // no item it is emptied. The change is held back until the model has been dealt with, as the
    // steps below run in that order.
    struct Hand {
        bool changing = false;
        CQVCItem* item = nullptr;
        bool powered = false;
    };
    Hand right;
    Hand left;
    bool failed = false;
    if ((flags & kEquipment) != 0) {
        const std::uint8_t count = ReadUInt8(8);
        // From here on a failure ends the reading but not the method: entries already taken are
        // still applied, and false is returned at the end.
        failed = IsReadPastEnd();
        for (std::uint8_t n = 0; n < count && !failed; ++n) {
            const std::uint8_t letter = ReadUInt8(8);
            const ObjectId itemId = static_cast<ObjectId>(ReadUInt64());
            const std::uint32_t slot = ReadUInt32(32);
            const bool hand = slot == CQVCCreature::kSlotRightHand || slot == CQVCCreature::kSlotLeftHand;
            // The powered bit is present only for the two hand slots. The test of hand comes first
            // so that no bit is read for another slot.
            const bool powered = hand && ReadBool();
            if (IsReadPastEnd()) {
                failed = true;
                break;
            }
            Hand* const changed = slot == CQVCCreature::kSlotRightHand  ? &right
                                  : slot == CQVCCreature::kSlotLeftHand ? &left
                                                                        : nullptr;
            // D empties a slot and has no item data behind it. For a hand this is just noted; the
            // other slots are emptied at once.
            if (letter == 'D') {
                if (changed != nullptr) {
                    *changed = Hand{true, nullptr, powered};
                    continue;
                }
                // Head and body also change the record, as the creature's own model is built from
                // it, and so ask for their part of the rebuild.
                if (slot == CQVCCreature::kSlotHead) {
                    working.headItem = kInvalidObjectId;
                    mask |= CQVCCreature::kRebuildHead;
                } else if (slot == CQVCCreature::kSlotBody) {
                    working.bodyArmour = false;
                    working.armourValues.fill(0);
                    mask |= CQVCCreature::kRebuildBody;
                }
                creature->SetEquippedItem(slot, nullptr);
                continue;
            }
            // An entry with another letter is taken to end after its slot, so nothing more is read
            // for it.
            if (letter != 'A') {
                continue;
            }
            ItemHead head;
            const bool known = ReadItemHead(head);
            if (IsReadPastEnd()) {
                failed = true;
                break;
            }
            // An item the client already has under this id is used again. A new one is built only
            // if no object at all has the id; an id that belongs to something else leaves item
            // null.
            CQVCItem* item = known ? m_app.GetItemById(itemId) : nullptr;
            if (known && item == nullptr && m_app.GetGameObject(itemId) == nullptr) {
                // The gender comes from the working copy, so a change in this same record already
                // counts.
                item = BuildClientItem(head.baseItem, head.variation, working.gender != 0 ? 'F' : 'M');
                if (item != nullptr) {
                    item->SetObjectId(itemId);
                    // If the table does not take the item, nothing else holds it yet, so it is
                    // deleted here. The null then leads to the warning below.
                    if (!item->AddToObjectTable(*m_app.GetObjectTable())) {
                        delete item;
                        item = nullptr;
                    }
                }
            }
            // An item that cannot be made or filed still has its details
            // read, so that the entries after it read right.
            if (!ReadItemDetails(item != nullptr ? itemId : kInvalidObjectId, head.baseItem)) {
                // The reader's place within the entries is lost, so the later ones cannot be read.
                failed = true;
                break;
            }
            if (item == nullptr) {
                const std::string warning = "A creature's equipment names the item " + std::to_string(itemId) +
                                            " of base item " + std::to_string(head.baseItem) +
                                            ", which the client cannot make: the entry is passed over";
                ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
                continue;
            }
            const CQVBaseItemEntry* const row = item->GetBaseItemRow();
            // For base items of this model type the two part values go into the creature's record,
            // whatever the slot. If several entries have them, the last one wins.
            if (row != nullptr && row->ModelType == kModelTypeParts) {
                working.modelPart1 = head.part1;
                working.modelPart2 = head.part2;
            }
            // Items for the head and the hands need a model of their own. It is loaded if it is
            // missing, and the environment map is set just after such a load, so a reused item
            // with a model is left alone.
            if (slot == CQVCCreature::kSlotHead || hand) {
                if (item->GetModelPart(CQVCAnimBase::kPartModel) == nullptr && item->LoadWorldModel(CQVCAnimBase::kPartModel) &&
                    row != nullptr && row->PartEnvMap == 1) {
                    item->SetEnvironmentMap(1, 1, CExoText("default"));
                }
            }
            item->AttachToScene(area->GetScene());
            if (slot == CQVCCreature::kSlotHead) {
                item->AttachToScene(nullptr);
                // The record keeps the item's id, and the rebuild flag makes the head follow it.
                working.headItem = itemId;
                creature->SetEquippedItem(slot, item);
                mask |= CQVCCreature::kRebuildHead;
            } else if (slot == CQVCCreature::kSlotBody) {
                item->AttachToScene(nullptr);
                working.bodyArmour = false;
                working.armourValues = item->extraBytes;
                working.bodyArmour = true;
                creature->SetEquippedItem(slot, item);
                mask |= CQVCCreature::kRebuildBody;
            } else if (changed != nullptr) {
                *changed = Hand{true, item, powered};
            } else {
                creature->SetEquippedItem(slot, item);
            }
        }
    }

    const std::uint16_t oldRow = current.appearance;
    // The rebuild calls below get only a mask, so the new looks have to be in the creature before
    // they run.
    creature->SetAppearanceRecord(working);
    bool countdown = false;
    if (mask != 0) {
        // During loading the whole model is built at once, whatever the mask says, and a failure
        // ends the method before the hands are handled. Otherwise the change is only begun and the
        // countdown of 500 ms started.
        if (m_app.IsLoadingModule()) {
            if (!creature->ApplyAppearanceChange(CQVCCreature::kRebuildAll)) {
                return false;
            }
        } else {
            creature->BeginAppearanceChange(mask);
            creature->SetRebuildCountdown(kRebuildDelayMs);
            countdown = true;
        }
    }
    // Compared with the row noted before the record was stored; a record that keeps the row leaves
    // the previous appearance as it was.
    if (working.appearance != oldRow) {
        creature->SetPreviousAppearance(oldRow);
    }

    // The left hand is handled before the right, whatever the order of the entries. If a hand was
    // named twice, the last entry counts.
    for (const auto& [slot, hand] :
         {std::pair{CQVCCreature::kSlotLeftHand, left}, std::pair{CQVCCreature::kSlotRightHand, right}}) {
        if (!hand.changing) {
            continue;
        }
        if (hand.item != nullptr) {
            creature->WieldItem(slot, hand.item, hand.powered);
            if (slot == CQVCCreature::kSlotRightHand) {
                creature->SetHandPowered(slot, false);
            }
        } else {
            creature->SetHandPowered(slot, hand.powered);
            creature->SetEquippedItem(slot, nullptr);
        }
    }
    if (wholeBody) {
        creature->AttachToScene(area->GetScene());
    }
    // The failure is reported only now, after the entries read before it have been applied.
    if (failed) {
        return false;
    }

    const ObjectId playerId = m_app.GetPlayerCreatureId();
    // Needed just for the player's own creature, and only when the rebuild was put off.
    if (id == playerId && countdown) {
        creature->SetCameraRefresh(true);
    }
    // Applies only if this call gave the creature its first model. The current animation is
    // started on it, after being set as the looping one again if it loops.
    if (!hadModel && creature->GetModelPart(CQVCAnimBase::kPartModel) != nullptr) {
        if (creature->IsLoopingAnimation(creature->GetCurrentAnimation())) {
            creature->SetLoopingAnimation(creature->GetCurrentAnimation());
        }
        creature->PlayCurrentAnimation();
    }
    return true;
}

// Reads the same fields as HandleCreatureAppearance and keeps none. A field added there must be
// added here at the same place.
void CQVCMessage::SkipCreatureAppearance(std::uint16_t flags)
{
    if ((flags & kNames) != 0) {
        ReadLocText();
        ReadLocText();
    }
    if ((flags & kAppearanceRow) != 0) {
        ReadUInt16(16);
    }
    // The flags are split into two loops because the head flag's single bit lies between them.
    // With 0x4080 set, one byte is read and then one bit.
    for (const std::uint16_t flag : {0x2, 0x4, 0x80}) {
        if ((flags & flag) != 0) {
            ReadUInt8(8);
        }
    }
    if ((flags & 0x4000) != 0) {
        ReadBool();
    }
    for (const std::uint16_t flag : {0x8000, 0x800, 0x1000, 0x8, 0x10, 0x20, 0x40}) {
        if ((flags & flag) != 0) {
            ReadUInt8(8);
        }
    }
    if ((flags & kSoundSet) != 0) {
        ReadUInt16(16);
    }
    if ((flags & kEquipment) == 0) {
        return;
    }
    const std::uint8_t count = ReadUInt8(8);
    // The test for the end stops a short body from running through the full count, which can be up
    // to 255.
    for (std::uint8_t n = 0; n < count && !IsReadPastEnd(); ++n) {
        const std::uint8_t letter = ReadUInt8(8);
        ReadUInt64();
        const std::uint32_t slot = ReadUInt32(32);
        if (slot == CQVCCreature::kSlotRightHand || slot == CQVCCreature::kSlotLeftHand) {
            ReadBool();
        }
        // Only A entries have item data. The invalid id lets the details be read without an item
        // to put them in, and the base item number from the head tells how to read them.
        if (letter == 'A' && !IsReadPastEnd()) {
            ItemHead head;
            ReadItemHead(head);
            if (!IsReadPastEnd()) {
                ReadItemDetails(kInvalidObjectId, head.baseItem);
            }
        }
    }
}
