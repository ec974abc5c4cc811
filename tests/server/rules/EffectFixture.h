// A started server with the stand-in client's player joined and the rules
// built from the shared rule-table set, which a test changes in the few
// cells that matter to it before LoadRules. Effects are made and applied in
// a line each.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "datatools/RuleTableSet.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/AreaFixture.h"
#include "support/ScopedRules.h"

class EffectFixture : public AreaFixture {
protected:
    // The rule tables stay pinned while the rules live.
    static constexpr std::int64_t kRulesBudget = 16 * 1024 * 1024;
    static constexpr std::uint16_t kInstant = 0;
    static constexpr std::uint16_t kTemporary = 1;
    static constexpr std::uint16_t kPermanent = 2;

    void SetUp() override
    {
        AreaFixture::SetUp();
        UseBudget(kRulesBudget);
        m_set = DataTools::BuildRuleTableSet();
    }

    void TearDown() override
    {
        m_rules.reset();
        AreaFixture::TearDown();
    }

    void SetCells(const std::string& table, std::size_t row, const std::map<std::string, std::string>& cells)
    {
        DataTools::SetCells(m_set.tables[table].table, row, cells);
    }

    void LoadRules()
    {
        Zel::Test::WriteRuleTables(m_folder / "rules", m_set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    // A new exposed effect of the type with its first integers.
    static CGameEffectData* Effect(std::uint16_t type, std::initializer_list<std::int32_t> ints = {},
                                   std::uint16_t durationType = kPermanent)
    {
        auto* effect = new CGameEffectData(1);
        effect->type = type;
        effect->SetDurationType(durationType);
        std::int32_t index = 0;
        for (const std::int32_t value : ints) {
            effect->SetInt(index++, value);
        }
        return effect;
    }

    // Applies a fresh effect; its id when the object kept it, else 0.
    static std::uint64_t Apply(CQVSObject& object, CGameEffectData* effect)
    {
        const std::uint64_t id = effect->id;
        object.ApplyGameEffect(effect, 0, 0);
        return CountWithId(object, id) != 0 ? id : 0;
    }

    static std::int32_t CountWithId(const CQVSObject& object, std::uint64_t id)
    {
        std::int32_t count = 0;
        for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
            count += object.GetEffect(index)->id == id ? 1 : 0;
        }
        return count;
    }

    DataTools::RuleTableSet m_set;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};
