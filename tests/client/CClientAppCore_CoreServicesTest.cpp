// The client core's services: the lead handed over with the new leader's
// selection line, the lead cycled round a party whose other members are
// down, the quit confirmation a close of the window asks for, the party's
// death, the controlled creature and the barks.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/CExoSoundSource.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "client/GuiLinkStub.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/TlkBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/WinRuntime.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The talk-table lines of the selection voice, entries 7, 8 and 9 of the
// companions' sound set.
constexpr std::uint32_t kReadyLine = 3;
constexpr std::uint32_t kLeadLine = 4;
// The highest of the three lines. SetUp sizes the talk table from it, so a line with a larger
// number needs that size changed as well.
constexpr std::uint32_t kOrdersLine = 5;

// What the services hand the GUI: the quit question, the game-over notice
// and the closing panel.
class ServicesGuiLink : public Zel::Test::GuiLinkStub {
public:
    void ShowQuitConfirmation(std::uint32_t stringRef) override
    {
        questions.push_back(stringRef);
        // From here IsMessageBoxShown answers true, which is what stops a second close from asking
        // again. The stub does not lower the flag when the question is answered.
        boxShown = true;
    }
    bool IsMessageBoxShown() const override { return boxShown; }
    bool IsClosingPanelShown() const override { return closingShown; }
    void ShowGameOver() override { ++gameOvers; }
    // Keeps the wager and the deck row, the two values the card game test compares, and ignores
    // the other two arguments.
    void ShowVossicStart(std::int32_t wager, std::int32_t deckRow, std::int32_t, std::int32_t) override
    {
        cardStarts.push_back({wager, deckRow});
    }
    void PlayGuiSound(std::int32_t index) override { sounds.push_back(index); }

    std::vector<std::uint32_t> questions;
    bool boxShown = false;
    bool closingShown = false;
    std::int32_t gameOvers = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> cardStarts;
    std::vector<std::int32_t> sounds;
};

// Pairs server creatures from ItemFixture with client copies that point at them, so a test can
// change hit points or gold on the server's side and watch the client react. The party is hero,
// deckhand, lookout in that order, and the tests of the lead depend on it.
class CoreServicesTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        DataTools::TlkFileSpec talk;
        talk.entries.resize(kOrdersLine + 1);
        talk.entries[kReadyLine] = {"Ready.", "vo_sel_ready"};
        talk.entries[kLeadLine] = {"I lead.", "vo_sel_lead"};
        talk.entries[kOrdersLine] = {"Orders?", "vo_sel_orders"};
        Write("dialog.tlk", DataTools::BuildTlk(talk));
        ASSERT_TRUE(m_talkTable.OpenFile("ARC:dialog", 0));
        // The talk table is global, so the earlier one is kept here and put back in TearDown,
        // before m_talkTable ends.
        m_previousTable = GetTlkTable();
        SetTlkTable(&m_talkTable);
        std::array<std::uint32_t, DataTools::kSoundSetSituations> references{};
        references.fill(DataTools::kSoundSetNoSound);
        references[CClientAppCore::kSelectionVoiceThird] = kReadyLine;
        references[CClientAppCore::kSelectionVoiceFirst] = kLeadLine;
        references[CClientAppCore::kSelectionVoiceSecond] = kOrdersLine;
        Write("ssf/c_deckhand.ssf", DataTools::BuildSoundSet(references));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:ssf"));

        m_app = std::make_unique<CClientExoApp>();
        Core().StartInGameGuiDirector();
        // The core holds a plain pointer to the stub. The in-game director started above stays the
        // real one, and fades and barks are read from it.
        Core().guiDirector = &m_gui;
        Core().options = std::make_unique<CQVClientOptions>();
        Core().CreateModule();

        // The hero, a standing companion and one who is down.
        m_heroCopy = Member(Hero());
        m_deckhand = &Make<CQVSCreature>(2.0f);
        // Hit points decide who can lead: 8 stands and 0 is down, as with the lookout below.
        m_deckhand->hitPoints = 8;
        m_deckhandCopy = Member(*m_deckhand);
        m_lookout = &Make<CQVSCreature>(3.0f);
        m_lookout->hitPoints = 0;
        m_lookoutCopy = Member(*m_lookout);
        Hero().hitPoints = 8;
        m_app->SetPlayerCreatureId(m_heroCopy->GetId());
    }

    // Goes in the reverse order of SetUp. The core lets go of the stub, then the app ends with its
    // client copies, and the server creatures those copies point at go last with ItemFixture.
    void TearDown() override
    {
        Core().guiDirector = nullptr;
        m_app.reset();
        SetTlkTable(m_previousTable);
        ItemFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_app->GetCore(); }

    // The client's copy of the server creature, a member of the party
    // formation with the deckhands' sound set.
    CQVCCreature* Member(CQVSCreature& server)
    {
        auto copy = std::make_unique<CQVCCreature>();
        copy->SetObjectId(server.GetId() | kClientObjectIdBit);
        // This link leads from the copy to the server creature, whose hit points and control the
        // tests set and check.
        copy->SetServerObject(&server);
        copy->SetSoundSet(1, CResName("c_deckhand"));
        EXPECT_TRUE(copy->AddToObjectTable(*m_app->GetObjectTable()));
        // Members are added in the order of the calls, so the hero, added first, is member 0 and
        // leads.
        Core().party.AddMember(copy->GetId());
        return copy.release();
    }

    // Gives an empty name for a creature that has not spoken. The source stays after a line, so
    // the answer tells what was said last, not whether the latest call made it speak.
    static CResName SaidBy(const CQVCCreature& creature)
    {
        const CExoSoundSource* const source = creature.GetSoundSetSource();
        return source != nullptr ? source->GetResName() : CResName();
    }

    CQVTlkTable m_talkTable;
    CTlkTable* m_previousTable = nullptr;
    std::unique_ptr<CClientExoApp> m_app;
    ServicesGuiLink m_gui;
    CQVCCreature* m_heroCopy = nullptr;
    CQVSCreature* m_deckhand = nullptr;
    CQVCCreature* m_deckhandCopy = nullptr;
    CQVSCreature* m_lookout = nullptr;
    CQVCCreature* m_lookoutCopy = nullptr;
};

TEST_F(CoreServicesTest, TheRandomNumberPicksTheSelectionLine)
{
    struct Case {
        std::int32_t random;
        std::uint8_t entry;
    };
    // The cases agree with 7 plus the remainder by 3: 4 leaves 1 and gives 8, 5 leaves 2 and gives
    // 9, and 6 leaves 0 and gives 7. 32767 is 3 x 10922 + 1 and gives 8 again.
    for (const Case& c : {Case{4, 8}, Case{5, 9}, Case{6, 7}, Case{0, 7}, Case{32767, 8}}) {
        EXPECT_EQ(CClientAppCore::SelectionVoiceEntry(c.random), c.entry) << c.random;
    }
}

TEST_F(CoreServicesTest, TheNewLeaderSaysTheLineOfTheRuntimesRandomNumberAndThePlayerControlsIt)
{
    constexpr unsigned kSeed = 77;
    // The number is drawn once to learn which line to expect, then the same seed is set again so
    // that ChangePartyLeader draws the same number. This holds as long as the voice is the first
    // thing in that call to use the runtime's generator.
    Zel::srand(kSeed);
    const std::uint8_t entry = CClientAppCore::SelectionVoiceEntry(Zel::rand());
    const CResName expected = entry == CClientAppCore::kSelectionVoiceFirst    ? CResName("vo_sel_lead")
                              : entry == CClientAppCore::kSelectionVoiceSecond ? CResName("vo_sel_orders")
                                                                               : CResName("vo_sel_ready");
    Zel::srand(kSeed);
    Core().ChangePartyLeader(CServerExoApp::kNextFormationMember, 1);
    EXPECT_EQ(Core().party.GetMemberId(0), m_deckhandCopy->GetId());
    EXPECT_EQ(SaidBy(*m_deckhandCopy), expected);
    EXPECT_EQ(Core().leaderChanged, 1);
    EXPECT_EQ(Player().GetControlledObject(), m_deckhand->GetId()) << "the server follows the lead";

    // A leader that is down says nothing; a lead that stays changes nothing.
    Core().leaderChanged = 0;
    // The next member is taken even though he is down: ChangePartyLeader does not pass over the
    // fallen, while CycleLeader in the next test does not stop at them.
    Core().ChangePartyLeader(CServerExoApp::kNextFormationMember, 1);
    EXPECT_EQ(Core().party.GetMemberId(0), m_lookoutCopy->GetId());
    EXPECT_EQ(SaidBy(*m_lookoutCopy), CResName());
    Core().ChangePartyLeader(CServerExoApp::kFirstPlayerCharacterMember, 1);
    EXPECT_EQ(Core().party.GetMemberId(0), m_heroCopy->GetId()) << "the first player character";
    EXPECT_NE(SaidBy(*m_heroCopy), CResName());
    Core().leaderChanged = 0;
    Core().ChangePartyLeader(CServerExoApp::kFirstPlayerCharacterMember, 1);
    EXPECT_EQ(Core().leaderChanged, 0);

    // The server's actions hand the lead over through the client's link.
    GetServerClientLink()->ChangePartyLeader(CServerExoApp::kNextFormationMember, 0);
    // At the start of the test the deckhand came after the hero, but now the lookout does. Calling
    // the hero to the front changed the order of the others, so a following step must not assume
    // the first formation.
    EXPECT_EQ(Core().party.GetMemberId(0), m_lookoutCopy->GetId());
    EXPECT_EQ(Player().GetControlledObject(), m_lookout->GetId());
}

TEST_F(CoreServicesTest, CyclingOnceWithTheOthersDownEndsOnTheFirstLeaderAndFails)
{
    // The lookout is down from SetUp, so with the deckhand down too nobody but the hero can lead.
    // The cycle comes back to him and reports failure.
    m_deckhand->hitPoints = 0;
    EXPECT_FALSE(Core().CycleLeader(0, 1, 1));
    EXPECT_EQ(Core().party.GetMemberId(0), m_heroCopy->GetId());
    EXPECT_EQ(SaidBy(*m_heroCopy), CResName()) << "no voice for a failed cycle";

    // One standing: the lead passes to it, which says its line.
    m_deckhand->hitPoints = 8;
    EXPECT_TRUE(Core().CycleLeader(0, 1, 1));
    EXPECT_EQ(Core().party.GetMemberId(0), m_deckhandCopy->GetId());
    EXPECT_NE(SaidBy(*m_deckhandCopy), CResName());
    EXPECT_TRUE(Core().CycleLeader(0, 0, 0)) << "a count of none";
}

TEST_F(CoreServicesTest, AWindowCloseAsksWithTheGamePausedAndOnlyItsOkQuits)
{
    // Free look is set so that the close has a camera mode to take back; otherwise the check below
    // would prove nothing.
    Core().options->cameraMode = CQVClientOptions::kCameraFreeLook;
    m_app->OnWindowClose(0);
    EXPECT_EQ(m_gui.questions, std::vector<std::uint32_t>{CClientAppCore::kQuitConfirmationStrRef});
    EXPECT_TRUE(Core().IsPlayerPaused());
    EXPECT_EQ(Core().pauseReason, CClientAppCore::kQuitPauseReason);
    EXPECT_NE(Core().options->cameraMode, CQVClientOptions::kCameraFreeLook) << "free look gives the camera back";
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGui);
    // Asking does not quit by itself. The result stays 0 until the question is answered with true.
    EXPECT_EQ(Core().QuitResult(), 0);

    m_app->OnWindowClose(0);
    EXPECT_EQ(m_gui.questions.size(), 1u) << "not again while it is up";
    Core().HandleQuitConfirmation(false);
    EXPECT_EQ(Core().QuitResult(), 0) << "Cancel plays on";
    Core().HandleQuitConfirmation(true);
    EXPECT_EQ(Core().QuitResult(), 1);
}

TEST_F(CoreServicesTest, AWindowCloseWithoutAGuiQuitsAndNotWhileTheClosingPanelShows)
{
    // While the closing panel shows, a close is dropped: it neither asks nor quits.
    m_gui.closingShown = true;
    m_app->OnWindowClose(0);
    EXPECT_TRUE(m_gui.questions.empty());
    EXPECT_EQ(Core().QuitResult(), 0);
    // With no GUI there is nobody to ask, so the close quits at once. The pointer is checked
    // before the panel, whose flag is still set in the stub.
    Core().guiDirector = nullptr;
    m_app->OnWindowClose(0);
    EXPECT_EQ(Core().QuitResult(), 1);
}

TEST_F(CoreServicesTest, ThePartysDeathShowsTheNoticeAndTheFadeOnce)
{
    // The server notes the fallen member the player controls.
    GetServerClientLink()->NoteFallenPartyMember(m_deckhandCopy->GetId());
    EXPECT_EQ(Core().deathCameraTarget, m_deckhandCopy->GetId());
    // An id without a creature is refused and the target already noted is kept.
    Core().SetDeathCameraTarget(0x1234);
    EXPECT_EQ(Core().deathCameraTarget, m_deckhandCopy->GetId()) << "no such creature";

    Core().OnPlayerDeath();
    Core().OnPlayerDeath();
    EXPECT_EQ(m_gui.gameOvers, 1);
    const CQVGuiInGameDirector& director = *m_app->GetInGameGuiDirector();
    EXPECT_EQ(director.GetFadesStarted(), 1);
    EXPECT_EQ(director.GetFade().delay, 12.0f);
    EXPECT_EQ(director.GetFade().duration, 1.0f);
}

TEST_F(CoreServicesTest, TheControlledCreatureAndTheBarks)
{
    EXPECT_TRUE(Core().IsPlayerCreature(m_heroCopy));
    EXPECT_FALSE(Core().IsPlayerCreature(m_deckhandCopy));
    EXPECT_FALSE(Core().IsPlayerCreature(nullptr));
    EXPECT_TRUE(Core().SetControlledCreature(m_deckhandCopy->GetId()));
    EXPECT_EQ(m_app->GetPlayerCreature(), m_deckhandCopy);
    // An id that is not in the table makes the call fail.
    EXPECT_FALSE(Core().SetControlledCreature(0x80001234u));
    // Without a controlled creature the server's player creature counts.
    m_app->SetPlayerCreatureId(kInvalidObjectId);
    // The controlled id is now invalid, so the answer comes from the server's player creature, the
    // hero, and his copy is recognised through its server object.
    EXPECT_TRUE(Core().IsPlayerCreature(m_heroCopy));
    EXPECT_FALSE(Core().IsPlayerCreature(m_deckhandCopy));

    CQVGuiInGameDirector& director = *m_app->GetInGameGuiDirector();
    Core().ShowBarkString(m_lookoutCopy->GetId(), CExoText("Sail ho!"), CResName());
    EXPECT_EQ(director.GetBarkSpeaker(), m_lookoutCopy->GetId());
    EXPECT_EQ(director.GetBarkText(), CExoText("Sail ho!"));
    Core().ShowBarkString(0x80004321u, CExoText("Who goes there?"), CResName());
    // The line is still shown when its speaker is unknown, but the speaker is stored as the
    // invalid id.
    EXPECT_EQ(director.GetBarkSpeaker(), kInvalidObjectId);
}

TEST_F(CoreServicesTest, TheCardGameCapsTheWagerAtTheGoldAndSettlesItWithinThePurse)
{
    Hero().SetGoldHeld(200);
    m_app->StartVossicGame(3, CExoText(), 500, 0, 0);
    // The hero holds 200, so the wager of 500 is cut to 200 before the GUI sees it; 3 is the deck
    // row, passed on unchanged.
    EXPECT_EQ(m_gui.cardStarts, (std::vector<std::pair<std::int32_t, std::int32_t>>{{200, 3}}));
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGui);
    EXPECT_EQ(m_gui.sounds, std::vector<std::int32_t>{4});
    m_app->StartVossicGame(3, CExoText(), 500, 0, 0);
    EXPECT_EQ(m_gui.cardStarts.size(), 1u) << "one game at a time";

    // The status summary's record, as its panel hands it over.
    CQVGuiInGameDirector& director = *m_app->GetInGameGuiDirector();
    // Lives on the test's stack while the director keeps its address, so it has to be detached
    // before the test returns.
    CQVStatusSummary summary;
    director.SetStatusSummaryRecord(&summary);
    struct Case {
        const char* name;
        std::int32_t goldBefore;
        std::int32_t won;
        std::int32_t amount;
        std::int32_t goldAfter;
    };
    // The credits follow the gold that really moved: losing 400 out of 150 gives -150, winning 400
    // gives 400, and a win at five below the limit gives 5, however large the amount.
    const Case cases[] = {
        {"losing the wager", 200, 0, 200, 0},
        {"losing more than the gold", 150, 0, 400, 0},
        {"winning", 150, 1, 400, 550},
        {"winning past the purse's limit", CQVSCreature::kMaxGold - 5, 1, 2000000000, CQVSCreature::kMaxGold},
    };
    for (const Case& c : cases) {
        Hero().SetGoldHeld(c.goldBefore);
        summary.credits = 0;
        // In the first round the game begun above is still running, so this start is refused and
        // the end below settles that earlier game. Later rounds start their own.
        m_app->StartVossicGame(3, CExoText(), c.amount, 0, 0);
        m_app->EndVossicGame(c.won, c.amount, 0, 0);
        EXPECT_EQ(Hero().GetGoldHeld(), c.goldAfter) << c.name;
        EXPECT_EQ(summary.credits, c.goldAfter - c.goldBefore) << c.name;
        // Both start at -1, a value no case expects, so a result that was not written cannot pass
        // for a lost game.
        std::int32_t won = -1;
        std::int32_t wager = -1;
        m_app->GetCardGameResult(won, wager);
        EXPECT_EQ(won, c.won) << c.name;
        EXPECT_EQ(wager, c.amount) << c.name;
        EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGame) << c.name;
        EXPECT_EQ(m_gui.sounds.back(), 5) << c.name;
    }

    // A restart deals again without a wager.
    m_gui.cardStarts.clear();
    m_app->StartVossicGame(2, CExoText(), 10, 0, 0);
    // The third argument asks for another deal. The game stays running, and the GUI gets a second
    // start with the same deck row 2 and a wager of 0.
    m_app->EndVossicGame(1, 0, 1, 0);
    EXPECT_EQ(m_gui.cardStarts, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 2}, {0, 2}}));
    EXPECT_EQ(Core().cardGame.running, 1);
    director.SetStatusSummaryRecord(nullptr);
}

} // namespace
