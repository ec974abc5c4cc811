// The client's side of the feedback reports: each report of the client-side
// message family read and turned into lines of the feedback log, and the
// fields of a general feedback message read into a bundle by the table the
// server writes them by. The attack reports are in
// CQVCMessage_AttackReports.cpp.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "client/CQVCObject.h"
#include "client/FeedbackText.h"
#include "net/FeedbackFields.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// Reads feedback reports from the message and words them as log lines. HandleClientSideMessage
// picks a reader by the minor number; most readers take the whole body first, test for a read past
// the end, then put names and numbers into the tokens of one FeedbackText and render a template
// with them. Tokens must be set before the template that shows them is rendered. General messages
// go another way: their fields are gathered into a bundle and handed to the app.
CExoText BaseItemName(std::int32_t baseItem)
{
    const CQVRules* const rules = GetRules();
    const CQVBaseItemTable* const table = rules != nullptr ? rules->GetBaseItemTable() : nullptr;
    const CQVBaseItemEntry* const entry = table != nullptr ? table->GetEntry(baseItem) : nullptr;
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

} // namespace

// The order of the table is the order of the body, and readerSlot only says where a value is
// stored. Returns null for an id without fields. It does not test for a short body, so the caller
// must do so before using the bundle.
std::unique_ptr<CQVMessageData> CQVCMessage::ReadFeedbackFields(std::int32_t id)
{
    const auto fields = FeedbackFields::ForId(id);
    if (fields.empty()) {
        return nullptr;
    }
    auto data = std::make_unique<CQVMessageData>();
    for (const FeedbackFields::Field& field : fields) {
        switch (field.kind) {
        case FeedbackFields::Kind::ObjectId: data->SetObjectId(field.readerSlot, static_cast<ObjectId>(ReadUInt64()));
            break;
        case FeedbackFields::Kind::Int32: data->SetInt(field.readerSlot, ReadInt32(32)); break;
        case FeedbackFields::Kind::Float: data->SetFloat(field.readerSlot, ReadFloat(32)); break;
        case FeedbackFields::Kind::Text: data->SetText(field.readerSlot, ReadText(32)); break;
        case FeedbackFields::Kind::ItemName:
            // A flag chooses between two forms: a localized name sent in full, or one byte of base
            // item index, whose name is looked up here and is empty when rules, table or entry are
            // missing.
            data->SetText(field.readerSlot, ReadBool() ? ReadLocText() : BaseItemName(ReadUInt8(8)));
            break;
        }
    }
    return data;
}

namespace {


// The attack-roll result kinds that carry a threat range.
constexpr std::uint8_t kThreatKindFirst = 16;
// In an attack roll either kind means one more byte in the body. In a touch attack a separate flag
// announces that byte, and the kind only chooses the template.
constexpr std::uint8_t kThreatKindSecond = 17;


// Copies the text so that the callers can append to it.
std::string Line(const CExoText& text)
{
    return std::string(text.GetChars(), static_cast<std::size_t>(text.Length()));
}

// Minor 1: an object used something named by a string reference.
bool ShowUsedSomething(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId actor = ReadReportObjectId(message);
    const std::uint32_t what = message.ReadUInt32(32);
    if (message.IsReadPastEnd()) {
        return false;
    }
    // The order in the list is the token number: the actor is token 0, the thing used token 1.
    text.SetTokens({text.Name(actor), text.Text(what)});
    text.AddLine(text.Template(1401));
    return true;
}

// Minors 2 and 3: the damage taken, by type.
bool ShowDamage(CQVCMessage& message, FeedbackText& text, bool fromAttacker)
{
    // The attacker's id is in the body only for minor 3. Reading it for minor 2 would swallow the
    // id of the damaged object.
    const ObjectId attacker = fromAttacker ? ReadReportObjectId(message) : kInvalidObjectId;
    const ObjectId damaged = ReadReportObjectId(message);
    std::array<std::int32_t, FeedbackText::kDamageEntries> amounts{};
    for (std::int32_t& amount : amounts) {
        // Each entry starts with a flag, and its 16-bit amount follows only when the flag is set.
        // The value -1 marks an absent entry, which keeps it apart from a damage of 0 that was
        // really sent.
        amount = message.ReadBool() ? message.ReadUInt16(16) : -1;
    }
    if (message.IsReadPastEnd()) {
        return false;
    }
    // The total is an entry of its own in the body and is not added up here.
    const std::int32_t total = amounts[FeedbackText::kDamageTotalEntry];
    if (fromAttacker) {
        text.SetTokens({text.Name(attacker), text.Name(damaged), total});
    } else {
        text.SetTokens({text.Name(damaged), total});
    }
    std::string line = Line(text.Template(fromAttacker ? 1403 : 1402));
    line += " (";
    bool pieces = false;
    std::int64_t physical = 0;
    // The first three entries are merged into one piece. Amounts of 5, absent and 3 give 8. The
    // flag, not the sum, records that something was there, so a lone 0 is still shown.
    for (int entry = 0; entry < 3; ++entry) {
        if (amounts[entry] >= 0) {
            physical += amounts[entry];
            pieces = true;
        }
    }
    if (pieces) {
        line += text.DamagePiece(0, physical).GetChars();
    }
    // Starts after the merged entries and stops before the total, so neither is listed twice.
    // Absent entries are skipped, and the space goes in only between pieces.
    for (int entry = 3; entry < FeedbackText::kDamageTotalEntry; ++entry) {
        if (amounts[entry] < 0) {
            continue;
        }
        const CExoText piece = text.DamagePiece(entry, amounts[entry]);
        if (pieces) {
            line += " ";
        }
        line += piece.GetChars();
        pieces = true;
    }
    line += ")";
    text.AddLine(line);
    // Minor 2 ends here. Only the report with an attacker goes on to a flag and perhaps a debug
    // text.
    if (!fromAttacker) {
        return true;
    }
    // The combat debug text, when the server sends one.
    if (message.ReadBool()) {
        const CExoText debug = message.ReadText(32);
        // The damage line is already in the log at this point. A debug text cut short is dropped
        // and the function returns false, but the damage stays shown.
        if (!message.IsReadPastEnd()) {
            text.AddLine(debug);
        }
    }
    return !message.IsReadPastEnd();
}

// Minor 4: experience for a kill.
bool ShowExperience(CQVCMessage& message, FeedbackText& text)
{
    // The body names the killed first, while the tokens below put the killer first.
    const ObjectId killed = ReadReportObjectId(message);
    const ObjectId killer = ReadReportObjectId(message);
    const std::int32_t experience = message.ReadInt32(32);
    if (message.IsReadPastEnd()) {
        return false;
    }
    text.SetTokens({text.Name(killer), text.Name(killed), experience});
    text.AddLine(text.Template(1407));
    return true;
}

// Minors 5 and 6: attack rolls, read whole and not shown.
bool ReadAttackRoll(CQVCMessage& message, bool withFeat)
{
    ReadReportObjectId(message);
    ReadReportObjectId(message);
    message.ReadInt8(8);
    message.ReadUInt8(8);
    const std::uint8_t kind = message.ReadUInt8(8);
    if (withFeat) {
        message.ReadUInt16(16);
    }
    message.ReadUInt8(8);
    bool last = false;
    for (int flag = 0; flag < (withFeat ? 3 : 5); ++flag) {
        // Only the last flag's value survives the loop. It decides whether another byte follows.
        last = message.ReadBool();
    }
    if (last) {
        message.ReadUInt8(8);
    }
    if (kind == kThreatKindFirst || kind == kThreatKindSecond) {
        message.ReadUInt8(8);
    }
    if (message.ReadBool()) {
        message.ReadText(32);
    }
    return !message.IsReadPastEnd();
}

// Minor 7: a saving throw.
bool ShowSavingThrow(CQVCMessage& message, FeedbackText& text)
{
    // Signed and unsigned reads differ on purpose: the roll and difficulty run from 0 to 255,
    // while the two bonuses can be negative, from -128 to 127.
    const std::uint8_t saveType = message.ReadUInt8(8);
    message.ReadUInt8(8);
    const std::int32_t roll = message.ReadUInt8(8);
    const std::int32_t effectBonus = message.ReadInt8(8);
    const std::int32_t baseSave = message.ReadInt8(8);
    const std::int32_t difficulty = message.ReadUInt8(8);
    const ObjectId creature = ReadReportObjectId(message);
    if (message.IsReadPastEnd()) {
        return false;
    }
    std::string bonus;
    // The base save goes first, then the effect bonus. A zero part is left out, so with both at
    // zero the bonus text is empty.
    if (baseSave != 0) {
        text.AppendPiece(baseSave, 42387, bonus);
    }
    if (effectBonus != 0) {
        text.AppendPiece(effectBonus, 42388, bonus);
    }
    constexpr std::array<std::uint32_t, 3> kSaveNames = {1375, 1374, 1376};
    // Types 1 to 3 index the list from zero, so type 1 takes 1375 and type 2 takes 1374. Any other
    // type gets an empty name, and the line is still shown.
    const CExoText saveName = saveType >= 1 && saveType <= 3 ? text.Text(kSaveNames[saveType - 1]) : CExoText();
    // Meeting the difficulty is enough. A roll of 12 with an effect bonus of 2 and a base save of
    // 3 makes 17, which succeeds against 17 and fails against 18.
    const std::int32_t total = roll + effectBonus + baseSave;
    text.SetTokens({text.Name(creature), saveName,
                    text.Text(total < difficulty ? FeedbackText::kCheckFailed : FeedbackText::kCheckMet), total, roll,
                    bonus.c_str(), difficulty});
    text.AddLine(text.Template(1406));
    return true;
}

CExoText SpellName(FeedbackText& text, const CQVSpellEntry* entry)
{
    return entry != nullptr ? text.Text(entry->Name) : CExoText();
}

// Null when the rules, the spell table or the entry is missing. Callers must handle that.
const CQVSpellEntry* FindSpell(std::int32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return table != nullptr ? table->GetEntry(spell) : nullptr;
}

// "<42006> 12 (10 + 2 <42008>)": a total beside its base, when there is a
// total.
void AppendSum(FeedbackText& text, std::int32_t base, std::int32_t total, std::string& line)
{
    line += text.Raw(42006).GetChars();
    line += FeedbackText::SumText(base, total);
    line += text.Raw(42008).GetChars();
    line += ")";
}

// Minor 8: a spell cast.
bool ShowSpellCast(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId caster = ReadReportObjectId(message);
    // The second id is read and dropped to reach the spell behind it.
    ReadReportObjectId(message);
    const std::int32_t spell = message.ReadInt32(32);
    const bool hasItem = message.ReadBool();
    const CExoText itemName = hasItem ? message.ReadLocText() : CExoText();
    const std::int32_t base = message.ReadInt32(32);
    const std::int32_t total = message.ReadInt32(32);
    // Not shown, but still read, so that a body lacking this last value is refused.
    message.ReadInt32(32);
    if (message.IsReadPastEnd()) {
        return false;
    }
    const CQVSpellEntry* const entry = FindSpell(spell);
    // A complete message about an unknown spell counts as handled, although no line is written.
    if (entry == nullptr) {
        return true;
    }
    text.SetToken(0, text.Name(caster));
    std::string line;
    // With no message of its own the spell uses the common template, whose token 1 is the item's
    // name if an item was sent, otherwise the spell's. A spell with its own message gets only the
    // caster as a token.
    if (entry->AltMessage == 0) {
        text.SetToken(1, hasItem ? itemName : SpellName(text, entry));
        line = Line(text.Template(32292));
    } else {
        line = Line(text.Template(entry->AltMessage));
    }
    if (total != 0) {
        line += " ";
        AppendSum(text, base, total, line);
    }
    text.AddLine(line, 1);
    return true;
}

// Minor 9: a skill check, with a short text over the object acted on for
// some skills and outcomes.
bool ShowSkillCheck(CQVCMessage& message, FeedbackText& text, CClientExoApp& app)
{
    constexpr std::uint32_t kSearchSkill = 329;
    constexpr std::uint32_t kLockSkill = 1529;
    constexpr std::uint32_t kTrapSkill = 1531;
    constexpr std::uint8_t kNoLineKind = 5;
    // Overhead texts this long or longer drop the skill's name.
    constexpr int kLongOverhead = 21;
    const ObjectId creature = ReadReportObjectId(message);
    const ObjectId object = ReadReportObjectId(message);
    const std::uint32_t skill = message.ReadUInt32(32);
    const std::int32_t roll = message.ReadUInt8(8);
    const std::int32_t modifier = message.ReadInt8(8);
    const std::int32_t difficulty = message.ReadUInt8(8);
    message.ReadBool();
    const std::uint8_t kind = message.ReadUInt8(8);
    const std::uint32_t second = message.ReadUInt32(32);
    if (message.IsReadPastEnd()) {
        return false;
    }
    const CExoText skillText = text.Text(skill);
    const CExoText secondText = text.Text(second);
    CExoText word;
    // Kinds 0, 2 and 3 use the failure word, 1 and 4 the success word. Others leave the word
    // empty; of those, kind 5 alone writes no log line.
    if (kind == 0 || kind == 2 || kind == 3) {
        word = text.Text(FeedbackText::kCheckFailed);
    } else if (kind == 1 || kind == 4) {
        word = text.Text(FeedbackText::kCheckMet);
    }
    if (kind != kNoLineKind) {
        // The modifier is passed as a sign and a magnitude in separate tokens, so a roll of 14
        // with -3 gives 11 as the total, then 14, the sign text and the magnitude.
        text.SetTokens({text.Name(creature), word, skillText, roll + modifier, roll, FeedbackText::SignText(modifier),
                        secondText, FeedbackText::Magnitude(modifier), difficulty});
        text.AddLine(text.Template(1408));
    }
    const bool searchOrTools = skill == kSearchSkill || skill == kLockSkill || skill == kTrapSkill;
    bool overhead = false;
    CExoText part;
    // Whether a text floats over the object depends on both kind and skill. Failure shows it for
    // all three skills, success only for locks and traps, and kind 5 only for searching. Kinds 2
    // and 4 stay in the log alone.
    switch (kind) {
    case 0: overhead = searchOrTools; part = word; break;
    case 1: overhead = skill == kLockSkill || skill == kTrapSkill; part = word; break;
    case 3: overhead = searchOrTools; part = text.Text(1519); break;
    case kNoLineKind: overhead = skill == kSearchSkill; part = text.Text(1370); break;
    default: break;
    }
    // The object is looked up only when a text is wanted. An object that is unknown, or is no
    // client object, simply gets none, and the report still succeeds.
    CGameObject* const target = overhead ? app.GetGameObject(object) : nullptr;
    CQVCObject* const shown = target != nullptr ? target->AsClientObject() : nullptr;
    if (shown != nullptr) {
        std::string over = Line(skillText) + " *" + part.GetChars() + "*";
        // The limit counts the spaces and asterisks as well. A skill name of 10 characters with a
        // part of 8 makes 10 + 2 + 8 + 1 = 21 and loses the name; one character less keeps it.
        if (static_cast<int>(over.size()) >= kLongOverhead) {
            over = std::string("*") + part.GetChars() + "*";
        }
        shown->SetOverheadText(CExoText(over.c_str(), static_cast<int>(over.size())));
    }
    return true;
}

// Minor 10: the outcome of an opposed check.
bool ShowOpposedOutcome(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId object = ReadReportObjectId(message);
    const std::uint8_t outcome = message.ReadUInt8(8);
    if (message.IsReadPastEnd()) {
        return false;
    }
    text.SetToken(0, text.Name(object));
    // Outcome 1 has a template of its own that needs only the name. Outcome 0 uses the failure
    // word in the other template, and any higher value uses text 1400.
    if (outcome == 1) {
        text.AddLine(text.Template(38598));
        return true;
    }
    text.SetToken(1, text.Text(outcome == 0 ? FeedbackText::kCheckFailed : 1400));
    text.AddLine(text.Template(38597));
    return true;
}

// Minor 12: a value beside its base; the caption is not shown. A short
// body shows what it has.
bool ShowValueAndBase(CQVCMessage& message, FeedbackText& text)
{
    // The caption is read only to reach the numbers behind it.
    message.ReadText(32);
    const std::int32_t base = message.ReadInt32(32);
    const std::int32_t total = message.ReadInt32(32);
    message.ReadInt32(32);
    // This runs before the test for a short body, so a line can be written even when the function
    // then returns false. A total of zero writes none.
    if (total != 0) {
        std::string line;
        AppendSum(text, base, total, line);
        text.AddLine(line);
    }
    return !message.IsReadPastEnd();
}

// Minor 13: a touch attack.
bool ShowTouchAttack(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId attacker = ReadReportObjectId(message);
    const ObjectId target = ReadReportObjectId(message);
    const std::int32_t modifier = message.ReadInt8(8);
    const std::int32_t roll = message.ReadUInt8(8);
    const std::uint8_t kind = message.ReadUInt8(8);
    const bool wording = message.ReadBool();
    // The threat byte is in the body only when its flag is set; otherwise the threat is 0.
    const std::int32_t threat = message.ReadBool() ? message.ReadUInt8(8) : 0;
    if (message.IsReadPastEnd()) {
        return false;
    }
    // The touch's word goes in first: the result's text may show it.
    const CExoText touch = text.Text(wording ? 1410 : 1411);
    text.SetToken(1, touch);
    CExoText result;
    switch (kind) {
    case 1: result = text.Text(1371); break;
    case 2: result = text.Text(1390); break;
    case 4: result = text.Text(1373); break;
    case kThreatKindFirst:
    case kThreatKindSecond:
        // Token 0 holds the threat just long enough to render the result. The full token list
        // below puts the attacker's name there, so the result must be rendered before it.
        text.SetToken(0, threat);
        result = text.Template(kind == kThreatKindFirst ? 1419 : 1418);
        break;
    default: break;
    }
    // The result, already rendered, goes in as token 3 of the outer template.
    text.SetTokens({text.Name(attacker), touch, text.Name(target), result, roll,
                    FeedbackText::SignText(modifier), FeedbackText::Magnitude(modifier), roll + modifier, ""});
    text.AddLine(text.Template(1405));
    return true;
}

// Minor 14: a plain roll of one object.
bool ShowPlainRoll(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId object = ReadReportObjectId(message);
    const std::int32_t roll = message.ReadUInt8(8);
    const std::int32_t modifier = message.ReadInt8(8);
    if (message.IsReadPastEnd()) {
        return false;
    }
    text.SetTokens({text.Name(object), roll + modifier, roll, FeedbackText::SignText(modifier),
                    FeedbackText::Magnitude(modifier), roll + modifier});
    text.AddLine(text.Template(1412));
    return true;
}

// Minor 15: the spells whose effects were removed from an object.
bool ShowEffectsRemoved(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId object = ReadReportObjectId(message);
    // The spell ids behind the count are read one by one later, so this first test covers only the
    // id and the count.
    const std::uint8_t count = message.ReadUInt8(8);
    if (message.IsReadPastEnd()) {
        return false;
    }
    const CExoText name = text.Name(object);
    text.SetToken(0, name);
    std::string line = Line(text.Template(FeedbackText::kFallbackName));
    line += " : ";
    line += name.GetChars();
    line += " : ";
    for (std::uint8_t spell = 0; spell < count; ++spell) {
        const std::uint16_t id = message.ReadUInt16(16);
        // Leaving here writes nothing, because the line is added only after the last spell has
        // been read.
        if (message.IsReadPastEnd()) {
            return false;
        }
        if (spell != 0) {
            line += ", ";
        }
        // An unknown spell adds an empty name, but its comma stays. A count of zero leaves the
        // line ending after the second colon.
        line += SpellName(text, FindSpell(id)).GetChars();
    }
    text.AddLine(line);
    return true;
}

// Minor 16: stealth against perception, three lines.
bool ShowStealth(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId perceiver = ReadReportObjectId(message);
    const ObjectId hider = ReadReportObjectId(message);
    const bool shown = message.ReadBool();
    // Keeps the terms at their places in the body, so index 0 stays unused. Terms 2, 4 and 6
    // belong to the hider and the rest to the perceiver.
    std::array<std::int16_t, 11> term{}; // term[1] to term[10]
    for (int k = 1; k <= 10; ++k) {
        term[k] = message.ReadInt16(16);
    }
    if (message.IsReadPastEnd()) {
        return false;
    }
    // Tested only after the terms are read, so a hidden report with a short body still returns
    // false.
    if (!shown) {
        return true;
    }
    // Both totals are 16-bit sums, which wrap.
    const auto perceiverTotal =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(term[1] + term[3] + term[5] + term[7] + term[8] + term[9] + term[10]));
    // For example, 30000 + 5000 + 0 is 35000, which becomes 35000 - 65536 = -30536.
    const auto hiderTotal = static_cast<std::int16_t>(static_cast<std::uint16_t>(term[2] + term[4] + term[6]));
    const CExoText perceiverName = text.PlainName(perceiver);
    const CExoText hiderName = text.PlainName(hider);
    text.SetTokens({perceiverName, hiderName, perceiverTotal, hiderTotal});
    text.AddLine(text.Template(38023), 1);

    text.SetTokens({perceiverName, perceiverTotal, term[1], term[3]});
    std::string line = Line(text.Template(42123));
    // Pairs a term's index with the string for its piece. Terms 1 and 3 are missing because the
    // template already shows them as tokens.
    constexpr std::array<std::pair<int, std::uint32_t>, 5> kPerceiverTerms = {
        {{5, 42125}, {7, 42126}, {8, 42127}, {9, 42128}, {10, 42129}}};
    for (const auto& [k, piece] : kPerceiverTerms) {
        // Only terms other than zero are added. With terms 1, 3 and 5 at 10, 4 and 2 and the rest
        // zero, the tokens carry 16, 10 and 4, and one piece for the 2 follows.
        if (term[k] != 0) {
            line += " + ";
            text.AppendPiece(term[k], piece, line);
        }
    }
    text.AddLine(line);

    // Replaces the perceiver's tokens, which is why the perceiver's line had to be rendered first.
    text.SetTokens({hiderName, hiderTotal, term[2], term[4]});
    line = Line(text.Template(42122));
    if (term[6] != 0) {
        line += " + ";
        text.AppendPiece(term[6], 42125, line);
    }
    text.AddLine(line);
    return true;
}

// Minor 17: the values of an opposed check.
bool ShowOpposedValues(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId first = ReadReportObjectId(message);
    const ObjectId second = ReadReportObjectId(message);
    const std::int32_t firstValue = message.ReadUInt8(8);
    const std::int32_t secondValue = message.ReadUInt8(8);
    const std::int32_t thirdValue = message.ReadUInt8(8);
    if (message.IsReadPastEnd()) {
        return false;
    }
    // The second id read is named first, and the third value comes after the name of the first id.
    text.SetTokens({text.Name(second), firstValue, secondValue, text.Name(first), thirdValue});
    text.AddLine(text.Template(42019));
    return true;
}

// Minor 19: a hidden trap found, two lines.
bool ShowTrapFound(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId searcher = ReadReportObjectId(message);
    const ObjectId trap = ReadReportObjectId(message);
    const std::int16_t roll = message.ReadInt16(16);
    const std::int16_t skill = message.ReadInt16(16);
    const std::int16_t difficulty = message.ReadInt16(16);
    if (message.IsReadPastEnd()) {
        return false;
    }
    // Wraps at 16 bits like the stealth totals. A roll of 12 and a skill of 8 give 20.
    const auto total = static_cast<std::int16_t>(static_cast<std::uint16_t>(roll + skill));
    const CExoText searcherName = text.PlainName(searcher);
    text.SetTokens({searcherName, text.PlainName(trap), total, difficulty});
    text.AddLine(text.Template(42132), 1);
    // Reuses the template of the perceiver's line in the stealth report, with the same token
    // order: name, total, then the two parts.
    text.SetTokens({searcherName, total, roll, skill});
    text.AddLine(text.Template(42123));
    return true;
}

// Minor 27: an effect that took hold after a failed saving throw. A short
// body shows what it has.
bool ShowEffectTookHold(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId creature = ReadReportObjectId(message);
    const CExoText name = text.Name(creature);
    // The string reference is read while the list is built. Braces evaluate from left to right,
    // and the id has already been read above, so the body's order holds.
    text.SetTokens({name, text.Raw(static_cast<std::uint32_t>(message.ReadInt32(32)))});
    text.AddLine(text.Template(47873));
    return !message.IsReadPastEnd();
}

} // namespace

// Returns false for a minor outside the family or a reader that found its body too short. That
// does not mean nothing was shown, since some readers write before their last test.
bool CQVCMessage::HandleClientSideMessage(std::uint8_t minor)
{
    if (minor == 0 || minor == kFeedbackNotOfTheFamily || minor > kFeedbackEffectTookHold) {
        return false;
    }
    // Attack reports leave before the switch, so their minors need no case below.
    if (minor == kFeedbackAttackResult || (minor >= kFeedbackAttackModifiers && minor <= kFeedbackSpecialResult)) {
        return HandleAttackReport(minor);
    }
    FeedbackText text(m_app);
    switch (minor) {
    case kFeedbackUsedSomething: return ShowUsedSomething(*this, text);
    case kFeedbackDamageAlone: return ShowDamage(*this, text, false);
    case kFeedbackDamageFromAttacker: return ShowDamage(*this, text, true);
    case kFeedbackExperience: return ShowExperience(*this, text);
    case kFeedbackAttackRoll: return ReadAttackRoll(*this, false);
    case kFeedbackAttackRollWithFeat: return ReadAttackRoll(*this, true);
    case kFeedbackSavingThrow: return ShowSavingThrow(*this, text);
    case kFeedbackSpellCast: return ShowSpellCast(*this, text);
    case kFeedbackSkillCheck: return ShowSkillCheck(*this, text, m_app);
    case kFeedbackOpposedOutcome: return ShowOpposedOutcome(*this, text);
    case kFeedbackGeneral: {
        const std::int32_t id = ReadUInt16(16);
        // The id must be read first because it selects the field table. An id without fields gives
        // a null bundle, which is passed on as it is.
        std::unique_ptr<CQVMessageData> data = ReadFeedbackFields(id);
        if (IsReadPastEnd()) {
            return false;
        }
        // Ownership of the bundle moves to the app here, after the body has proved complete.
        m_app.ShowFeedbackMessage(id, std::move(data), CExoText());
        return true;
    }
    case kFeedbackValueAndBase: return ShowValueAndBase(*this, text);
    case kFeedbackTouchAttack: return ShowTouchAttack(*this, text);
    case kFeedbackPlainRoll: return ShowPlainRoll(*this, text);
    case kFeedbackEffectsRemoved: return ShowEffectsRemoved(*this, text);
    case kFeedbackStealth: return ShowStealth(*this, text);
    case kFeedbackOpposedValues: return ShowOpposedValues(*this, text);
    case kFeedbackTrapFound: return ShowTrapFound(*this, text);
    // Takes every minor that passed the tests above and has no case. A new minor inside the range
    // would be read as an effect report until it is given its own case.
    default: return ShowEffectTookHold(*this, text);
    }
}

// Works on a copy of the text and writes it back only on success, so the caller's text is
// unchanged when false is returned.
bool CQVCMessage::AppendValueText(std::int32_t value, std::uint32_t stringRef, CExoText& text)
{
    std::string line = Line(text);
    FeedbackText feedback(m_app);
    if (!feedback.AppendValueText(value, stringRef, line)) {
        return false;
    }
    text = CExoText(line.c_str(), static_cast<int>(line.size()));
    return true;
}
