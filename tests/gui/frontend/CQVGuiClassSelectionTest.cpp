// The first screen of a new game on its layout: the six ready characters'
// portrait rows, the taps that select one and show its class, the buttons'
// growing and shrinking, and the way back to the title.
#include "gui/frontend/CQVGuiClassSelection.h"

#include <gtest/gtest.h>

#include <set>

#include "FrontEndFixture.h"
#include "client/CQVCCreature.h"
#include "datatools/TwoDABuilder.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/frontend/CQVGuiMainMenu.h"
#include "platform/WinRuntime.h"

namespace {

namespace Strings = DataTools::FrontEndStrings;

// "PORTRAITS": per sex the player rows given, then one row that is not
// for players.
DataTools::TwoDATable PortraitsTable(int playerRowsPerSex)
{
    // The rows run as one block per sex, players first, so with three player rows 0 to 2 are the
    // males, 3 the male row not for players, 4 to 6 the females and 7 the last one not for
    // players.
    DataTools::TwoDATable table;
    // The cells pushed below follow this column order.
    table.columns = {"BaseResRef", "Sex", "ForPC", "AppearanceNumber", "Appearance_S", "Appearance_L", "LowGore"};
    // The appearance a player row gives each class; another row's.
    constexpr const char* kPlayerAppearance = "2";
    constexpr const char* kOtherAppearance = "1";
    int row = 0;
    for (int sex = 0; sex < 2; ++sex) {
        // The bound is inclusive for the extra row: index equals playerRowsPerSex just once per
        // sex, and there the player flag turns false. A count of 0 still leaves two rows, neither
        // of them for players.
        for (int index = 0; index <= playerRowsPerSex; ++index) {
            const bool player = index < playerRowsPerSex;
            const std::string name = "po_" + std::string(sex == 0 ? "m" : "f") + std::to_string(index + 1);
            // The row label counts on across both sexes, so it equals the row's position in the
            // table.
            table.rows.push_back({std::to_string(row++),
                                  {name, std::to_string(sex), player ? "1" : "0",
                                   player ? kPlayerAppearance : kOtherAppearance,
                                   player ? kPlayerAppearance : kOtherAppearance,
                                   player ? kPlayerAppearance : kOtherAppearance, ""}});
        }
    }
    return table;
}

class CQVGuiClassSelectionTest : public Zel::Test::FrontEndFixture {
protected:
    void SetUp() override
    {
        // The base goes first, since WritePortraits works with the folder and the resource manager
        // that come from it.
        FrontEndFixture::SetUp();
        WritePortraits(3);
        // A fixed seed makes the random draws repeat from run to run; the portrait row test seeds
        // again for itself.
        Zel::srand(81);
    }

    void TearDown() override
    {
        // The panel was built with the director's pointer, so it is freed before the base takes
        // its own objects down.
        m_selection.reset();
        FrontEndFixture::TearDown();
    }

    // Tests call this again with another count, which writes the same file name anew. A failed
    // assertion leaves this helper alone, and the calling test runs on.
    void WritePortraits(int playerRowsPerSex)
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "portraits.2da",
                                             DataTools::BuildTextTwoDA(PortraitsTable(playerRowsPerSex)),
                                             &error))
            << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
    }

    // The director is given a plain pointer here, while m_selection keeps the ownership.
    CQVGuiClassSelection& Open()
    {
        m_selection = std::make_unique<CQVGuiClassSelection>(m_director.get(), CExoText("zel_tidewater"));
        m_director->AddPanel(m_selection.get(), CQVGuiDirector::kAddFullScreen, false);
        return *m_selection;
    }

    // A tap is a press and a release handed straight to the button, so neither the director nor
    // the panel routes the input.
    static void Tap(CQVGuiControl& button)
    {
        button.HandleInputEvent(GuiEvent::kAccept, true);
        button.HandleInputEvent(GuiEvent::kAccept, false);
    }

    // The top edge is enough to follow a button's growth: it falls from 209 at rest to 193 at full
    // size.
    static std::int32_t Top(CQVGuiClassSelection& selection, int slot)
    {
        return selection.GetClassButton(slot).GetExtent().top;
    }

    CExoText Text(std::uint32_t reference) { return m_client.GetTlkString(reference); }

    std::unique_ptr<CQVGuiClassSelection> m_selection;
};

TEST_F(CQVGuiClassSelectionTest, AFirstTapShowsTheClassAndASecondEmptiesTheTexts)
{
    CQVGuiClassSelection& selection = Open();
    // Six buttons of 150 pixels stand 165 apart, which leaves gaps of 15: slot 0 starts at 22,
    // slot 5 at 847 and ends at 997.
    for (int slot = 0; slot < CQVGuiClassSelection::kSlots; ++slot)
        EXPECT_EQ(selection.GetClassButton(slot).GetExtent(), (CQVGuiExtent{22 + slot * 165, 209, 150, 290}));
    EXPECT_EQ(selection.GetClassLabel().GetText().GetStyle().GetText(), CExoText());
    EXPECT_EQ(selection.GetChosenCreature(), nullptr);

    Tap(selection.GetClassButton(0));
    EXPECT_TRUE(selection.IsSlotSelected(0));
    // The pointers are compared, so the chosen creature is the slot's own object and no copy of
    // it.
    EXPECT_EQ(selection.GetChosenCreature(), selection.GetSlotCreature(0));
    EXPECT_EQ(selection.GetClassLabel().GetText().GetStyle().GetText(),
              Text(Strings::kMale) + CExoText(" ") + Text(Strings::kLanternClass));
    EXPECT_EQ(selection.GetDescriptionLabel().GetText().GetStyle().GetText(), Text(Strings::kLanternDescription));

    // Another slot's tap moves the selection; slot 4 is a female cutlass.
    Tap(selection.GetClassButton(3));
    EXPECT_FALSE(selection.IsSlotSelected(0));
    EXPECT_EQ(selection.GetClassLabel().GetText().GetStyle().GetText(),
              Text(Strings::kFemale) + CExoText(" ") + Text(Strings::kCutlassClass));

    // The second tap opens character generation with the chosen creature,
    // over the selection, which stays with no slot selected.
    Tap(selection.GetClassButton(3));
    EXPECT_FALSE(selection.IsSlotSelected(3));
    // The choice outlives the selection: the slot is no longer selected and the texts are empty,
    // yet the creature is still there for character generation.
    EXPECT_EQ(selection.GetChosenCreature(), selection.GetSlotCreature(3));
    EXPECT_EQ(selection.GetClassLabel().GetText().GetStyle().GetText(), CExoText());
    EXPECT_EQ(selection.GetDescriptionLabel().GetText().GetStyle().GetText(), CExoText());
    CQVGuiMainCharGen* hub = nullptr;
    // The tap creates the panel out of the test's reach, so it is looked up by type among the
    // director's panels; the first match is kept.
    for (CQVGuiPanel* panel : m_director->GetPanels())
        hub = hub != nullptr ? hub : dynamic_cast<CQVGuiMainCharGen*>(panel);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(m_director->IsModal(hub));
    EXPECT_EQ(hub->GetOwner(), &selection);
    EXPECT_NE(m_director->HasPanel(&selection), 0);
    // Closed, it goes with its step panels at the director's next pass.
    hub->Close();
    // Close alone does not take the panel away; this pass of the director does.
    m_director->Update(0.0f);
    EXPECT_EQ(m_director->HasPanel(hub), 0);
}

TEST_F(CQVGuiClassSelectionTest, TheSelectedButtonGrowsOverAQuarterSecondAndTheOneLeftShrinksBack)
{
    CQVGuiClassSelection& selection = Open();
    const CQVGuiExtent atRest = selection.GetClassButton(1).GetExtent();
    Tap(selection.GetClassButton(1));
    // The first frame arms the move; then 64 pixels a second.
    selection.Draw(0.0f);
    EXPECT_EQ(Top(selection, 1), 209);
    // An eighth of a second at 64 pixels a second is 8 pixels, so the top goes from 209 to 201.
    selection.Draw(0.125f);
    EXPECT_EQ(Top(selection, 1), 201);
    const CQVGuiExtent halfway = selection.GetClassButton(1).GetExtent();
    // The button grows about its centre: 8 pixels out on each side make it 16 wider and 16 higher.
    EXPECT_EQ(halfway, (CQVGuiExtent{atRest.left - 8, 201, atRest.width + 16, atRest.height + 16}));
    // The model view rises by the same 8 pixels as the button around it.
    EXPECT_EQ(selection.GetModelView(1).GetExtent().top, 214 - 8);
    selection.Draw(0.125f);
    EXPECT_EQ(Top(selection, 1), 193);
    // Another 0.1 seconds would be 6.4 pixels more, but the move ends at 16.
    selection.Draw(0.1f);
    EXPECT_EQ(Top(selection, 1), 193);

    Tap(selection.GetClassButton(4));
    // One arming frame and two of an eighth take both buttons the whole way, slot 1 down and slot
    // 4 up.
    for (int frame = 0; frame < 3; ++frame)
        selection.Draw(frame == 0 ? 0.0f : 0.125f);
    EXPECT_EQ(Top(selection, 1), 209);
    EXPECT_EQ(selection.GetClassButton(1).GetExtent(), atRest);
    EXPECT_EQ(Top(selection, 4), 193);

    // A change while a button is on its way makes it jump to its place.
    Tap(selection.GetClassButton(1));
    selection.Draw(0.0f);
    // Slot 4 shrinks by about 3 of its 16 pixels here. The two assertions make sure that it really
    // is between its places, or the jump below would prove nothing.
    selection.Draw(0.05f);
    ASSERT_GT(Top(selection, 4), 193);
    ASSERT_LT(Top(selection, 4), 209);
    Tap(selection.GetClassButton(4));
    // Two frames of 0.016 seconds cover about 2 pixels at the usual speed, less than the 3 that
    // are missing, so only a jump reaches 193.
    selection.Draw(0.016f);
    selection.Draw(0.016f);
    EXPECT_EQ(Top(selection, 4), 193);
}

TEST_F(CQVGuiClassSelectionTest, NoPortraitRowServesTwoSlotsOfAGender)
{
    struct Case {
        int playerRows;
        // Rows a gender's three slots take at most.
        std::size_t distinct;
    };
    // With five rows the three slots take three different ones. With two rows both are used and
    // one serves twice; with one row all three slots share it.
    for (const Case& test : {Case{3, 3}, Case{5, 3}, Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE(test.playerRows);
        WritePortraits(test.playerRows);
        // Several seeds keep a single lucky draw from passing the test.
        for (unsigned seed : {1u, 2u, 3u}) {
            Zel::srand(seed);
            // The rows are drawn as the panel is constructed, so it needs no director pass and is
            // not added to one.
            CQVGuiClassSelection selection(m_director.get(), CExoText("zel_tidewater"));
            for (std::uint8_t gender = 0; gender < 2; ++gender) {
                std::set<std::int32_t> rows;
                for (int slot = 0; slot < CQVGuiClassSelection::kSlots; ++slot) {
                    if (CQVGuiClassSelection::GetClassChoices()[static_cast<std::size_t>(slot)].gender != gender)
                        continue;
                    const std::int32_t row = selection.GetSlotPortraitRow(slot);
                    // Rows of the gender's block, players' only.
                    const std::int32_t first = gender * (test.playerRows + 1);
                    // For three player rows the females' range is 4 to 6; row 3 and row 7 would
                    // fail these bounds.
                    EXPECT_GE(row, first);
                    EXPECT_LT(row, first + test.playerRows);
                    EXPECT_EQ(selection.GetSlotCreature(slot)->GetStats().PortraitId, row);
                    EXPECT_EQ(selection.GetSlotCreature(slot)->GetPortraitId(), row);
                    rows.insert(row);
                }
                // The set drops repeats, so its size is the number of different rows drawn.
                EXPECT_EQ(rows.size(), test.distinct);
            }
        }
    }
}

TEST_F(CQVGuiClassSelectionTest, WithoutPlayerRowsTheSlotsKeepNoPortrait)
{
    // The table still has one row per sex that is not for players, so this also shows that such a
    // row is no fallback.
    WritePortraits(0);
    CQVGuiClassSelection selection(m_director.get(), CExoText("zel_tidewater"));
    for (int slot = 0; slot < CQVGuiClassSelection::kSlots; ++slot) {
        EXPECT_EQ(selection.GetSlotPortraitRow(slot), -1);
        EXPECT_NE(selection.GetSlotCreature(slot), nullptr);
    }
}

TEST_F(CQVGuiClassSelectionTest, BackReturnsToTheTitle)
{
    CQVGuiClassSelection& selection = Open();
    EXPECT_FALSE(selection.GetBackButton().IsFocusable());
    Tap(selection.GetBackButton());
    // Back only marks the panel, which is why the selection can still be read here.
    EXPECT_TRUE(selection.HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_NE(dynamic_cast<CQVGuiMainMenu*>(m_client.GetCore()->mainMenu), nullptr);
    // The fixture owns the panel, so the test takes it off the director itself and TearDown frees
    // it.
    m_director->RemovePanel(&selection);
}

} // namespace
