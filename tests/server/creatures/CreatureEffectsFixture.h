// A server world with the rules published and an effect handler that keeps
// every effect, so that a test puts the effects it needs on a creature
// without the appliers' own rules, and reads what the creature makes of
// them. The party the client forms is whatever the test lists.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "datatools/RuleTableSet.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectApplierRemover.h"
#include "server/rules/CGameEffectData.h"
#include "support/ScopedRules.h"
#include "support/TestWorld.h"

class KeepEveryEffect : public CGameEffectApplierRemover {
public:
    void FillEffectTables() override {}
    std::int32_t ApplyEffectByType(CQVSObject*, CGameEffectData*, std::int32_t) override { return 0; }
    std::int32_t RemoveEffectByType(CQVSObject*, CGameEffectData*) override { return 1; }
};

class PartyLink : public CServerClientLink {
public:
    bool IsLoadingModule() const override { return false; }
    bool IsBlocking() const override { return false; }
    void ChangePauseBit(std::uint8_t, bool, const std::vector<ObjectId>&) override {}
    std::vector<ObjectId> GetPartyMemberIds() const override { return party; }

    std::vector<ObjectId> party;
};

// A party link that records the floating feedback shown over creatures
// and answers the automatic level-up option.
class FloatingPartyLink : public PartyLink {
public:
    struct Shown {
        ObjectId clientId;
        std::int32_t kind;
        std::int32_t number;
    };

    bool IsAutoLevelUpOn() const override { return autoLevelUp; }
    void ShowFloatingFeedback(ObjectId clientId, std::int32_t kind, std::int32_t number) override
    {
        shown.push_back({clientId, kind, number});
    }

    bool autoLevelUp = false;
    std::vector<Shown> shown;
};

class CreatureEffectsFixture : public Zel::Test::TestWorldFixture {
protected:
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        m_tables = DataTools::BuildRuleTableSet();
        Server().GetAIMaster()->SetEffectHandler(std::make_unique<KeepEveryEffect>());
        SetServerClientLink(&m_party);
    }

    void TearDown() override
    {
        SetServerClientLink(nullptr);
        m_creatures.clear();
        m_rules.reset();
        TestWorldFixture::TearDown();
    }

    // Writes the rule tables with the test's changes and publishes the rules.
    void LoadRules()
    {
        Zel::Test::WriteRuleTables(Folder(), m_tables);
        ServeFolder();
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    DataTools::TwoDATable& Table(const char* name) { return m_tables.tables.at(name).table; }

    template <typename Creature = CQVSCreature>
    Creature& MakeCreature()
    {
        auto creature = std::make_unique<Creature>();
        Creature& made = *creature;
        m_creatures.push_back(std::move(creature));
        return made;
    }

    // A permanent effect of the type with its first integers and spell.
    static CGameEffectData* Effect(std::uint16_t type, std::initializer_list<std::int32_t> ints,
                                   std::int32_t spellId = -1)
    {
        auto* effect = new CGameEffectData(1);
        effect->type = type;
        effect->SetDurationType(2);
        effect->spellId = spellId;
        std::int32_t index = 0;
        for (const std::int32_t value : ints) {
            effect->SetInt(index++, value);
        }
        return effect;
    }

    static void Apply(CQVSCreature& creature, std::initializer_list<CGameEffectData*> effects)
    {
        for (CGameEffectData* effect : effects) {
            ASSERT_EQ(creature.ApplyGameEffect(effect, 0, 0), 1);
        }
    }

    DataTools::RuleTableSet m_tables;
    PartyLink m_party;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::vector<std::unique_ptr<CQVSCreature>> m_creatures;
};
