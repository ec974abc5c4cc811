// The client's lines for the reports of one attack: its result (minor 18 of
// the client-side message family) and the details the server adds to it
// (minors 20 to 23, 25 and 26). The details do not test for a short body:
// values missing at its end read as 0 and are shown as such.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "client/FeedbackText.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"

namespace {


// The words of the weapon kinds 1 to 10: the first column (the attack
// result's second wording) and the second.
constexpr std::array<std::uint32_t, 10> kWeaponWordsFirst = {42072, 42076, 42077, 42073, 42078,
                                                             42079, 42074, 42081, 42075, 42080};
constexpr std::array<std::uint32_t, 10> kWeaponWordsSecond = {42031, 42035, 42036, 42032, 42037,
                                                              42038, 42033, 42040, 42034, 42039};

// Kinds count from 1, so the index is one less: kind 3 gives index 2, which is 42077 in the first
// column and 42036 in the second. Zero, a negative kind or one above 10 gets the fallback name
// instead of an index outside the arrays.
CExoText WeaponWord(FeedbackText& text, std::int32_t kind, bool firstColumn)
{
    if (kind < 1 || kind > static_cast<std::int32_t>(kWeaponWordsFirst.size())) {
        return text.Text(FeedbackText::kFallbackName);
    }
    const auto index = static_cast<std::size_t>(kind - 1);
    return text.Text(firstColumn ? kWeaponWordsFirst[index] : kWeaponWordsSecond[index]);
}


// Reads N signed 32-bit values in message order, so an index into the result is the value's place
// in the body. N sets how far the reader moves and must match what the server writes. It does not
// test for the end; that is left to the callers.
template <std::size_t N>
std::array<std::int32_t, N> ReadValues(CQVMessage& message)
{
    std::array<std::int32_t, N> values{};
    for (std::int32_t& value : values) {
        value = message.ReadInt32(32);
    }
    return values;
}

// Appends the reference's text and a blank.
void AppendWord(FeedbackText& text, std::uint32_t stringRef, std::string& line)
{
    line += text.Template(stringRef).GetChars();
    line += " ";
}

// Minor 18: the attack's result, with the feat used, its values and notes.
bool ShowAttackResult(CQVCMessage& message, FeedbackText& text)
{
    // The whole body is read before any token or text is touched, so a short message leaves no
    // half-made line behind.
    const ObjectId attacker = ReadReportObjectId(message);
    const ObjectId target = ReadReportObjectId(message);
    const std::int32_t result = message.ReadInt32(32);
    const std::uint16_t feat = message.ReadUInt16(16);
    const auto values = ReadValues<3>(message);
    const auto flags = ReadValues<3>(message);
    const std::int32_t weaponKind = message.ReadInt32(32);
    const bool secondWording = message.ReadBool();
    const bool flagD = message.ReadBool();
    const bool flagE = message.ReadBool();
    if (message.IsReadPastEnd()) {
        return false;
    }
    // Results 1 to 3 use the hit wording. Any other value, 8 and 9 among them, uses the other one,
    // both here and in the values sentence below.
    const bool hit = result >= 1 && result <= 3;
    // Tokens persist between templates, so they must be set before the template that uses them is
    // fetched. The same holds for every SetTokens and Template pair below.
    text.SetTokens({text.Name(attacker), text.Text(hit ? 42043 : 42044), text.Name(target)});
    std::string line = text.Template(42042).GetChars();
    line += ". ";
    if (feat != 0) {
        // This replaces token 0 alone; tokens 1 and 2 still hold the values of the first sentence.
        // Feat 0 stands for no feat and adds no sentence.
        text.SetToken(0, text.FeatName(feat));
        line += text.Template(42046).GetChars();
        line += ". ";
    }
    // A negative third value is shown as 0: -3 becomes 0, while 4 stays 4. The first two values
    // are shown with their sign.
    text.SetTokens({text.Text(hit ? 42133 : 42134), values[0], values[1], values[2] < 0 ? 0 : values[2]});
    line += text.Template(42119).GetChars();
    constexpr std::array<std::uint32_t, 3> kFlagWords = {1511, 1459, 42303};
    // Flag k belongs to word k, so the two arrays must keep the same order. The flags are
    // independent: three set flags add three words.
    for (std::size_t k = 0; k < flags.size(); ++k) {
        if (flags[k] != 0) {
            AppendWord(text, kFlagWords[k], line);
        }
    }
    // At most one of these two notes appears, and flagD wins when both are set.
    if (flagD) {
        AppendWord(text, 42390, line);
    } else if (flagE) {
        AppendWord(text, 42391, line);
    }
    if (result == 9) {
        AppendWord(text, 42421, line);
    } else if (result == 8) {
        AppendWord(text, 42411, line);
    }
    // Kind 0 leaves the sentence out. A kind outside the table still gets the sentence, with the
    // fallback name as its word. The flag goes in as firstColumn because the first column holds
    // this result's second wording.
    if (weaponKind != 0) {
        text.SetTokens({text.Name(target), WeaponWord(text, weaponKind, secondWording)});
        line += text.Template(42030).GetChars();
    }
    text.AddLine(line, 1);
    return true;
}

// Minor 20: the attack roll and the modifiers that made its total.
void ShowAttackRoll(CQVCMessage& message, FeedbackText& text)
{
    // The indices used below are places in the message, not the order in which the pieces are
    // shown. Values missing from a short body are 0, so the pieces that test for zero drop out.
    const auto r = ReadValues<21>(message);
    text.SetTokens({text.Text(r[7] != 0 ? 42315 : 42314), r[0]});
    std::string line = text.Template(42146).GetChars();
    text.AppendPiece(r[1], 42316, line);
    // Either of these two values replaces the whole list of modifiers with one fixed text; r[19]
    // is tested first and wins if both are set.
    if (r[19] != 0) {
        line += " ";
        line += text.Template(42390).GetChars();
    } else if (r[20] != 0) {
        line += " ";
        line += text.Template(42391).GetChars();
    } else {
        text.AppendPiece(r[17], 42392, line);
        // r[9] counts only together with r[18]: 4 and -2 show 2, but 0 and 5 show nothing. The sum
        // is made in 64 bits, since two large 32-bit values could overflow.
        if (r[18] != 0) {
            text.AppendPiece(static_cast<std::int64_t>(r[18]) + r[9], 42333, line);
        }
        if (r[8] != 0) {
            text.AppendPiece(r[8], 42334, line);
        }
        // Adds one feat with its value and overwrites the tokens on the way, so nothing after it
        // may rely on the tokens of the opening text. The feat number is cut to its low 16 bits.
        const auto appendFeat = [&](std::int32_t feat, std::int32_t value) {
            text.SetTokens({text.FeatName(static_cast<std::uint16_t>(feat)), value});
            line += text.Template(42318).GetChars();
        };
        // The first feat needs both its number and its value to be non-zero.
        if (r[5] != 0 && r[6] != 0) {
            appendFeat(r[5], r[6]);
        }
        // This pair arrives the other way round, value in r[11] and feat in r[12], and the value
        // alone decides whether it is shown.
        if (r[11] != 0) {
            appendFeat(r[12], r[11]);
        }
        constexpr std::array<std::pair<int, std::uint32_t>, 2> kBonuses = {{{13, 42330}, {14, 42317}}};
        for (const auto& [k, piece] : kBonuses) {
            if (r[k] != 0) {
                text.AppendPiece(r[k], piece, line);
            }
        }
        // One of the two is shown, never both: r[3] appears only when r[4] is 0.
        if (r[4] != 0) {
            text.AppendPiece(r[4], 42375, line);
        } else if (r[3] != 0) {
            text.AppendPiece(r[3], 42154, line);
        }
        constexpr std::array<std::pair<int, std::uint32_t>, 2> kPenalties = {{{15, 42331}, {16, 42332}}};
        for (const auto& [k, piece] : kPenalties) {
            if (r[k] != 0) {
                text.AppendPiece(r[k], piece, line);
            }
        }
    }
    text.AddLine(line);
}

// Minor 21: a second check of the attack with its outcome.
void ShowSecondCheck(CQVCMessage& message, FeedbackText& text)
{
    const auto r = ReadValues<7>(message);
    // A zero here means there is nothing to report. A body too short to reach this value reads as
    // 0 too, and so shows no line.
    if (r[2] == 0) {
        return;
    }
    text.SetTokens({r[0], r[1], text.Text(r[6] != 0 ? FeedbackText::kCheckMet : FeedbackText::kCheckFailed), r[3],
                    r[4]});
    text.AddLine(text.Template(42148));
}

// Minor 22: a value of the attack and the addends that made it.
void ShowValueAndAddends(CQVCMessage& message, FeedbackText& text)
{
    const auto r = ReadValues<9>(message);
    // The value itself decides whether a line appears: when it is 0, the addends are not shown
    // even if some are set.
    if (r[0] == 0) {
        return;
    }
    text.SetToken(0, r[0]);
    std::string line = text.Template(42149).GetChars();
    // Pairs an addend's place in the message with its text; the order of the table is the order on
    // the line.
    constexpr std::array<std::pair<int, std::uint32_t>, 7> kAddends = {
        {{1, 42338}, {2, 42339}, {4, 42340}, {5, 42341}, {6, 42342}, {7, 42343}, {8, 42427}}};
    for (const auto& [k, piece] : kAddends) {
        text.AppendValueText(r[k], piece, line);
    }
    text.AddLine(line);
}

// Minor 23: the attack's damage by type, with its extras. Entries 2 (the
// physical sum) and 12 lead the list, the others follow in order.
void ShowDamageByType(CQVCMessage& message, FeedbackText& text)
{
    constexpr int kPhysicalEntry = 2;
    constexpr int kLeadingEntry = 12;
    const auto r = ReadValues<28>(message);
    std::array<std::int64_t, FeedbackText::kDamageTotalEntry> amounts{};
    // Entries 0 to 2 are summed into entry 2, with negative ones counted as 0: 5, -3 and 4 give 9.
    // Entries 0 and 1 of amounts stay 0, so the list below passes over them and the physical
    // damage appears once.
    for (int k = 0; k <= kPhysicalEntry; ++k) {
        amounts[kPhysicalEntry] += r[k] > 0 ? r[k] : 0;
    }
    for (int k = kPhysicalEntry + 1; k < FeedbackText::kDamageTotalEntry; ++k) {
        amounts[k] = r[k];
    }
    std::string list;
    for (int k = 0; k < FeedbackText::kDamageTotalEntry; ++k) {
        if (amounts[k] <= 0) {
            continue;
        }
        const std::string piece = text.DamagePiece(k, amounts[k]).GetChars();
        // Example with entries 2, 5 and 12 above zero: entry 2 starts the list, 5 is added behind
        // it, and 12 is put in front of both, giving 12 + 2 + 5.
        if (list.empty()) {
            list = piece;
        } else if (k == kPhysicalEntry || k == kLeadingEntry) {
            list = piece + " + " + list;
        } else {
            list += " + ";
            list += piece;
        }
    }
    // The total comes from the message and is not added up from the list. At 0 or below no line is
    // shown, whatever the entries hold.
    const std::int32_t total = r[FeedbackText::kDamageTotalEntry];
    if (total <= 0) {
        return;
    }
    // One addition behind the damage list. With positiveOnly a negative value is left out; without
    // it any value but 0 is shown. The separator is written before the piece.
    struct Extra {
        int k;
        bool positiveOnly;
        const char* separator;
        std::uint32_t piece;
    };
    constexpr std::array<Extra, 6> kExtras = {{{16, false, " ", 42154},
                                               {21, false, " ", 42363},
                                               {18, true, " + ", 42155},
                                               {20, true, " + ", 42156},
                                               {23, false, " - ", 42433},
                                               {24, false, " - ", 42434}}};
    for (const Extra& extra : kExtras) {
        if (extra.positiveOnly ? r[extra.k] > 0 : r[extra.k] != 0) {
            list += extra.separator;
            text.AppendPiece(r[extra.k], extra.piece, list);
        }
    }
    // The piece for r[22], if there is one, stands directly before the digits of the total, and
    // both go into token 0 as one string.
    std::string prefix;
    if (r[22] > 0) {
        text.AppendPiece(r[22], 42386, prefix);
    }
    prefix += std::to_string(total);
    text.SetTokens({prefix.c_str(), list.c_str()});
    text.AddLine(text.Template(42150));
}

// Minor 25: an attack detail about one object.
void ShowObjectDetail(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId object = ReadReportObjectId(message);
    const auto r = ReadValues<9>(message);
    // The values -1 and 1 show nothing. Below, 2 picks its own text and the rest, including the 0
    // of a short body, share the other.
    if (r[8] == -1 || r[8] == 1) {
        return;
    }
    std::string line = text.Template(42157).GetChars();
    text.SetToken(0, text.Name(object));
    // Without a weapon kind token 1 keeps what an earlier line left in it.
    if (r[1] != 0) {
        text.SetToken(1, WeaponWord(text, r[1], false));
    }
    line += text.Template(r[8] == 2 ? 42160 : 42158).GetChars();
    text.AddLine(line);
}

// Minor 26: the detail of a special attack result.
void ShowSpecialResult(CQVCMessage& message, FeedbackText& text)
{
    const ObjectId object = ReadReportObjectId(message);
    const auto r = ReadValues<9>(message);
    if (r[2] == 0) {
        return;
    }
    std::string list;
    text.AppendValueText(r[3], 42316, list);
    if (r[4] != 0) {
        const CQVRules* const rules = GetRules();
        // Without rules or without the feat the name is empty, but the piece and its value are
        // still added.
        const CQVFeatEntry* const feat =
            rules != nullptr ? rules->GetFeat(static_cast<std::uint32_t>(r[5])) : nullptr;
        text.SetTokens({feat != nullptr ? feat->GetNameText() : CExoText(), r[4]});
        list += text.Template(42318).GetChars();
    }
    text.AppendValueText(r[6], 42419, list);
    text.AppendValueText(r[7], 42420, list);
    text.AppendValueText(r[8], 42620, list);
    // This must follow the building of the list, because the feat piece above overwrites tokens 0
    // and 1.
    text.SetTokens({text.Name(object), r[2], list.c_str(), r[1]});
    text.AddLine(text.Template(42417));
}

} // namespace

// Minor 18 checks its body before it shows anything. The others show their line first and are
// checked at the end, so false can come back although a line was already added.
bool CQVCMessage::HandleAttackReport(std::uint8_t minor)
{
    FeedbackText text(m_app);
    switch (minor) {
    case kFeedbackAttackResult: return ShowAttackResult(*this, text);
    case kFeedbackAttackModifiers: ShowAttackRoll(*this, text); break;
    case kFeedbackSecondCheck: ShowSecondCheck(*this, text); break;
    case kFeedbackValueAndAddends: ShowValueAndAddends(*this, text); break;
    case kFeedbackDamageByType: ShowDamageByType(*this, text); break;
    case kFeedbackObjectDetail: ShowObjectDetail(*this, text); break;
    case kFeedbackSpecialResult: ShowSpecialResult(*this, text); break;
    default: return false;
    }
    return !IsReadPastEnd();
}
