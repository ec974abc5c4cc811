// The fixture of the rule tests: a full rule-table set from the shared
// builder, which a test changes in the few cells that matter to it, written
// to a resource folder with its talk table, and the rules built from it and
// published through the rules pointer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "resources/CTlkTable.h"
#include "resources/ResourceManagerFixture.h"
#include "server/rules/CQVRules.h"
#include "support/ScopedRules.h"

class RulesFixture : public ResourceManagerFixture {
protected:
    // The binary tables stay pinned while the rules live.
    static constexpr std::int64_t kRulesBudget = 16 * 1024 * 1024;

    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        UseBudget(kRulesBudget);
        m_set = DataTools::BuildRuleTableSet();
    }

    void TearDown() override
    {
        m_rules.reset();
        SetTlkTable(nullptr);
        ResourceManagerFixture::TearDown();
    }

    DataTools::TwoDATable& Table(const std::string& name) { return m_set.tables[name].table; }
    void Remove(const std::string& name) { m_set.tables.erase(name); }

    // Writes the set and its texts, then builds and publishes the rules.
    const CQVRules& LoadRules()
    {
        Zel::Test::WriteRuleTables(m_folder / "rules", m_set);
        Write("dialog.tlk", DataTools::BuildTlk(DataTools::RuleTableTexts(m_set)));
        EXPECT_TRUE(m_talkTable.OpenFile("ARC:dialog", 0));
        SetTlkTable(&m_talkTable);
        EXPECT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        return **m_rules;
    }

    DataTools::RuleTableSet m_set;
    CTlkTable m_talkTable;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};
