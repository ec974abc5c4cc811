// The general feedback reports: each feedback number's line, put together
// from the talk table's texts with the record's names, numbers and texts in
// its custom tokens, and the floating feedback over objects.
//
// Received texts and talk-table texts only ever go in as pieces or token
// values, never as formats.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVClientOptions.h"
#include "client/FeedbackText.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/C2DA.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// Sets the size of kRuleTable (this plus one) and the upper bound ShowFeedbackMessage accepts. A
// new number above 228 needs this raised first, as the table would have no slot for it.
constexpr std::int32_t kLastFeedbackNumber = 228;
// As a rule's string this still gives a line; silence comes from Kind::None. In FloatingKind a 0
// means something else: no string at all.
constexpr std::uint32_t kFallbackText = 0;

// Where a custom token's value comes from: the name of the record's object
// k, its integer k in decimal, or its text k.
enum class Source : std::uint8_t { None, Name, Int, Text };
struct Token {
    Source source = Source::None;
    // Names, integers and texts are counted separately in the record, so Name(0) and Int(0) read
    // different things.
    std::uint8_t index = 0;
};
constexpr Token Name(std::uint8_t index) { return {Source::Name, index}; }
constexpr Token Int(std::uint8_t index) { return {Source::Int, index}; }
constexpr Token Text(std::uint8_t index) { return {Source::Text, index}; }

// How a number's line is made: no line; one string, with the listed tokens
// written first (fetched speaker-neutral unless plain); or built by its own
// rule (BuildSpecialLine).
enum class Kind : std::uint8_t { None, Plain, Neutral, Special };
struct LineRule {
    // The default matters: a slot nobody fills in stays None and its number shows nothing.
    Kind kind = Kind::None;
    std::uint32_t stringRef = 0;
    // The position here is the token number, while the entry's index says which value of the
    // record goes in. Number 71 lists {Int(1), Int(0)}, so token 0 shows integer 1 and token 1
    // shows integer 0.
    std::array<Token, 3> tokens{};
};

struct Numbered {
    std::int32_t number;
    LineRule rule;
};

constexpr LineRule Plain(std::uint32_t stringRef) { return {Kind::Plain, stringRef, {}}; }
// With no tokens given nothing is written before the fetch, but the string still goes through the
// neutral fetch rather than the plain one.
constexpr LineRule Neutral(std::uint32_t stringRef, std::array<Token, 3> tokens = {})
{
    return {Kind::Neutral, stringRef, tokens};
}
constexpr LineRule Special() { return {Kind::Special, 0, {}}; }

// The numbers whose line is string 0 as it stands.
constexpr std::int32_t kPlainFallbackNumbers[] = {
    2,   3,   8,   9,   12,  17,  18,  19,  20,  22,  33,  45,  52,  54,  55,  56,  57,  61,
    65,  74,  75,  76,  77,  78,  79,  80,  81,  97,  99,  100, 101, 102, 103, 106, 107, 118,
    120, 124, 147, 150, 152, 186, 187, 188, 196, 197, 200, 210, 211, 213, 219, 220, 221, 223, 224,
};
// The numbers whose line is string 0 about object 0 (its name in token 0).
constexpr std::int32_t kNamedFallbackNumbers[] = {
    32, 34, 35, 36, 37, 39, 40, 41, 42, 43, 46, 48, 127, 136, 139, 140, 141, 145, 202,
};

// The order of entries is free, since each is stored under its own number. An entry marked Special
// also needs a case in BuildSpecialLine, or its line comes out empty. Number 66, for example,
// writes the name of object 0, integer 0 and integer 1 to tokens 0, 1 and 2 and then fetches
// string 1456.
constexpr Numbered kRules[] = {
    {0, Plain(1435)},    {6, Plain(1428)},    {7, Plain(1429)},    {11, Plain(1438)},   {14, Plain(1430)},
    {15, Plain(1431)},   {16, Plain(1432)},   {21, Plain(1433)},   {23, Plain(1434)},   {58, Plain(1451)},
    {59, Plain(1427)},   {60, Plain(1452)},   {82, Plain(1461)},   {96, Plain(1468)},   {98, Plain(1470)},
    {117, Plain(1473)},  {119, Plain(1475)},  {121, Plain(1477)},  {122, Plain(1476)},  {123, Plain(1478)},
    {189, Plain(1502)},  {190, Plain(1503)},  {191, Plain(1504)},  {192, Plain(1505)},  {193, Plain(1506)},
    {194, Plain(1507)},  {199, Plain(1510)},  {207, Plain(1512)},  {208, Plain(1513)},  {209, Plain(1514)},
    {212, Plain(1515)},  {218, Plain(1516)},
    {201, Neutral(kFallbackText)}, {214, Neutral(kFallbackText)}, {215, Neutral(kFallbackText)},
    {216, Neutral(kFallbackText)}, {217, Neutral(kFallbackText)}, {225, Neutral(kFallbackText)},
    {226, Neutral(kFallbackText)}, {205, Neutral(1508)}, {206, Neutral(1509)},
    {31, Neutral(1426, {Name(0)})},   {38, Neutral(1425, {Name(0)})},   {44, Neutral(1424, {Name(0)})},
    {125, Neutral(1479, {Name(0)})},  {126, Neutral(1480, {Name(0)})},  {128, Neutral(1481, {Name(0)})},
    {129, Neutral(1482, {Name(0)})},  {130, Neutral(1483, {Name(0)})},  {131, Neutral(1484, {Name(0)})},
    {132, Neutral(1485, {Name(0)})},  {133, Neutral(1486, {Name(0)})},  {134, Neutral(1487, {Name(0)})},
    {135, Neutral(1488, {Name(0)})},  {137, Neutral(1489, {Name(0)})},  {138, Neutral(1490, {Name(0)})},
    {144, Neutral(1491, {Name(0)})},  {146, Neutral(1492, {Name(0)})},  {227, Neutral(42531, {Name(0)})},
    {1, Neutral(1436, {Int(0)})},
    {4, Neutral(kFallbackText, {Name(0), Text(0)})},  {47, Neutral(kFallbackText, {Name(0), Text(0)})},
    {5, Neutral(kFallbackText, {Int(0), Name(0)})},
    {50, Neutral(1449, {Text(0)})},  {51, Neutral(1450, {Text(0)})},
    {63, Neutral(1454, {Name(0), Int(0)})},  {64, Neutral(1455, {Name(0), Int(0)})},
    {66, Neutral(1456, {Name(0), Int(0), Int(1)})},  {67, Neutral(1457, {Name(0), Int(0), Int(1)})},
    {69, Neutral(kFallbackText, {Name(0), Int(0)})},
    {70, Neutral(kFallbackText, {Name(0), Int(0), Int(1)})},
    {71, Neutral(kFallbackText, {Int(1), Int(0)})},
    {143, Neutral(42438, {Int(0)})},  {148, Neutral(1493, {Int(0)})},  {149, Neutral(1494, {Int(0)})},
    {151, Neutral(1495, {Name(0), Int(0)})},  {228, Neutral(1031, {Name(0), Int(0)})},
    {13, Special()},  {62, Special()},  {68, Special()},  {72, Special()},  {93, Special()},
    {94, Special()},  {204, Special()}, {108, Special()}, {142, Special()}, {160, Special()},
    {182, Special()}, {183, Special()}, {184, Special()}, {222, Special()},
};

// The rule of each number; every number not listed gives no line.
constexpr std::array<LineRule, kLastFeedbackNumber + 1> MakeRuleTable()
{
    // Value-initialised, so each slot starts as Kind::None. Number 10 is in none of the three
    // lists and keeps that.
    std::array<LineRule, kLastFeedbackNumber + 1> table{};
    for (const std::int32_t number : kPlainFallbackNumbers) {
        table[static_cast<std::size_t>(number)] = Plain(kFallbackText);
    }
    for (const std::int32_t number : kNamedFallbackNumbers) {
        table[static_cast<std::size_t>(number)] = Neutral(kFallbackText, {Name(0)});
    }
    // Runs last, so an entry here would win over the same number in one of the fallback lists.
    for (const Numbered& entry : kRules) {
        table[static_cast<std::size_t>(entry.number)] = entry.rule;
    }
    return table;
}
// Built at compile time: a listed number outside 0-228 would index past the array, which a
// constant expression may not do, so the build stops.
constexpr std::array<LineRule, kLastFeedbackNumber + 1> kRuleTable = MakeRuleTable();

// Number 62: the reason the record's integer 1 gives, by the first of
// these bits that is set.
struct ReasonBit {
    // A mask rather than a single bit: 0x7 gives one string for any of the three lowest bits.
    std::uint32_t bits;
    std::uint32_t stringRef;
};
// The order is the priority. Bits 0x2010 give 1440, because 0x10 is met before 0x2000.
constexpr ReasonBit kReasons[] = {
    {0x7, 1423},   {0x8, 1422},   {0x10, 1440},  {0x20, 1441},  {0x40, 1442},   {0x80, 1443},
    {0x100, 1444}, {0x200, 1445}, {0x400, 1446}, {0x800, 1447}, {0x1000, 1448}, {0x2000, 41902},
};
// Number 142: the string of each of the record's kinds 0-5.
constexpr std::uint32_t kMineKinds[] = {211, 212, 213, 215, 214, 216};
// Number 108: the strength words by integer 1, and the two outcomes.
constexpr std::uint32_t kWeakWord = 41923;
constexpr std::uint32_t kMiddleWord = 41922;
constexpr std::uint32_t kStrongWord = 41921;
constexpr std::uint32_t kOutcomeTwo = 41924;
constexpr std::uint32_t kOutcomeOther = 41925;
// Number 13: the locked object's word over it and its sound's height.
constexpr std::uint32_t kLockedOverhead = 1439;
constexpr std::uint32_t kLockedLine = 1437;
constexpr std::int32_t kLockedSoundGroup = 22;
constexpr float kDoorSoundHeight = 1.5f;

// The floating feedback by kind (Data model of the feedback texts).
struct FloatingKind {
    std::uint32_t stringRef; // 0: the number itself
    bool withNumber;
    Vector colour;
    float seconds;
};
// Indexed directly by the kind, so entries must keep their places, and the array's size is the
// range ShowFloatingFeedback accepts. With number 12, kind 0 shows "12", kind 3 shows string 38551
// followed by " 12", and kind 2 shows its string alone.
constexpr FloatingKind kFloatingKinds[] = {
    {0, true, {0.74f, 0.11f, 0.0f}, 1.5f},        {0, true, {0.28f, 0.92f, 0.11f}, 1.5f},
    {1373, false, {1.0f, 1.0f, 1.0f}, 1.5f},      {38551, true, {0.95f, 0.0f, 0.85f}, 3.0f},
    {32154, true, {0.98f, 0.45f, 0.0f}, 3.0f},    {1391, false, {1.0f, 1.0f, 1.0f}, 1.5f},
    {42403, false, {1.0f, 1.0f, 1.0f}, 1.5f},
};

std::string Decimal(std::int64_t value) { return std::to_string(value); }

// Copies by the text's stated length instead of looking for a terminating null.
std::string Chars(const CExoText& text) { return std::string(text.GetChars(), static_cast<std::size_t>(text.Length())); }

// Missing rules, a missing table or an unknown spell all give an empty text, so the lines that use
// it still appear, with nothing in that token.
CExoText SpellName(std::int32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const entry = spells != nullptr ? spells->GetEntry(spell) : nullptr;
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

// Made for one message. It keeps references to the client and the record, so both must outlive it.
// The tokens have to be written before the string that shows them is fetched, and each rule below
// follows that order.
class FeedbackLineBuilder {
public:
    FeedbackLineBuilder(CClientExoApp& app, const CQVMessageData& record)
        : m_app(app), m_record(record), m_text(app)
    {
    }

    // The number must already be within 0-228, as the table is indexed without a check here. An
    // empty result tells the caller to add no line.
    CExoText Build(std::int32_t number)
    {
        const LineRule& rule = kRuleTable[static_cast<std::size_t>(number)];
        switch (rule.kind) {
        case Kind::None: return CExoText();
        case Kind::Plain: return m_text.Text(rule.stringRef);
        case Kind::Neutral: WriteTokens(rule.tokens); return m_text.Neutral(rule.stringRef);
        case Kind::Special: return BuildSpecialLine(number);
        }
        return CExoText();
    }

private:
    CExoText NameOf(std::int32_t index) const { return m_text.Name(m_record.GetObjectId(index)); }

    void WriteTokens(const std::array<Token, 3>& tokens)
    {
        std::int32_t n = 0;
        for (const Token& token : tokens) {
            switch (token.source) {
            // The first unused entry ends the list, so a gap would drop the tokens after it.
            case Source::None: return;
            case Source::Name: m_text.SetToken(n, NameOf(token.index)); break;
            case Source::Int: m_text.SetToken(n, std::int64_t{m_record.GetInt(token.index)}); break;
            case Source::Text: m_text.SetToken(n, m_record.GetText(token.index)); break;
            }
            ++n;
        }
    }

    // Takes the numbers marked Special in kRules. The cases either fill the tokens themselves,
    // pass on a text of the record, or join two pieces without tokens.
    CExoText BuildSpecialLine(std::int32_t number)
    {
        switch (number) {
        case 13: return Locked();
        case 62: return Resisted();
        case 68:
            m_text.SetTokens({NameOf(0), SpellName(m_record.GetInt(0))});
            return m_text.Neutral(1458);
        case 72: {
            // The name comes from the player's own creature, not from the record. Without a
            // creature or a display name, string 0 is used as the name.
            CExoText name;
            const CQVCCreature* const player = m_app.GetPlayerCreature();
            if (player == nullptr || !m_app.GetObjectDisplayName(player->GetId(), name)) {
                name = m_text.Text(kFallbackText);
            }
            m_text.SetToken(0, name);
            return m_text.Neutral(kFallbackText);
        }
        // The record picks the string itself: its integer 0 is the string reference.
        case 93: return m_text.Neutral(static_cast<std::uint32_t>(m_record.GetInt(0)));
        case 94:
        // Shown as received, with no talk-table string around it; an empty text therefore gives no
        // line.
        case 204: return m_record.GetText(0);
        case 108: return Strength();
        case 142: return MineReport();
        case 160: return ObjectReport();
        case 182: return Joined(m_text.Text(1536), Decimal(m_record.GetInt(0)));
        case 183: return Joined(m_text.Text(1537), Decimal(m_record.GetInt(0)));
        // ShowJournalNotice sends this number with the quest's name as text 0.
        case 184: return Joined(m_text.Text(32296), Chars(m_record.GetText(0)));
        case 222:
            m_text.SetToken(0, SpellName(m_record.GetInt(0)));
            return m_text.Neutral(kFallbackText);
        default: return CExoText();
        }
    }

    // "%s %s" of the two pieces.
    static CExoText Joined(const CExoText& first, const std::string& second)
    {
        // The space goes in even when a piece is empty, so the result is never empty and a line is
        // always added. Plain joining also leaves a percent sign in either piece as it is.
        const std::string line = Chars(first) + " " + second;
        return CExoText(line.c_str(), static_cast<int>(line.size()));
    }

    CExoText Resisted()
    {
        // The reason's own text may show token 0: it goes in empty.
        m_text.SetToken(0, CExoText());
        const std::uint32_t bits = static_cast<std::uint32_t>(m_record.GetInt(1));
        // Stays empty when no listed bit is set; the line is still built, with token 1 blank.
        CExoText reason;
        for (const ReasonBit& entry : kReasons) {
            if ((bits & entry.bits) != 0) {
                reason = m_text.Neutral(entry.stringRef);
                break;
            }
        }
        // Only now may the name go in. Written before the reason was fetched, it could turn up
        // inside the reason's text as well.
        m_text.SetToken(0, NameOf(0));
        m_text.SetToken(1, reason);
        return m_text.Neutral(1458);
    }

    CExoText Strength()
    {
        const std::int32_t strength = m_record.GetInt(1);
        // Up to 4, negatives included, is weak, 5 to 9 is middle, and 10 or more is strong.
        const std::uint32_t word = strength <= 4 ? kWeakWord : strength <= 9 ? kMiddleWord : kStrongWord;
        // Both words are fetched before either token is set. With integer 0 at 2 and integer 1 at
        // 7, string 1471 gets the texts 41922 and 41924; any other integer 0 gives 41925.
        m_text.SetTokens({m_text.Neutral(word), m_text.Neutral(m_record.GetInt(0) == 2 ? kOutcomeTwo : kOutcomeOther)});
        return m_text.Neutral(1471);
    }

    CExoText MineReport()
    {
        const std::int32_t kind = m_record.GetInt(0);
        // The kind comes from the record, so it is checked before it indexes the array: 5 gives
        // string 216, while -1 or 6 gives string 0.
        const std::uint32_t kindText =
            kind >= 0 && kind < static_cast<std::int32_t>(std::size(kMineKinds)) ? kMineKinds[kind] : kFallbackText;
        // Tokens 0 to 3 are the object's name, the kind's text, integer 1 and float 0 cut to a
        // whole number, so 2.9 shows as 2.
        m_text.SetTokens({NameOf(0), m_text.Neutral(kindText), m_record.GetInt(1),
                          static_cast<std::int64_t>(TruncatedFloat(m_record.GetFloat(0)))});
        return m_text.Neutral(42408);
    }

    // A float the record carries as a whole number; what does not fit an
    // integer (or is no number at all) counts as 0.
    static std::int32_t TruncatedFloat(float value)
    {
        // The test must come before the cast, because converting a float outside the integer's
        // range is undefined. NaN fails both comparisons. The upper bound is 2^31 with a strict
        // less-than, as a float cannot hold 2147483647 exactly.
        return value > -2147483648.0f && value < 2147483648.0f ? static_cast<std::int32_t>(value) : 0;
    }

    CExoText ObjectReport()
    {
        // Room enough: the fixed characters and eight hex digits make 20, plus the ending null.
        std::array<char, 24> id{};
        std::snprintf(id.data(), id.size(), "OID: %08x, Tag: ", static_cast<unsigned>(m_record.GetObjectId(0)));
        // Text 1 follows "Tag: ", then a comma and the string integer 0 refers to. For id 0x1a the
        // report starts "OID: 0000001a, Tag: ".
        const std::string report = std::string(id.data()) + Chars(m_record.GetText(1)) + ", " +
                                   Chars(m_text.Text(static_cast<std::uint32_t>(m_record.GetInt(0))));
        // The whole report is token 0, and the record's text 0 is token 1.
        m_text.SetTokens({CExoText(report.c_str(), static_cast<int>(report.size())), m_record.GetText(0)});
        return m_text.Neutral(1496);
    }

    // The locked door or placeable says so: its "Locked" sound where it
    // stands and the word over it.
    CExoText Locked()
    {
        CGameObject* const object = m_app.GetGameObject(m_record.GetObjectId(0));
        // Stays null when the object is gone or is neither door nor placeable; then there is no
        // sound and no word over it, but the line is still returned.
        CQVCObject* shown = nullptr;
        CExoText sound;
        float height = 0.0f;
        if (CQVCDoor* const door = object != nullptr ? object->AsClientDoor() : nullptr) {
            // A door type other than 0 is a row of DoorTypes; with 0 the generic type picks a row
            // of GenericDoors instead.
            sound = LockedSound(door->GetDoorType() != 0 ? CQVRulesTableSet::DoorTypes : CQVRulesTableSet::GenericDoors,
                                door->GetDoorType() != 0 ? door->GetDoorType() : door->GetGenericType());
            height = kDoorSoundHeight;
            shown = door;
        } else if (CQVCPlaceable* const placeable = object != nullptr ? object->AsClientPlaceable() : nullptr) {
            sound = LockedSound(CQVRulesTableSet::Placeables, placeable->GetAppearance());
            shown = placeable;
        }
        if (shown != nullptr) {
            CExoSoundSystem* const system = GetSoundSystem();
            if (system != nullptr && !sound.IsEmpty()) {
                // A copy, so raising it for a door moves only the sound and not the object.
                Vector position = shown->GetPosition();
                position.z += height;
                system->PlaySoundOneShot3D(sound, kLockedSoundGroup, 0, 0, position, 0.0f);
            }
            // Outside the sound check, so the word appears even when there is no sound system or
            // no sound for this object.
            shown->SetOverheadText(m_text.Text(kLockedOverhead));
        }
        return m_text.Text(kLockedLine);
    }

    // The "Locked" cell of the "placeableobjsnds" row the object's table row
    // names in "SoundAppType"; empty when a row or cell is missing.
    static CExoText LockedSound(CQVRulesTableSet::Slot slot, std::int32_t row)
    {
        const C2DA* const table = GetRulesTable(slot);
        const C2DA* const sounds = GetRulesTable(CQVRulesTableSet::placeableobjsnds);
        std::int32_t soundRow = 0;
        CExoText sound;
        // Two steps: a "SoundAppType" of 7 in the object's row means row 7 of the sound table.
        // Both tables are tested before either is read.
        if (table != nullptr && sounds != nullptr && table->GetInt(row, CExoText("SoundAppType"), soundRow)) {
            sounds->GetString(soundRow, CExoText("Locked"), sound);
        }
        return sound;
    }

    CClientExoApp& m_app;
    const CQVMessageData& m_record;
    FeedbackText m_text;
};

} // namespace

// Takes over the record and frees it on return. A null record is allowed and reads as an empty
// one.
void CClientExoApp::ShowFeedbackMessage(std::int32_t number, std::unique_ptr<CQVMessageData> data,
                                        const CExoText& prefix)
{
    // Build relies on this check for its table index.
    if (number < 0 || number > kLastFeedbackNumber) {
        return;
    }
    // Declared before the builder, which may keep a reference to it.
    const CQVMessageData empty;
    FeedbackLineBuilder builder(*this, data != nullptr ? *data : empty);
    const CExoText line = builder.Build(number);
    // The prefix is joined only to a line that has text, so it never appears on its own.
    if (!line.IsEmpty()) {
        FeedbackText(*this).AddLine(prefix.IsEmpty() ? line : prefix + line);
    }
}

void CClientExoApp::ShowFloatingFeedback(ObjectId object, std::int32_t kind, std::int32_t number)
{
    const CQVClientOptions* const options = GetOptions();
    // Without an options object the floating feedback counts as switched on. The kind is checked
    // here because it indexes kFloatingKinds below.
    if ((options != nullptr && !options->IsGameFlagOn(CQVClientOptions::kFloatingNumbersBit)) || kind < 0 ||
        kind >= static_cast<std::int32_t>(std::size(kFloatingKinds))) {
        return;
    }
    CQVGuiInGameDirector* const director = GetInGameGuiDirector();
    if (director == nullptr) {
        return;
    }
    const FloatingKind& shown = kFloatingKinds[kind];
    std::string text;
    // The separating space is added only after a string, so a bare number has no leading space.
    if (shown.stringRef != 0) {
        text = Chars(GetTlkString(shown.stringRef));
        if (shown.withNumber) {
            text += " ";
        }
    }
    if (shown.withNumber) {
        text += Decimal(number);
    }
    director->AddHudFloatingText(object, CExoText(text.c_str(), static_cast<int>(text.size())), shown.colour,
                                 shown.seconds);
}
