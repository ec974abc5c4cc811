/*
 * Turns one token of a text into its value: ResolveToken picks a handler by the token's kind, and
 * the handlers draw on the attached object, the selected variant, the condition byte and the
 * installed hooks. Values that are talk-table texts themselves mostly go through GetTokenString,
 * which has their own tokens expanded too. That nested work can change the selected variant, so
 * the creature handler puts it back afterwards. Object, variant and condition have to be set
 * before a text is expanded.
 */
#include "resources/CQVTlkTable.h"

#include <iterator>

#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"

namespace {

constexpr const char* kNoObject = "NO OBJECT";
constexpr const char* kNoStats = "NO STATS";
// The string reference whose text stands in where a token has nothing.
constexpr std::uint32_t kDefaultStringRef = 0;
// Alignment bands of the "GoodEvil" value.
constexpr std::int16_t kGoodThreshold = 60;
constexpr std::int16_t kEvilThreshold = 40;
// The mouse-button names, by button, and where the reversed order starts.
constexpr std::uint32_t kMouseButtonNames[] = {48483, 48482, 48485, 48484};
constexpr std::uint32_t kReversedMouseButtonFirst = 48482;
// A key-name token whose first string column is this or more names the
// second binding of a two-button axis.
constexpr std::int32_t kSecondBindingColumnValue = 2;
// Hours of a 12-hour clock.
constexpr std::int32_t kHoursPerHalfDay = 12;
// The daylight hours fall into this many parts: morning, afternoon, evening.
constexpr std::int32_t kDaylightParts = 3;

// The published table is preferred, and the calling table serves while none is published. It is
// looked up on each call, so a table published later takes effect at once.
CTlkTable& EngineTalkTable(CTlkTable& fallback)
{
    CTlkTable* const table = GetTlkTable();
    return table != nullptr ? *table : fallback;
}

} // namespace

std::uint8_t CQVTlkTable::GetAttachedCreatureGender()
{
    const CTlkCreature* creature = nullptr;
    if (m_attachedObject == nullptr || m_hooks == nullptr ||
        m_hooks->FindCreature(*m_attachedObject, creature) !=
            CQVTlkTableHooks::CreatureLookup::Found) {
        return 0;
    }
    return creature->GetGender();
}

// The object has to be attached before ResetVariant, which reads the gender from it. Just the
// attached object is restored at the end: the variant and the cleared condition bit stay as the
// expansion left them.
void CQVTlkTable::ExpandTokensAbout(CExoText& text, CGameObject* object)
{
    CGameObject* const previous = m_attachedObject;
    m_attachedObject = object;
    ResetVariant();
    ExpandTokens(text);
    m_attachedObject = previous;
}

CExoText CQVTlkTable::GetTokenString(std::int32_t stringRef)
{
    const auto reference = static_cast<std::uint32_t>(stringRef);
    if (m_hooks != nullptr) {
        // The hook returns the text with its tokens already expanded, so it must not be expanded a
        // second time here.
        return m_hooks->GetTlkString(reference);
    }
    CExoText text = EngineTalkTable(*this).GetText(reference);
    EngineTalkTable(*this).ExpandTokens(text);
    return text;
}

void CQVTlkTable::ResolveToken(const CTlkToken& token, CExoText& value)
{
    switch (token.kind) {
    case kTokenString:
        value = GetTokenString(token.stringRefs[0]);
        break;
    case kTokenStringByVariant:
        // The variant comes from a creature's gender and may lie beyond the token's references;
        // value then stays as the caller passed it.
        if (GetSelectedVariant() < token.stringRefs.size()) {
            value = GetTokenString(token.stringRefs[GetSelectedVariant()]);
        }
        break;
    case kTokenFullName:
    case kTokenFirstName:
    case kTokenLastName:
    case kTokenRaceConverName:
    case kTokenRaceConverNameLower:
    case kTokenRace:
    case kTokenClassName:
    case kTokenClassLower:
    case kTokenClassLevel:
    case kTokenDefaultText:
    case kTokenDefaultTextAlternative:
    case kTokenAlignment:
        ResolveCreatureToken(token, value);
        break;
    case kTokenYear:
    case kTokenHour:
    case kTokenMonth:
    case kTokenTimeOfDay:
        ResolveModuleToken(token, value);
        break;
    case kTokenConditionStart:
    case kTokenConditionStartAlternative:
        value = CExoText();
        // Suppression starts only when bit 0 is set: a condition byte of 3 turns it on, 2 turns it
        // off. It holds until a condition-end token clears it or another start token sets it anew.
        SetSuppress((m_condition & 1) != 0);
        break;
    case kTokenEmpty:
        value = CExoText();
        break;
    case kTokenConditionEnd:
        value = CExoText();
        SetSuppress(false);
        break;
    case kTokenPlayerFirstName:
        if (m_hooks == nullptr || !m_hooks->GetPlayerFirstName(m_playerId, value)) {
            value = GetTokenString(token.parameter);
        }
        break;
    case kTokenCharacter:
        value.Format("%c", token.parameter);
        break;
    case kTokenKeyName:
        ResolveKeyName(token, value);
        break;
    case kTokenMouseButton:
        value = GetMouseButtonName(token.parameter);
        break;
    // A kind without a case, such as 13, leaves value as the caller passed it.
    default:
        break;
    }
}

void CQVTlkTable::ResolveCreatureToken(const CTlkToken& token, CExoText& value)
{
    if (m_attachedObject == nullptr) {
        value = GetTokenString(token.parameter);
        return;
    }
    const CTlkCreature* creature = nullptr;
    // Without hooks the lookup counts as NotClientObject and gives the "NO OBJECT" text, whereas a
    // missing attached object was already answered above with the token's own fallback string.
    const CQVTlkTableHooks::CreatureLookup lookup =
        m_hooks != nullptr ? m_hooks->FindCreature(*m_attachedObject, creature)
                           : CQVTlkTableHooks::CreatureLookup::NotClientObject;
    switch (lookup) {
    case CQVTlkTableHooks::CreatureLookup::NotClientObject:
        value = kNoObject;
        return;
    case CQVTlkTableHooks::CreatureLookup::NotClientCreature:
        value = GetTokenString(token.parameter);
        return;
    case CQVTlkTableHooks::CreatureLookup::NoStatistics:
        value = kNoStats;
        return;
    case CQVTlkTableHooks::CreatureLookup::Found:
        break;
    }

    // The creature's texts are fetched through the table, which selects
    // the main variant; the caller's variant holds for the rest of the text.
    const std::uint8_t variant = GetSelectedVariant();
    switch (token.kind) {
    case kTokenFullName:
        value = creature->GetFullName();
        break;
    case kTokenFirstName:
        value = creature->GetFirstName();
        break;
    case kTokenLastName:
        value = creature->GetLastName();
        break;
    case kTokenRaceConverName:
        value = creature->GetRaceConverNameText();
        break;
    case kTokenRaceConverNameLower:
        value = creature->GetRaceConverNameLowerText();
        break;
    case kTokenRace:
        value = creature->GetRaceText();
        break;
    case kTokenClassName:
        value = creature->GetClassNameText(0);
        break;
    case kTokenClassLower:
        value = creature->GetClassLowerText(0);
        break;
    case kTokenClassLevel:
        value.Format("%d", static_cast<int>(creature->GetClassLevel(0)));
        break;
    case kTokenAlignment: {
        const std::int16_t goodEvil = creature->GetGoodEvil();
        // The upper band includes its threshold and the middle band excludes the lower one: 60
        // gives column 0, 59 and 41 give column 1, 40 gives column 2.
        const std::size_t column = goodEvil >= kGoodThreshold  ? 0
                                   : goodEvil > kEvilThreshold ? 1
                                                               : 2;
        value = GetTokenString(token.stringRefs[column]);
        break;
    }
    // Of the kinds ResolveToken sends here, the two default-text kinds are the ones left for this
    // case.
    default:
        value = creature->GetDefaultTokenText(0);
        break;
    }
    // Each case above leaves the switch with break so that it reaches this line; a return there
    // would let the changed variant choose the forms in the rest of the text.
    SetSelectedVariant(variant);
}

// Without a loaded module the date and time tokens give the empty text.
void CQVTlkTable::ResolveModuleToken(const CTlkToken& token, CExoText& value)
{
    CTlkModuleTime time;
    if (m_hooks == nullptr || !m_hooks->GetModuleTime(time)) {
        value = CExoText();
        return;
    }
    switch (token.kind) {
    case kTokenYear:
        value.Format("%d", static_cast<int>(time.year));
        break;
    case kTokenHour:
        // Shifting by 11 before the remainder and adding 1 after it maps 0 to 12 instead of 0:
        // hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 = 12, and hour 13 gives 24 % 12
        // + 1 = 1.
        value.Format("%d",
                     static_cast<int>((time.hour + kHoursPerHalfDay - 1) % kHoursPerHalfDay + 1));
        break;
    case kTokenMonth:
        value.Format("%d", static_cast<int>(time.month));
        break;
    default: {
        const std::int32_t dawn = time.dawnHour;
        const std::int32_t dusk = time.duskHour;
        // Dawn and dusk themselves count as daylight. If dusk lies before dawn, every hour passes
        // this test and takes string 0, so the divisor below is at least 1.
        if (time.hour < dawn || time.hour > dusk) {
            value = GetTokenString(token.stringRefs[0]);
            break;
        }
        // With dawn 6 and dusk 18 the divisor is 13: hour 10 gives 12 / 13 = 0, hour 11 gives 15 /
        // 13 = 1, hour 15 gives 27 / 13 = 2 and hour 18 gives 36 / 13 = 2. The added 1 in the
        // divisor keeps the dusk hour in the last part, so the index below stays within 1 to 3.
        const std::int32_t part = ((time.hour - dawn) * kDaylightParts) / (dusk - dawn + 1);
        value = GetTokenString(token.stringRefs[static_cast<std::size_t>(1 + part)]);
        break;
    }
    }
}

void CQVTlkTable::ResolveKeyName(const CTlkToken& token, CExoText& value)
{
    // Set first, so that a missing input object, an unknown event, a key code of 0 or missing
    // hooks all leave the default text in place.
    value = EngineTalkTable(*this).GetText(kDefaultStringRef);
    CExoInput* const input = GetExoInput();
    const CExoInputEventDesc* const desc =
        input != nullptr ? input->GetEventDesc(token.parameter, -1) : nullptr;
    if (desc == nullptr) {
        return;
    }
    std::int32_t keyCode = desc->control;
    // For this token kind the first string column holds a selector, not a string reference. The
    // cast to the two-button type depends on IsTwoButtonAxis having said yes.
    if (token.stringRefs[0] >= kSecondBindingColumnValue && desc->IsTwoButtonAxis()) {
        keyCode = static_cast<const CExoInputeventDesc2ButtonAxis*>(desc)->secondControl;
    }
    if (keyCode != 0 && m_hooks != nullptr) {
        value = m_hooks->GetKeyName(keyCode);
    }
}

CExoText CQVTlkTable::GetMouseButtonName(std::int32_t button)
{
    std::uint32_t stringRef = kDefaultStringRef;
    if (button >= 0 && button < static_cast<std::int32_t>(std::size(kMouseButtonNames))) {
        const bool reversed = m_hooks != nullptr && m_hooks->AreMouseButtonsReversed();
        // The reversed order counts up from 48482, which swaps the names within each pair: button
        // 0 goes from 48483 to 48482 and button 1 the other way, and likewise buttons 2 and 3 with
        // 48485 and 48484. A button outside the table keeps reference 0.
        stringRef = reversed ? kReversedMouseButtonFirst + static_cast<std::uint32_t>(button)
                             : kMouseButtonNames[button];
    }
    return EngineTalkTable(*this).GetText(stringRef);
}
