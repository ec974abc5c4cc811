// The effect list handler: every game effect that reaches a server object
// passes through it. It keeps, per effect type, an apply handler that does
// what the effect does and decides whether the object keeps it, and a remove
// handler that undoes it. The AI master owns the one handler of the server.
#pragma once

#include <array>
#include <cstdint>

#include "server/rules/CGameEffectApplierRemover.h"

class CQVSEffectListHandler : public CGameEffectApplierRemover {
public:
    static constexpr int kEffectTypeCount = 110;

    // Effect types whose handlers live here.
    static constexpr std::uint16_t kTypeDamageResistance = 2;
    static constexpr std::uint16_t kTypeRegeneration = 7;
    static constexpr std::uint16_t kTypeDamageReduction = 12;

    void FillEffectTables() override;
    // Without a handler for the effect's type the effect is not kept (1).
    std::int32_t ApplyEffectByType(CQVSObject* object, CGameEffectData* effect, std::int32_t loading) override;
    // Without a handler the effect simply leaves the list (1).
    std::int32_t RemoveEffectByType(CQVSObject* object, CGameEffectData* effect) override;

private:
    using ApplyHandler = std::int32_t (CQVSEffectListHandler::*)(CQVSObject*, CGameEffectData*, std::int32_t);
    using RemoveHandler = std::int32_t (CQVSEffectListHandler::*)(CQVSObject*, CGameEffectData*);

    // Effects that only carry values for others to read: kept as they are.
    std::int32_t ApplyKeptAsIs(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Regeneration: notes the current world time as its last tick; kept.
    std::int32_t ApplyRegeneration(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);

    std::array<ApplyHandler, kEffectTypeCount> m_apply{};
    std::array<RemoveHandler, kEffectTypeCount> m_remove{};
};
