// What items ask of whoever turns their properties into effects: apply a
// property to the creature that equips the item, and take its effects off
// again when the item comes off. The item property handler is the engine's
// one implementation.
#pragma once

#include <cstdint>

class CQVSCreature;
class CQVSItem;
struct CQVItemPropertyEntry;

class CItemPropertyApplierRemover {
public:
    virtual ~CItemPropertyApplierRemover() = default;

    virtual void FillPropertyTables() = 0;
    // The slot is the single equipment slot bit the item goes into; the
    // loading flag is passed on to every effect the property makes.
    virtual std::int32_t ApplyPropertyByType(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                             std::int32_t slot, std::int32_t loading) = 0;
    virtual std::int32_t RemovePropertyByType(CQVSItem* item, CQVItemPropertyEntry* property,
                                              CQVSCreature* creature, std::int32_t slot) = 0;
};
