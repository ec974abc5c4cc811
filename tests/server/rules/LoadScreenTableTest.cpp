// The load-screen table's picture and music of a module: the module's row,
// else the module's own "load_" resource, else the row "DEFAULT".
#include "server/rules/LoadScreenTable.h"

#include <gtest/gtest.h>

#include <string>

#include "datatools/RuleTableSet.h"
#include "resources/ResourceManagerFixture.h"
#include "support/ScopedRules.h"

namespace {

class LoadScreenTableTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // Rows are labelled by module name.
        set.tables["loadscreens"].table.rows = {{"tst_harbour", {"Harbour", "ls_harbour", "mus_harbour"}},
                                                {"DEFAULT", {"Default", "ls_default", "mus_default"}},
                                                {"tst_shoal", {"Shoal", "****", "****"}},
                                                {"tst_wreck", {"Wreck", "..\\..\\ls_harbour", "music/../x"}}};
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        Write("rules/load_tst_reef.tga", "picture");
        Write("rules/load_tst_shoal.tpc", "picture");
        Write("rules/load_tst_bay.mp3", "music");
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    void TearDown() override
    {
        m_rules.reset();
        ResourceManagerFixture::TearDown();
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

TEST_F(LoadScreenTableTest, AModuleTakesItsRowThenItsOwnResourceThenTheDefault)
{
    struct Case {
        const char* module;
        const char* image;
        const char* music;
    };
    const Case cases[] = {
        {"tst_harbour", "ls_harbour", "mus_harbour"},
        {"tst_reef", "load_tst_reef", "mus_default"},
        {"tst_shoal", "load_tst_shoal", "mus_default"},
        {"tst_bay", "ls_default", "load_tst_bay"},
        {"tst_cove", "ls_default", "mus_default"},
        // Cells that could lead out of the folders count as none.
        {"tst_wreck", "ls_default", "mus_default"},
        {"", "ls_default", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(GetLoadScreenImageName(CExoText(c.module)).GetChars()), c.image) << c.module;
        EXPECT_EQ(std::string(GetLoadScreenMusicName(CExoText(c.module)).GetChars()), c.music) << c.module;
    }
    // Without rules there is no table to read, but a module's own picture.
    m_rules.reset();
    EXPECT_EQ(GetLoadScreenImageName(CExoText("tst_reef")), "load_tst_reef");
    EXPECT_EQ(GetLoadScreenImageName(CExoText("tst_harbour")), "");
}

} // namespace
