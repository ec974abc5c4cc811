// The party's solo mode from the client: each toggle flips the server
// party's flag and runs "k_sup_solo", the script that tells the followers.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/ScriptAssembler.h"
#include "datatools/TwoDABuilder.h"
#include "server/app/CQVSPartyState.h"
#include "server/combat/ItemFixture.h"
#include "server/app/CQVScriptGlobals.h"

namespace {

// Puts a one-row globals catalogue and an assembled counting script where the resource manager
// finds them, so a test can read from the server's globals how often the script ran.
class ClientSoloModeTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {{"0", {"Solo_Calls", "NUMBER"}}}, {}};
        std::filesystem::create_directories(m_folder / "tables");
        Write("tables/globalcat.2da", DataTools::BuildTextTwoDA(catalogue));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        // The catalogue is asked for by bare name, so its folder has to be a registered source
        // before this call.
        m_server->GetScriptGlobals()->LoadCatalogue("globalcat");
        // The script counts its runs: Solo_Calls = Solo_Calls + 1.
        std::filesystem::create_directories(m_folder / "scripts");
        // The name is pushed after the sum, so it lies on top of the stack when 581 takes its two
        // arguments.
        Write("scripts/k_sup_solo.zqp", DataTools::AssembleScript(R"(
            CONSTANT string "Solo_Calls"
            CALL_COMMAND 580 1
            CONSTANT int 1
            ADD ii
            CONSTANT string "Solo_Calls"
            CALL_COMMAND 581 2
            RETURN
        )"));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
    }

    std::int32_t SoloCalls()
    {
        std::int8_t calls = 0;
        m_server->GetScriptGlobals()->GetNumber("Solo_Calls", calls);
        // Widened to 32 bits, a failed expectation prints a number; GoogleTest shows an int8_t as
        // a character.
        return calls;
    }

    // Constructed with the fixture, before SetUp runs, and destroyed after TearDown.
    CClientExoApp m_app;
};

TEST_F(ClientSoloModeTest, EachToggleFlipsThePartysFlagAndRunsItsScript)
{
    CQVSPartyState& party = m_server->GetPartyState();
    ASSERT_EQ(party.GetSoloMode(), 0);
    m_app.ToggleSoloMode();
    EXPECT_EQ(party.GetSoloMode(), 1);
    EXPECT_EQ(SoloCalls(), 1);
    m_app.ToggleSoloMode();
    EXPECT_EQ(party.GetSoloMode(), 0);
    // Switching off runs the script too: a run only on switching on would leave 1 here.
    EXPECT_EQ(SoloCalls(), 2);
}

} // namespace
