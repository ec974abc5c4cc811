// How the client's feedback reports become lines of the feedback log:
// talk-table texts with the custom tokens filled in for them, the names of
// the objects a report is about, and the pieces that several reports share.
// Every line goes to the in-game director's log with category 128.
//
// No received text or talk-table text is ever used as a format: lines are
// put together piece by piece.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CClientExoApp;
class CQVMessage;
class CQVTlkTable;
class CTlkTable;

// The minors of the client-side message family.
enum FeedbackMinor : std::uint8_t {
    kFeedbackUsedSomething = 1,
    kFeedbackDamageAlone = 2,
    kFeedbackDamageFromAttacker = 3,
    kFeedbackExperience = 4,
    kFeedbackAttackRoll = 5,
    kFeedbackAttackRollWithFeat = 6,
    kFeedbackSavingThrow = 7,
    kFeedbackSpellCast = 8,
    kFeedbackSkillCheck = 9,
    kFeedbackOpposedOutcome = 10,
    kFeedbackGeneral = 11,
    kFeedbackValueAndBase = 12,
    kFeedbackTouchAttack = 13,
    kFeedbackPlainRoll = 14,
    kFeedbackEffectsRemoved = 15,
    kFeedbackStealth = 16,
    kFeedbackOpposedValues = 17,
    kFeedbackAttackResult = 18,
    kFeedbackTrapFound = 19,
    kFeedbackAttackModifiers = 20,
    kFeedbackSecondCheck = 21,
    kFeedbackValueAndAddends = 22,
    kFeedbackDamageByType = 23,
    kFeedbackNotOfTheFamily = 24,
    kFeedbackObjectDetail = 25,
    kFeedbackSpecialResult = 26,
    kFeedbackEffectTookHold = 27,
};

// An object id of a report: 8 bytes in the client's form.
ObjectId ReadReportObjectId(CQVMessage& message);

// A custom token's value: a text or a number in decimal.
class TokenValue {
public:
    TokenValue(const CExoText& text) : m_text(&text) {}
    TokenValue(const char* characters) : m_characters(characters) {}
    template <std::integral Number>
    TokenValue(Number number) : m_number(number)
    {
    }

    const CExoText* GetText() const { return m_text; }
    const char* GetCharacters() const { return m_characters; }
    std::int64_t GetNumber() const { return m_number; }

private:
    const CExoText* m_text = nullptr;
    const char* m_characters = nullptr;
    std::int64_t m_number = 0;
};

class FeedbackText {
public:
    static constexpr std::uint32_t kCategory = 128;
    // The fallback name, and the two outcome words of a check.
    static constexpr std::uint32_t kFallbackName = 0;
    static constexpr std::uint32_t kCheckMet = 1392;
    static constexpr std::uint32_t kCheckFailed = 1393;
    // The damage amounts come as 15 entries: 0 to 13 by damage type, 14 the
    // total.
    static constexpr int kDamageEntries = 15;
    static constexpr int kDamageTotalEntry = 14;

    explicit FeedbackText(CClientExoApp& app);

    // Custom token n of the talk table.
    void SetToken(std::int32_t n, const CExoText& text);
    void SetToken(std::int32_t n, std::int64_t value);
    // Custom tokens 0, 1, 2 ... in order.
    void SetTokens(std::initializer_list<TokenValue> values);
    // The text of the reference with its tokens expanded.
    CExoText Text(std::uint32_t stringRef) const;
    // The same, after the talk table's variant is reset for the creature
    // the text is about: for a line's template and for a piece fetched for
    // a token just set.
    CExoText Template(std::uint32_t stringRef) const;
    // The same, speaker-neutral: with no creature attached to the talk
    // table, so that texts that vary with a speaker take their default form.
    CExoText Neutral(std::uint32_t stringRef) const;
    // The text as stored, tokens and all.
    CExoText Raw(std::uint32_t stringRef) const;
    // The object's name; the fallback name when the client cannot name it.
    CExoText Name(ObjectId id) const;
    // The object's name, empty when the client cannot name it.
    CExoText PlainName(ObjectId id) const;
    // The text of a feat's name; empty for a feat the rules lack.
    CExoText FeatName(std::uint32_t feat) const;
    // The damage piece of an amount entry (0 to 13) with its amount in
    // token 0.
    CExoText DamagePiece(int entry, std::int64_t amount);
    // token 0 = the value and the text of the reference appended to the
    // line; nothing, and false, when the value is 0.
    bool AppendValueText(std::int32_t value, std::uint32_t stringRef, std::string& line);
    // Token 0 = the value, and the text of the reference appended.
    void AppendPiece(std::int64_t value, std::uint32_t stringRef, std::string& line);

    // The sign pair of a modifier: "+" and m, or "-" and -m.
    static const char* SignText(std::int32_t modifier) { return modifier >= 0 ? "+" : "-"; }
    static std::int32_t Magnitude(std::int32_t modifier)
    {
        return modifier >= 0 ? modifier : static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(modifier));
    }
    // " %d (%d + %d " or " %d (%d - %d " of a total and its base.
    static std::string SumText(std::int32_t base, std::int32_t total);

    // The line to the log (an empty one is dropped there).
    void AddLine(const std::string& line, std::uint8_t flag = 0) const;
    void AddLine(const CExoText& line, std::uint8_t flag = 0) const;

private:
    CClientExoApp& m_app;
    CTlkTable* m_table;
    // The game's talk table, whose variant follows the attached creature;
    // null for a plain one.
    CQVTlkTable* m_gameTable;
};
