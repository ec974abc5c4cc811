// What server objects ask of whoever carries out game effects: apply one as
// it is put on an object (deciding whether the object keeps it) and undo one
// as it leaves. The effect list handler is the engine's one implementation.
#pragma once

#include <cstdint>

class CGameEffectData;
class CQVSObject;

class CGameEffectApplierRemover {
public:
    virtual ~CGameEffectApplierRemover() = default;

    virtual void FillEffectTables() = 0;
    // 0: the object keeps the effect; 1: it is not kept.
    virtual std::int32_t ApplyEffectByType(CQVSObject* object, CGameEffectData* effect, std::int32_t loading) = 0;
    // 1: the effect leaves the object's list; 0: it stays.
    virtual std::int32_t RemoveEffectByType(CQVSObject* object, CGameEffectData* effect) = 0;
};
