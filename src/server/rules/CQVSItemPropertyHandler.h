// The item property handler: turns an item's static properties into effects
// on the creature that equips the item, and takes them off again. The AI
// master owns the one handler; items call it as they are equipped and
// unequipped. The handlers of the single property kinds come with the
// remaining effects; until then no kind changes the creature.
#pragma once

#include <cstdint>

class CQVSCreature;
class CQVSItem;
struct CQVItemPropertyEntry;

class CQVSItemPropertyHandler {
public:
    virtual ~CQVSItemPropertyHandler() = default;

    // 1 when the property changed the creature.
    virtual std::int32_t ApplyPropertyByType(CQVSItem* item, CQVItemPropertyEntry* property,
                                             CQVSCreature* creature, std::int32_t slot, std::int32_t loading);
    virtual std::int32_t RemovePropertyByType(CQVSItem* item, CQVItemPropertyEntry* property,
                                              CQVSCreature* creature, std::int32_t slot);
};
