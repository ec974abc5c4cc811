// A talent a script hands the creature to use: a skill or a special attack
// on a creature, or a spell, which an item's power serves when the talent
// names one or the creature carries one that casts it.
#include "server/creatures/CQVSCreature.h"

#include "server/app/CServerExoApp.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr std::int32_t kTalentSpell = 0;
constexpr std::int32_t kTalentFeat = 1;
constexpr std::int32_t kTalentSkill = 2;

} // namespace

std::int32_t CQVSCreature::UseTalentOnObject(const TalentUse& talent, ObjectId target)
{
    const CQVSCreature* const victim = FindServerCreature(target);
    if (victim == nullptr || commandable == 0 || LookUpArea() == nullptr) {
        return 0;
    }
    const Vector point = victim->GetPosition();
    switch (talent.type) {
    case kTalentSkill:
        return UseSkill(static_cast<std::uint8_t>(talent.id), 0, target, point, 0, kInvalidObjectId, -1);
    case kTalentFeat:
        return RequestAttack(target, talent.id, 0, 0, 0, 0, 0, {});
    case kTalentSpell:
        return UseSpellTalent(talent, target, point, 0);
    default:
        return 0;
    }
}

std::int32_t CQVSCreature::UseTalentAtLocation(const TalentUse& talent, const Vector& point)
{
    if (talent.type != kTalentSpell || commandable == 0 || LookUpArea() == nullptr) {
        return 0;
    }
    return UseSpellTalent(talent, kInvalidObjectId, point, 1);
}

std::int32_t CQVSCreature::UseSpellTalent(const TalentUse& talent, ObjectId target, const Vector& point,
                                          std::int32_t atLocation)
{
    ObjectId item = talent.item;
    std::int32_t propertyIndex = talent.propertyIndex;
    if (item == kInvalidObjectId || propertyIndex < 0) {
        item = kInvalidObjectId;
        GetStatistics().FindItemWithSpell(talent.id, item, propertyIndex);
    }
    if (item != kInvalidObjectId) {
        // A power used at a place starts afresh.
        if (atLocation != 0) {
            ClearActionQueue(1);
        }
        return RequestUseItemPower(item, propertyIndex, 0, target, 0, 0, 0, point, atLocation, 1);
    }
    SpellRequest request;
    request.spell = talent.id;
    request.classSlot = talent.classSlot;
    request.firstByte = talent.firstByte;
    request.secondByte = talent.secondByte;
    request.target = target;
    request.point = point;
    request.asLocation = atLocation;
    return RequestCastSpell(request);
}
