// Rules for server tests: the whole rule-table set written into a folder the
// resource manager serves, and the rules built from it and published through
// the rules pointer for as long as a ScopedRules lives. A test world loads
// rules in one line once its folder is served:
//
//   Zel::Test::WriteRuleTables(folder);   // before serving the folder
//   Zel::Test::ScopedRules rules;         // after
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "datatools/RuleTableSet.h"
#include "server/rules/CQVRules.h"

namespace Zel::Test {

// Writes the set's tables as "<name>.2da" files into folder.
inline void WriteRuleTables(const std::filesystem::path& folder,
                            const DataTools::RuleTableSet& set = DataTools::BuildRuleTableSet())
{
    std::string error;
    ASSERT_TRUE(DataTools::WriteRuleTableSet(set, folder, &error)) << error;
}

class ScopedRules {
public:
    ScopedRules() : m_rules(std::make_unique<CQVRules>()) { SetRules(m_rules.get()); }
    ~ScopedRules()
    {
        if (GetRules() == m_rules.get()) {
            SetRules(nullptr);
        }
    }
    ScopedRules(const ScopedRules&) = delete;
    ScopedRules& operator=(const ScopedRules&) = delete;

    const CQVRules& operator*() const { return *m_rules; }
    const CQVRules* operator->() const { return m_rules.get(); }

private:
    std::unique_ptr<CQVRules> m_rules;
};

} // namespace Zel::Test
