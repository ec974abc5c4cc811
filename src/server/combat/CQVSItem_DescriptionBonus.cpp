// The second half of the item description: the attack bonus, defence and
// special property sections, appended after the weapon sections of every
// item that shows property lines (CQVSItem_Description.cpp).
#include <initializer_list>

#include "server/combat/CQVSItem.h"
#include "server/combat/ItemDescriptionText.h"
#include "server/rules/CQVBaseItemEntry.h"

using namespace ItemDescription;

namespace {

// Property kinds of these sections.
enum : std::uint16_t {
    kKindAbilityBonus = 0,
    kKindArmourBonus = 1,
    kKindArmourVersusGroup = 2,
    kKindArmourVersusRace = 3,
    kKindArmourVersusAlignment = 4,
    // The same kind is declared in CQVSItem_Description.cpp, where it raises damage; here it
    // raises the attack bonus. The two declarations have to agree.
    kKindEnhancement = 5,
    kKindAttackVersusGroup = 6,
    kKindAttackVersusRace = 7,
    kKindAttackPenalty = 8,
    kKindBonusPower = 9,
    kKindUse = 10,
    kKindDamageImmunity = 14,
    kKindDamageReduction = 17,
    kKindAbilityPenalty = 18,
    kKindSavePenaltyTypeless = 19,
    kKindArmourPenalty = 20,
    // Printed in the group under the skills heading together with kind 36, with its amount shown
    // after a minus sign.
    kKindSavePenalty = 21,
    kKindImmunity = 24,
    kKindRegeneration = 25,
    kKindSaveBonus = 26,
    kKindSaveBonusSpecific = 27,
    kKindSkillBonus = 29,
    kKindSavePenaltyA = 33,
    kKindSavePenaltyB = 34,
    kKindSkillBonusAmount = 35,
    kKindSkillPenalty = 36,
    kKindAttackBonus = 38,
    kKindAttackVersusAlignment = 39,
    kKindAttackVersusAlignmentGroup = 40,
    kKindAttackPenaltyToo = 41,
    kKindLight = 43,
    kKindLightToo = 44,
    kKindTrueSeeing = 47,
    kKindFreedom = 50,
    kKindStatBonus = 54,
    kKindNamedBonus = 55,
    kKindNamedPenalty = 56,
};

constexpr std::uint32_t kTextAttack = 38566;
constexpr std::uint32_t kTextArmour = 38593;
constexpr std::uint32_t kTextDexterityCap = 42144;
constexpr std::uint32_t kTextSingleUse = 783;
constexpr std::uint32_t kTextUses = 41899;
constexpr std::uint32_t kTextUnlimited = 41900;
constexpr std::uint32_t kTextSaves = 41935;
constexpr std::uint32_t kTextSkills = 41936;
constexpr std::uint32_t kTextAbilityPenalty = 41898;
constexpr std::uint32_t kTextChanceOf = 38574;
constexpr std::uint32_t kTextRounds = 47878;
constexpr std::uint32_t kTextRegeneration = 41930;
constexpr std::uint32_t kTextLight = 41934;
// Base item values that change the defence section.
constexpr std::uint8_t kItemTypeNoDexterityCap = 15;
// A DEXBONUS of 255 marks a base item for which no cap line is written; any other value, 0
// included, is shown.
constexpr std::uint8_t kNoDexterityCap = 255;

std::string ToString(const CExoText& text)
{
    return std::string(text.GetChars(), static_cast<std::size_t>(text.Length()));
}

struct PropertyTexts {
    std::string name;
    std::string subtype;
    std::string cost;
    std::string parameter;
};

// The subtype is a separate argument so that a caller can ask with a subtype other than the
// entry's own, as the named bonus and penalty lines do with 0. Unwanted cost or parameter texts
// are switched off with the sentinels.
PropertyTexts TextsOf(const CQVSItem& item, const CQVItemPropertyEntry& entry, std::uint16_t subtype, bool withCost,
                      bool withParameter)
{
    CExoText name;
    CExoText subtypeText;
    CExoText cost;
    CExoText parameter;
    item.GetPropertyTexts(entry.kind, subtype, withCost ? entry.costValue : CQVSItem::kNoCostValue,
                          withParameter ? entry.parameterValue : CQVSItem::kNoParameter, name, subtypeText, cost,
                          parameter);
    return {ToString(name), ToString(subtypeText), ToString(cost), ToString(parameter)};
}

// The maximum uses a kind 10 property shows, by its cost value; 0 is
// unlimited, and a value outside 1 to 18 keeps the previous maximum.
std::int64_t MaximumUses(std::uint16_t costValue, std::int32_t maxCharges, std::int64_t previous)
{
    switch (costValue) {
    // Cost values 2 to 6 take a growing share of the charges, rounded down. With 50 charges they
    // give 10, 12, 16, 25 and 50.
    case 2:
        return maxCharges / 5;
    case 3:
        return maxCharges / 4;
    case 4:
        return maxCharges / 3;
    case 5:
        return maxCharges / 2;
    case 6:
        return maxCharges;
    case 7:
    case 13:
        return 0;
    // These five values map to fixed counts: 8 gives 1, and 12 gives 5.
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return costValue - 7;
    case 1:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return 1;
    // The previous maximum is whatever the use property before this one in the list produced, or
    // the caller's starting 0 if there was none.
    default:
        return previous;
    }
}

// A name cut before its first colon, with ": " put back when it had one.
std::string NameBeforeColon(const std::string& name)
{
    // "Bonus: Fire" becomes "Bonus: ", while a name without a colon comes back unchanged and with
    // no separator added.
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(0, colon) + ": ";
}

bool IsOneOf(std::uint16_t kind, std::initializer_list<std::uint16_t> kinds)
{
    for (const std::uint16_t each : kinds) {
        if (kind == each) {
            return true;
        }
    }
    return false;
}

} // namespace

// Writes the net attack bonus and then the bonuses that hold only against certain targets. The net
// sum also decides whether the second part still needs the heading.
void CQVSItem::AppendAttackBonusText(std::string& text) const
{
    std::int64_t sum = 0;
    if (HasActivePropertyKind(kKindAttackBonus) || HasActivePropertyKind(kKindAttackPenalty) ||
        HasActivePropertyKind(kKindAttackPenaltyToo) || HasActivePropertyKind(kKindEnhancement)) {
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            if (!IsPropertyActive(entry)) {
                continue;
            }
            // All active properties add up without an IsOutranked test. An attack bonus of 2, an
            // enhancement of 3 and a penalty of 1 give +4.
            if (entry.kind == kKindAttackBonus || entry.kind == kKindEnhancement) {
                sum += entry.costValue;
            } else if (entry.kind == kKindAttackPenalty || entry.kind == kKindAttackPenaltyToo) {
                sum -= entry.costValue;
            }
        }
        if (sum > 0) {
            text += Text(kTextAttack) + ": +" + Number(sum) + "\n";
        } else if (sum < 0) {
            // The sign is part of the literal, so the sum is negated to avoid a second minus. A
            // sum of 0 writes no line at all.
            text += Text(kTextAttack) + ": -" + Number(-sum) + "\n";
        }
    }
    const std::initializer_list<std::uint16_t> versus = {kKindAttackVersusGroup, kKindAttackVersusRace,
                                                         kKindAttackVersusAlignment, kKindAttackVersusAlignmentGroup};
    bool anyVersus = false;
    for (const std::uint16_t kind : versus) {
        anyVersus = anyVersus || HasActivePropertyKind(kind);
    }
    if (anyVersus) {
        // With a sum of 0 the heading has not been written yet, so it is added here for the lines
        // that follow. Otherwise those lines simply continue below the net bonus.
        if (sum == 0) {
            text += Text(kTextAttack) + ": ";
        }
        for (const std::uint16_t kind : versus) {
            AppendVersusLines(kind, text);
        }
    }
    // Added in every case, so this section leaves a line break even for an item without any attack
    // property.
    text += "\n";
}

// Prints one line per subtype of the given kind, with the cost values of all active entries of
// that subtype added. The amounts stack here, unlike the versus lines of the defence section,
// which keep only the entries that are not outranked.
void CQVSItem::AppendVersusLines(std::uint16_t kind, std::string& text) const
{
    if (!HasActivePropertyKind(kind)) {
        return;
    }
    for (std::size_t index = 0; index < staticProperties.size(); ++index) {
        const CQVItemPropertyEntry& entry = staticProperties[index];
        if (entry.kind != kind || !IsPropertyActive(entry)) {
            continue;
        }
        bool firstOfSubtype = true;
        std::int64_t sum = 0;
        for (std::size_t other = 0; other < staticProperties.size(); ++other) {
            const CQVItemPropertyEntry& member = staticProperties[other];
            if (member.kind != kind || member.subtype != entry.subtype || !IsPropertyActive(member)) {
                continue;
            }
            // Goes false as soon as a matching entry stands earlier in the list, so only the first
            // entry of a subtype prints. If entries 0 and 2 share a subtype with values 2 and 3,
            // entry 0 prints +5, and entry 2 meets entry 0 and stays silent.
            firstOfSubtype = firstOfSubtype && other >= index;
            sum += member.costValue;
        }
        if (firstOfSubtype) {
            const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
            text.append("+").append(Number(sum) + " " + Text(kTextVersus) + " " + texts.subtype + "\n");
        }
    }
}

// Starts from the base item's armour, applies bonuses and a penalty, and writes the total if it is
// not 0. The dexterity cap and the conditional lines follow independently of that total. Nothing
// is written without a base item row.
void CQVSItem::AppendDefenceText(std::string& text) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr) {
        return;
    }
    std::int64_t armour = row->BaseAC;
    if (HasActivePropertyKind(kKindArmourBonus)) {
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            if (entry.kind == kKindArmourBonus && IsPropertyActive(entry) &&
                (row->AC_Enchant == 0 || !IsOutranked(entry))) {
                armour += entry.costValue;
            }
        }
    }
    if (HasActivePropertyKind(kKindArmourPenalty)) {
        const CQVItemPropertyEntry* penalty = nullptr;
        // Only one penalty is picked: the first active one, with useProperties searched before
        // staticProperties. The null test in the inner condition keeps later entries from
        // replacing it.
        for (const auto* list : {&useProperties, &staticProperties}) {
            for (const CQVItemPropertyEntry& entry : *list) {
                if (penalty == nullptr && entry.kind == kKindArmourPenalty && IsPropertyActive(entry)) {
                    penalty = &entry;
                }
            }
        }
        if (penalty != nullptr && !IsOutranked(*penalty)) {
            armour -= penalty->costValue;
        }
    }
    if (armour != 0) {
        text += Text(kTextArmour) + ": " + Number(armour) + "\n\n";
    }
    if (row->ItemType != kItemTypeNoDexterityCap && row->DEXBONUS != kNoDexterityCap) {
        text += Text(kTextDexterityCap) + ": +" + Number(row->DEXBONUS) + "\n\n";
    }
    const std::initializer_list<std::uint16_t> kinds = {kKindArmourVersusGroup, kKindArmourVersusRace,
                                                        kKindArmourVersusAlignment, kKindDamageImmunity,
                                                        kKindDamageReduction};
    bool any = false;
    for (const std::uint16_t kind : kinds) {
        any = any || HasActivePropertyKind(kind);
    }
    if (!any) {
        return;
    }
    for (const CQVItemPropertyEntry& entry : staticProperties) {
        // Of the entries that share a kind and subtype, only those with the highest cost value
        // pass, so a weaker duplicate gets no line.
        if (!IsOneOf(entry.kind, kinds) || !IsPropertyActive(entry) || IsOutranked(entry)) {
            continue;
        }
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
        // Immunity and reduction start with the property's name, since their cost text alone would
        // not say what it measures. The armour kinds need only a plus sign before the cost text.
        if (entry.kind == kKindDamageImmunity || entry.kind == kKindDamageReduction) {
            text += texts.name + ": " + texts.cost + " " + Text(kTextVersus) + " " + texts.subtype + "\n\n";
        } else {
            text.append("+").append(texts.cost + " " + Text(kTextVersus) + " " + texts.subtype + "\n\n");
        }
    }
}

// Covers in turn the uses, the immunities, the saving throws and skills, and then the remaining
// properties one by one. The first part reads useProperties, and all the others read
// staticProperties.
void CQVSItem::AppendSpecialPropertiesText(std::string& text) const
{
    // Uses.
    if (HasActivePropertyKind(kKindUse)) {
        // Kept outside the loop because MaximumUses may hand back the previous property's maximum.
        std::int64_t maximum = 0;
        // Walked by index because GetUsesLeft is given the entry's position in this list, not the
        // entry itself.
        for (std::size_t index = 0; index < useProperties.size(); ++index) {
            const CQVItemPropertyEntry& entry = useProperties[index];
            if (entry.kind != kKindUse || !IsPropertyActive(entry)) {
                continue;
            }
            maximum = MaximumUses(entry.costValue, maxCharges, maximum);
            // Tested before the maximum, as this value has a fixed text and shows no count. It has
            // still set the maximum to 1, which a following property with an unlisted cost value
            // would take over.
            if (entry.costValue == 1) {
                text += Text(kTextSingleUse) + "\n\n";
            } else if (maximum != 0) {
                text += Text(kTextUses) + ": " + Number(GetUsesLeft(static_cast<std::int32_t>(index))) + "/" +
                        Number(maximum) + "\n\n";
            } else {
                text += Text(kTextUses) + ": " + Text(kTextUnlimited) + "\n\n";
            }
        }
    }
    // Immunities, listed together.
    if (HasActivePropertyKind(kKindImmunity)) {
        bool first = true;
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            if (entry.kind == kKindImmunity && IsPropertyActive(entry)) {
                const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, false, false);
                // The name of the first entry becomes the heading, and every active immunity then
                // adds just its subtype, with no IsOutranked test.
                text += (first ? texts.name + ": " : std::string(", ")) + texts.subtype;
                first = false;
            }
        }
        text += "\n\n";
    }
    // Saving throws, then skills.
    const struct {
        std::uint32_t heading;
        // An initializer_list does not own its values. The arrays behind these lists live as long
        // as groups because the aggregate is initialised in place; a list assigned from a
        // temporary later would be left dangling.
        std::initializer_list<std::uint16_t> kinds;
    } groups[] = {{kTextSaves, {kKindSaveBonus, kKindSaveBonusSpecific, kKindSavePenaltyA, kKindSavePenaltyB}},
                  {kTextSkills, {kKindSkillPenalty, kKindSavePenalty}}};
    for (const auto& group : groups) {
        bool any = false;
        for (const std::uint16_t kind : group.kinds) {
            any = any || HasActivePropertyKind(kind);
        }
        if (!any) {
            continue;
        }
        text += Text(group.heading) + ": ";
        bool first = true;
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            // Outranking compares within one kind, so a bonus and a penalty on the same subtype
            // both appear in the list.
            if (!IsOneOf(entry.kind, group.kinds) || !IsPropertyActive(entry) || IsOutranked(entry)) {
                continue;
            }
            const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
            if (!first) {
                text += ", ";
            }
            first = false;
            switch (entry.kind) {
            case kKindSaveBonus:
            case kKindSaveBonusSpecific:
                text += texts.subtype + " +" + texts.cost;
                break;
            // The number is taken out of the cost text after its minus sign and printed behind a
            // minus written here, whereas the bonuses above use the cost text whole.
            case kKindSavePenaltyA:
            case kKindSavePenaltyB:
            case kKindSavePenalty:
                text += texts.subtype + " -" + Number(ReadNumberAfterWord(texts.cost, '-'));
                break;
            // Only kind 36 arrives here, since the loop admits just the six kinds of the two
            // groups and the other five have cases. Its cost text is printed without an added
            // sign.
            default:
                text += texts.subtype + " " + texts.cost;
                break;
            }
        }
        text += "\n\n";
    }
    // Every other property on a line of its own.
    for (const CQVItemPropertyEntry& entry : staticProperties) {
        // Kinds that an earlier section has printed may be passed on as well:
        // AppendOtherPropertyLine has no case for them and adds nothing. A case added there for
        // such a kind would show it twice.
        if (IsPropertyActive(entry)) {
            AppendOtherPropertyLine(entry, text);
        }
    }
}

void CQVSItem::AppendOtherPropertyLine(const CQVItemPropertyEntry& entry, std::string& text) const
{
    // For these kinds a weaker property of the same subtype is hidden. The other kinds with a case
    // below, such as the bonus power and light, get a line for every active entry.
    const bool best = IsOneOf(entry.kind, {kKindAbilityBonus, kKindAbilityPenalty, kKindSavePenaltyTypeless,
                                           kKindRegeneration, kKindSkillBonusAmount, kKindStatBonus,
                                           kKindNamedBonus, kKindNamedPenalty});
    if (best && IsOutranked(entry)) {
        return;
    }
    switch (entry.kind) {
    case kKindAbilityBonus: {
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
        text += texts.subtype + ": " + texts.cost;
        break;
    }
    case kKindBonusPower: {
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, false, false);
        text += texts.name + ": " + texts.subtype;
        break;
    }
    case kKindAbilityPenalty: {
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, false, false);
        std::int32_t chance = 0;
        std::int32_t rounds = 0;
        std::int32_t dc = 0;
        // Cost and parameter values are read in the same way as for the on-hit properties. The
        // difficulty comes back too but has no place in this line; the rounds are again multiplied
        // by 3.
        GetOnHitNumbers(entry.costValue, entry.parameterValue, chance, rounds, dc);
        text += Text(kTextAbilityPenalty) + ": " + Number(chance) + "% " + Text(kTextChanceOf) + ", " +
                Number(static_cast<std::int64_t>(rounds) * 3) + Text(kTextRounds) + " " + Text(kTextVersus) + " " +
                texts.subtype;
        break;
    }
    case kKindSavePenaltyTypeless: {
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
        text += texts.subtype + ": -" + Number(ReadNumberAfterWord(texts.cost, '-'));
        break;
    }
    case kKindRegeneration: {
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
        text += Text(kTextRegeneration) + ": +" + Number(ReadNumberAfterWord(texts.cost, 0));
        break;
    }
    case kKindSkillBonus:
    case kKindTrueSeeing:
    case kKindFreedom:
        // These kinds show the property name only; their subtype and cost are not part of the
        // line.
        text += TextsOf(*this, entry, entry.subtype, false, false).name;
        break;
    case kKindSkillBonusAmount:
    case kKindStatBonus: {
        const PropertyTexts texts = TextsOf(*this, entry, entry.subtype, true, false);
        text += texts.name + ": " + texts.cost;
        break;
    }
    case kKindLight:
    case kKindLightToo:
        text += Text(kTextLight) + ": " + TextsOf(*this, entry, entry.subtype, false, false).subtype;
        break;
    case kKindNamedBonus: {
        // The lookup uses subtype 0 in place of the entry's own, as only the name and cost texts
        // matter for these two kinds.
        const PropertyTexts texts = TextsOf(*this, entry, 0, true, false);
        // The amount is the cost value itself, not the cost text. A name with a colon and a cost
        // value of 3 ends in ": +3", and a name without one runs straight into "+3".
        text += NameBeforeColon(texts.name) + "+" + Number(entry.costValue);
        break;
    }
    case kKindNamedPenalty: {
        const PropertyTexts texts = TextsOf(*this, entry, 0, true, false);
        text += NameBeforeColon(texts.name) + " -" + Number(ReadNumberAfterWord(texts.cost, '-'));
        break;
    }
    // Returns instead of breaking, so that a kind without a line here does not leave the blank
    // line that every handled kind ends with.
    default:
        return;
    }
    text += "\n\n";
}
