// A developer's view of one object (major 33): what the server sends of a
// creature, an item or a placeable, written with what the client knows of
// it as lines of the feedback log, each dump framed by rows of asterisks.
// An area's answer, like any id the client has no object of, shows nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCLevelUpStats.h"
#include "client/CQVCMessage.h"
#include "client/CQVCPlaceable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/C2DA.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// Turns one answer about an object into a framed block of text, combining values read from the
// message with values looked up on the client's own copy. HandleDebugInfo reads the id, and the
// type of the client's object picks the function that reads the rest. Each of those functions
// reads its whole body in the sender's field order, tests once for a read past the end, resolves
// its object and the director, and only then writes. A false return therefore leaves no partial
// block in the log.
constexpr std::uint32_t kDebugCategory = 0x10000000;
constexpr const char* kFrame = "******************";
constexpr std::int32_t kTextBits = 32;

// The slots that get a line of their own, in the order they are shown;
// 0x800, 0x1000 and 0x2000 are only counted.
struct SlotLabel {
    // A single bit of the creature's equipment mask. It is compared for equality, so an entry that
    // combined two bits would match nothing.
    std::uint32_t slot;
    const char* label;
};
// Display order is not bit order: 0x100 stands before 0x80. With the three unlabelled slots these
// 15 entries account for all 18 bits.
constexpr SlotLabel kSlotLabels[] = {
    {0x1, "    Head: "},         {0x2, "    Chest: "},         {0x4, "    Boots: "},
    {0x8, "    Arms: "},         {0x10, "    RightHand: "},     {0x20, "    LeftHand: "},
    {0x40, "    Cloak: "},       {0x100, "    RightForeArm: "}, {0x80, "    LeftForeArm: "},
    {0x200, "    Neck: "},       {0x400, "    Belt: "},         {0x4000, "    CWeapon1: "},
    {0x8000, "    CWeapon2: "},  {0x10000, "    CWeapon3: "},  {0x20000, "    CArmor: "},
};
// Covers bits 0 to 17, the highest being 0x20000. Every set bit has a text in the body, so a lower
// limit would leave texts unread and shift the carried count behind them.
constexpr std::int32_t kEquipmentSlots = 18;

// The classes whose spells are counted out by day.
bool HasSpellGain(std::uint8_t classId)
{
    // Both ends count: 3, 4 and 5 pass. Other classes still list their spells but get no
    // SpellsPerDayLeft line.
    return classId >= 3 && classId <= 5;
}

// Copies by length into an owned string, so the result outlives the temporaries that many callers
// pass in.
std::string Chars(const CExoText& text)
{
    return std::string(text.GetChars(), static_cast<std::size_t>(text.Length()));
}

std::string Lower(const CResName& name)
{
    return Chars(name.GetText().ToLower());
}

// Without the table the label stays empty, and the caller's line is still written with nothing
// after its caption.
std::string Label(CQVRulesTableSet::Slot table, std::int32_t row)
{
    CExoText label;
    if (const C2DA* const rows = GetRulesTable(table)) {
        rows->GetString(row, CExoText("LABEL"), label);
    }
    return Chars(label);
}

// Lines bound for the feedback log through the in-game director.
class DebugLines {
public:
    explicit DebugLines(CQVGuiInGameDirector& director) : m_director(director) {}

    void Add(const std::string& line)
    {
        m_director.AddFeedbackMessage(CExoText(line.c_str(), static_cast<int>(line.size())), kDebugCategory, 0);
    }

private:
    // Borrowed, not owned. The callers test their director for null before they build this on the
    // stack.
    CQVGuiInGameDirector& m_director;
};

// The talk-table text of the "STRINGREF" cell of the property's row.
std::string PropertyText(CClientExoApp& app, const C2DA& properties, std::int32_t code)
{
    // A row without a readable STRINGREF gives an empty text, so its property still takes up a
    // line holding only the indent.
    std::int32_t stringRef = 0;
    if (!properties.GetInt(code, CExoText("STRINGREF"), stringRef)) {
        return std::string();
    }
    return Chars(app.GetTlkString(static_cast<std::uint32_t>(stringRef)));
}

} // namespace

// The minor is ignored. The body carries no type that is read here, so the client's own object
// decides which layout the remaining bytes are read by.
bool CQVCMessage::HandleDebugInfo(std::uint8_t)
{
    const auto id = static_cast<ObjectId>(ReadUInt64());
    if (IsReadPastEnd()) {
        return false;
    }
    const CGameObject* const object = m_app.GetGameObject(id);
    if (object == nullptr) {
        return false;
    }
    switch (object->GetObjectType()) {
    case kObjectTypeCreature: return ShowCreatureDebugInfo(id);
    case kObjectTypeItem: return ShowItemDebugInfo(id);
    case kObjectTypePlaceable: return ShowPlaceableDebugInfo(id);
    default: return false;
    }
}

bool CQVCMessage::ShowCreatureDebugInfo(ObjectId id)
{
    // These reads follow the order of the body. Moving one, or skipping a value that is not shown,
    // would misread everything after it.
    const std::string tag = Chars(ReadText(kTextBits));
    const std::string faction = Chars(ReadText(kTextBits));
    const CResName conversation = ReadResName(16);
    const std::int16_t hitPoints = ReadInt16(16);
    const std::int16_t maxHitPoints = ReadInt16(16);
    const std::int16_t armourClass = ReadInt16(16);
    const std::int32_t aiLevel = ReadInt32(32);
    const float challengeRating = ReadFloat(32);
    const std::string areaTag = Chars(ReadText(kTextBits));
    const std::uint32_t mask = ReadUInt32(32);
    std::vector<std::pair<std::uint32_t, std::string>> equipped;
    // A text is present only for a set bit, lowest bit first. A mask of 0x12 has bits 1 and 4 set,
    // so two texts follow: the Chest item, then the RightHand item.
    for (std::int32_t bit = 0; bit < kEquipmentSlots && !IsReadPastEnd(); ++bit) {
        if ((mask & (1u << bit)) != 0) {
            equipped.emplace_back(1u << bit, Chars(ReadText(kTextBits)));
        }
    }
    // A count past what the body holds stops at the first read past its end.
    const std::uint32_t carriedCount = ReadUInt32(32);
    // Grows with the texts actually read. Nothing is reserved from the count, which may be far
    // larger than the body.
    std::vector<std::string> carried;
    for (std::uint32_t index = 0; index < carriedCount && !IsReadPastEnd(); ++index) {
        carried.push_back(Chars(ReadText(kTextBits)));
    }
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCCreature* const creature = m_app.GetCreatureById(id);
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // The area is tested here because its description is used further down without another check.
    if (creature == nullptr || director == nullptr || creature->GetArea() == nullptr) {
        return false;
    }
    const CQVCCreatureStats& stats = creature->GetStats();
    DebugLines lines(*director);
    lines.Add(kFrame);
    lines.Add("FirstName: " + Chars(stats.GetFirstName()) + "    LastName: " + Chars(stats.GetLastName()) +
              "    Tag: " + tag);
    lines.Add("Conversation File: " + Lower(conversation));
    lines.Add("Appearance: " + Label(CQVRulesTableSet::Appearance, creature->GetAppearanceRecord().appearance) +
              "    Race: " + Chars(stats.GetRaceText()) + "    Class: " + Chars(stats.GetClassDescription(' ')));
    lines.Add("Faction: " + faction + "    AI Level: " + std::to_string(aiLevel));
    lines.Add("CurrentHP: " + std::to_string(hitPoints) + "    MaxHP: " + std::to_string(maxHitPoints) +
              "    AC: " + std::to_string(armourClass));
    const Vector position = creature->GetPosition();
    char place[96];
    // Three very large coordinates could need more than 96 characters; snprintf then cuts the text
    // short and still terminates it. Ordinary values fit easily: 1.5 becomes "1.50".
    std::snprintf(place, sizeof place, "%.2f, %.2f, %.2f", static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z));
    lines.Add("Area Name: " + Chars(creature->GetArea()->GetDescription().name) + "    Area Tag: " + areaTag +
              "    Pos: " + place);
    // Counts every set bit, including the three slots without a label, so the number can be higher
    // than the lines below it.
    lines.Add("EquippedItems: " + std::to_string(equipped.size()));
    for (const SlotLabel& slot : kSlotLabels) {
        // Searching the items once per label gives the table's order rather than the body's. A bit
        // occurs at most once in the list, so a label gets one line or none.
        for (const auto& [bit, itemTag] : equipped) {
            if (bit == slot.slot) {
                lines.Add(slot.label + itemTag);
            }
        }
    }
    // By now this equals the number of texts held, since a shorter body has already returned
    // false.
    lines.Add("RepositoryItems: " + std::to_string(carriedCount));
    for (const std::string& itemTag : carried) {
        lines.Add("    " + itemTag);
    }
    lines.Add("KnownSpells: ");
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    // Bounded by the creature's class count and by the fixed number of class slots, whichever is
    // smaller.
    for (std::uint8_t slot = 0; slot < stats.ClassCount && slot < CQVCCreatureStats::kClassSlotCount; ++slot) {
        const std::uint8_t classId = stats.GetClassId(slot);
        // The order matters: rules must be known to exist before the class count is asked for, and
        // the id must be in range before the class is fetched.
        if (rules == nullptr || classId >= rules->GetClassCount() || rules->GetClass(classId) == nullptr) {
            continue;
        }
        lines.Add("    Class: " + Chars(rules->GetClass(classId)->GetNameText()));
        // Only spell level 0 is asked for. A class with none keeps its heading and nothing else.
        const std::int32_t known = stats.GetKnownSpellCount(slot, 0);
        if (known <= 0) {
            continue;
        }
        lines.Add("        Level: 0");
        if (HasSpellGain(classId)) {
            lines.Add("        SpellsPerDayLeft: " + std::to_string(stats.GetSpellsPerDayLeft(slot, 0)));
        }
        for (std::int32_t index = 0; index < known; ++index) {
            const std::int32_t spell = stats.GetKnownSpellAt(slot, 0, static_cast<std::uint32_t>(index));
            // A spell without a table entry is left out silently, so fewer names than known spells
            // may appear.
            if (const CQVSpellEntry* const entry = spells != nullptr ? spells->GetEntry(spell) : nullptr) {
                lines.Add("            " + Chars(entry->GetNameText()));
            }
        }
    }
    char rating[64];
    // 64 characters are enough for any finite float: 17 of caption, at most 43 of number, and the
    // terminator.
    std::snprintf(rating, sizeof rating, "ChallengeRating: %.2f", static_cast<double>(challengeRating));
    lines.Add(rating);
    lines.Add(kFrame);
    return true;
}

// The body supplies the tag and the passive property codes; name, base type, armour class and
// active properties come from the client's item.
bool CQVCMessage::ShowItemDebugInfo(ObjectId id)
{
    const std::string tag = Chars(ReadText(kTextBits));
    const std::int32_t count = ReadInt32(32);
    std::vector<std::uint16_t> codes;
    // A count of zero or less reads no codes at all.
    for (std::int32_t index = 0; index < count && !IsReadPastEnd(); ++index) {
        codes.push_back(ReadUInt16(16));
    }
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCItem* const item = m_app.GetItemById(id);
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    if (item == nullptr || director == nullptr) {
        return false;
    }
    // Loaded anew for each dump, and before the first frame line, so a table that fails to load
    // leaves the log untouched.
    C2DA properties(CResName("ITEMPROPS"), false);
    if (!properties.LoadTable()) {
        return false;
    }
    const CQVBaseItemEntry* const baseItem = item->GetBaseItemRow();
    DebugLines lines(*director);
    lines.Add(kFrame);
    // An item without a base item row is still shown, with an empty type.
    lines.Add("Name: " + Chars(item->GetDisplayName()) + "    Tag: " + tag + "    BaseType: " +
              (baseItem != nullptr ? Chars(baseItem->GetNameText()) : std::string()));
    lines.Add("Weight: 0    AC: " + std::to_string(item->GetBaseArmourClass()));
    lines.Add("ActiveProperties: " + std::to_string(item->GetPropertyCount()));
    for (std::size_t index = 0; index < item->GetPropertyCount(); ++index) {
        lines.Add("    " + PropertyText(m_app, properties, item->GetProperty(index)->property));
    }
    lines.Add("PassiveProperties: " + std::to_string(count));
    for (const std::uint16_t code : codes) {
        lines.Add("    " + PropertyText(m_app, properties, code));
    }
    lines.Add(kFrame);
    return true;
}

// Only the appearance is taken from the client's placeable; everything else shown comes from the
// body.
bool CQVCMessage::ShowPlaceableDebugInfo(ObjectId id)
{
    const std::string name = Chars(ReadLocText());
    const std::string tag = Chars(ReadText(kTextBits));
    const std::uint8_t hardness = ReadUInt8(8);
    const std::int16_t hitPoints = ReadInt16(16);
    const std::uint8_t fortitude = ReadUInt8(8);
    const std::uint8_t reflex = ReadUInt8(8);
    const std::uint8_t will = ReadUInt8(8);
    const CResName templateName = ReadResName(16);
    const std::string faction = Chars(ReadText(kTextBits));
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCPlaceable* const placeable = m_app.GetPlaceableById(id);
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    if (placeable == nullptr || director == nullptr) {
        return false;
    }
    DebugLines lines(*director);
    lines.Add(kFrame);
    lines.Add("Name: " + name + "    Tag: " + tag + "    Appearance: " +
              Label(CQVRulesTableSet::Placeables, placeable->GetAppearance()));
    // to_string promotes the 8-bit hardness to int, so it prints as digits and not as a character.
    // The saves below rely on the same.
    lines.Add("Hardness: " + std::to_string(hardness) + "    HP: " + std::to_string(hitPoints));
    lines.Add("FortitudeSave: " + std::to_string(fortitude) + "    ReflexSave: " + std::to_string(reflex) +
              "    WillSave: " + std::to_string(will));
    lines.Add("TemplateResRef: " + Lower(templateName));
    lines.Add("Faction: " + faction);
    lines.Add(kFrame);
    return true;
}
