// The key mapping screen over a keymap table of its own: which rows it
// lists and in what order, how a key offered to an entry is taken or
// refused and whom it takes the key from, Default, Accept (the live events
// and the settings file) and Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../GuiFixture.h"
#include "datatools/GuiKeysMoviesData.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/frontend/CQVGuiInGameOptKeyMappings.h"
#include "platform/dinput/InputTestSupport.h"
#include "resources/CTlkTable.h"
#include "support/ScopedRules.h"

namespace {

using namespace Zel::Test;
using Entry = CQVGuiKeyMapButton;

constexpr std::uint32_t kNameBase = 60000;
const Vector kYellow{0.98f, 1.0f, 0.0f};
const Vector kBlue{0.0f, 0.64f, 0.96f};
const Vector kMagenta{0.95f, 0.0f, 0.85f};

class CQVGuiInGameOptKeyMappingsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        RemoveSettings();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        set.tables["keymap"].table = Keymap();
        set.tables["bindablekeys"].table = DataTools::BindableKeysTable();
        WriteRuleTables(m_folder, set);
        DataTools::TlkFileSpec talk;
        talk.entries.resize(kNameBase + 300, DataTools::TlkEntry{.absent = true});
        talk.entries[Entry::kNoKeyStrRef] = {.text = "Unbound"};
        for (std::uint32_t action = 200; action < 300; ++action)
            talk.entries[kNameBase + action] = {.text = "Action " + std::to_string(action)};
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "keytalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        AddLayout("optkeymapping", DataTools::KeyMappingLayout());
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":keytalk"), 0));
        SetTlkTable(&m_talk);
        m_rules = std::make_unique<ScopedRules>();
        StartInputPlatform();
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
        // The start-up's reading of the bindings.
        m_client.GetCore()->LoadKeyMapping();
        m_panel = std::make_unique<CQVGuiInGameOptKeyMappings>(m_director.get());
        m_director->AddPanel(m_panel.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
    }

    void TearDown() override
    {
        if (m_director->HasPanel(m_panel.get()) != 0)
            m_director->RemovePanel(m_panel.get());
        m_panel.reset();
        SetExoInput(nullptr);
        m_rules.reset();
        SetTlkTable(nullptr);
        RemoveSettings();
        GuiFixture::TearDown();
    }

    // Page 0: equal sort positions (5) for the walking pair and 200, 201
    // before them, 202 locked after them, 203 disabled, 208 never. Page 1:
    // 204 in the mini-game's class only, 219 with the fixed default.
    static DataTools::TwoDATable Keymap()
    {
        DataTools::TwoDATable table;
        table.columns = {"ReMappable", "ForceDisplay", "Disabled", "SortPos", "ActionStrRef", "DescStrRef",
                         "Page",       "ICPC",         "ICMiniGame", "Language0"};
        const auto row = [&](const char* label, int action, const char* remap, const char* force, const char* disabled,
                             const char* sort, const char* page, const char* pc, const char* mini, const char* key) {
            table.rows.push_back({label,
                                  {remap, force, disabled, sort, std::to_string(kNameBase + action), "", page, pc,
                                   mini, key}});
        };
        row("Action200", 200, "1", "0", "0", "5", "0", "1", "0", "34");
        row("Action201", 201, "1", "0", "0", "1", "0", "1", "0", "35");
        row("Action202", 202, "0", "1", "0", "9", "0", "1", "0", "36");
        row("Action203", 203, "1", "0", "1", "0", "0", "1", "0", "37");
        row("Action204", 204, "1", "0", "0", "0", "1", "0", "1", "40");
        row("Action208", 208, "1", "0", "0", "0", "0", "1", "0", "41");
        row("Action219", 219, "1", "0", "0", "0", "1", "1", "0", "44");
        row("Action280A", 280, "1", "0", "0", "5", "0", "1", "0", "51");
        row("Action280B", 281, "1", "0", "0", "5", "0", "1", "0", "54");
        return table;
    }

    static std::filesystem::path SettingsPath()
    {
        char path[Zel::kMaxPathBuffer];
        EXPECT_TRUE(Zel::TranslateWindowsPathChecked(kSettingsFileName, path, sizeof path));
        return path;
    }
    static void RemoveSettings()
    {
        std::error_code ignored;
        std::filesystem::remove(SettingsPath(), ignored);
    }
    static CExoText Stored(const char* row)
    {
        CExoText value;
        CExoSettingsFile().ReadEntry(value, CExoText(kSettingsFileName), CExoText("Keymapping"), CExoText(row));
        return value;
    }

    Entry& At(std::int32_t action, std::int32_t rowKind = Entry::kSingleRow)
    {
        Entry* const entry = m_panel->FindEntry(action, rowKind);
        EXPECT_NE(entry, nullptr) << action;
        return *entry;
    }
    static std::string KeyCaption(const Entry& entry)
    {
        return entry.GetKeyPart().GetCaption().GetStyle().GetText().GetChars();
    }
    static const Vector& Border(const CQVGuiButton& button) { return button.GetBorder().GetStyle().GetColour(); }
    static std::int32_t Control(std::int32_t action) { return GetExoInput()->GetEventDesc(action, -1)->control; }

    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    std::unique_ptr<CQVGuiInGameOptKeyMappings> m_panel;
};

TEST_F(CQVGuiInGameOptKeyMappingsTest, ListsThePagesRowsBySortPositionAndShowsLockedRowsGreyAndInert)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> listed;
    CQVGuiListBox& list = m_panel->GetEventList();
    for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
        const auto* const entry = static_cast<Entry*>(list.GetItem(index));
        listed.emplace_back(entry->GetAction(), entry->GetRowKind());
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
        {201, Entry::kSingleRow}, {280, Entry::kRowA}, {280, Entry::kRowB}, {200, Entry::kSingleRow},
        {202, Entry::kSingleRow}};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(m_panel->FindEntry(208, Entry::kSingleRow), nullptr) << "208 is never listed";
    EXPECT_EQ(m_panel->FindEntry(203, Entry::kSingleRow), nullptr) << "a disabled row is not listed";
    EXPECT_EQ(list.GetListFlags() & CQVGuiListBox::kLooping, 0u);

    // Each part shows what it stands for: the action's name, the key the
    // start-up bound (the pair's A key on the second control).
    EXPECT_STREQ(At(201).GetCaption().GetStyle().GetText().GetChars(), "Action 201");
    EXPECT_EQ(At(201).GetCurrentKey(), 35);
    EXPECT_EQ(At(280, Entry::kRowA).GetCurrentKey(), 51);
    EXPECT_EQ(At(280, Entry::kRowB).GetCurrentKey(), 54);
    EXPECT_EQ(KeyCaption(At(201)), std::string(m_client.GetKeyName(35).GetChars()));
    // The key part is the row's last 195 pixels, two after the action part.
    const CQVGuiExtent row = At(201).GetExtent();
    EXPECT_EQ(At(201).GetKeyPart().GetExtent().left, row.left + row.width - 195);
    EXPECT_EQ(At(201).GetBorder().GetExtent().width, row.width - 197);

    Entry& locked = At(202);
    EXPECT_TRUE(locked.IsLocked());
    EXPECT_EQ(Border(locked), Entry::kLockedBorderColour);
    EXPECT_EQ(locked.GetCaption().GetStyle().GetColor(), Entry::kLockedCaptionColour);
    locked.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_FALSE(m_panel->IsCapturing()) << "a locked row takes no key";
    At(200).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_TRUE(m_panel->IsCapturing());
    EXPECT_EQ(Border(At(200).GetKeyPart()), Entry::kAwaitingColour);
    // Another entry's highlight ends the capture; the entry stays the last.
    At(201).HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_FALSE(m_panel->IsCapturing());
    EXPECT_EQ(m_panel->GetCaptureEntry(), &At(200));

    // The game page holds its own rows.
    m_panel->GetFilterButton(CQVGuiInGameOptKeyMappings::kPageGame).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(m_panel->GetFilterButton(1).GetCaption().GetStyle().GetColor(), kYellow);
    EXPECT_EQ(m_panel->GetFilterButton(0).GetCaption().GetStyle().GetColor(), kBlue);
}

TEST_F(CQVGuiInGameOptKeyMappingsTest, AKeyIsTakenFromActionsSharingAClassAndRefusedKeysKeepTheCaptureWaiting)
{
    Entry& walk = At(200);
    // Keys the player may not bind: Caps Lock, left Control, a key whose
    // "Bindable" is 0 (Print Screen), and indices outside the keyboard's.
    for (const std::int32_t refused : {89, 28, 38, 5, 110, 0, -3}) {
        EXPECT_EQ(walk.AssignKey(refused), 2) << refused;
        EXPECT_FALSE(walk.IsChanged()) << refused;
    }

    // 201's key: 201 shares the game's class and loses it.
    EXPECT_EQ(walk.AssignKey(35), 0);
    EXPECT_TRUE(walk.IsChanged());
    EXPECT_EQ(walk.GetKey(), 35);
    EXPECT_EQ(Border(walk), Entry::kChangedColour);
    Entry& other = At(201);
    EXPECT_TRUE(other.IsChanged());
    EXPECT_EQ(other.GetKey(), 0);
    EXPECT_EQ(KeyCaption(other), "Unbound");
    EXPECT_EQ(Border(other), kMagenta);
    EXPECT_EQ(Border(other.GetKeyPart()), kMagenta);

    // 204's key: 204 is live in the mini-game only and keeps it.
    EXPECT_EQ(walk.AssignKey(40), 0);
    EXPECT_EQ(At(204).GetKey(), 40);
    EXPECT_FALSE(At(204).IsChanged());

    // Its own key again: unchanged, in the unchanged colour.
    EXPECT_EQ(walk.AssignKey(34), 0);
    EXPECT_FALSE(walk.IsChanged());
    EXPECT_EQ(Border(walk), Entry::kUnchangedColour);
    // Nothing reaches the events before Accept.
    EXPECT_EQ(Control(201), 35);
}

TEST_F(CQVGuiInGameOptKeyMappingsTest, DefaultResetsUnlockedRowsAndAcceptAppliesAndStoresWhileCancelForgets)
{
    // The start-up wrote the defaults it bound; 219's is 26 whatever the
    // table says.
    EXPECT_STREQ(Stored("Action219").GetChars(), "26");
    EXPECT_EQ(At(219).AssignKey(60), 0);
    EXPECT_EQ(At(280, Entry::kRowA).AssignKey(61), 0);
    EXPECT_EQ(At(200).AssignKey(62), 0);
    m_panel->GetDefaultButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(At(219).GetNewKey(), 26);
    EXPECT_FALSE(At(219).IsChanged());
    EXPECT_EQ(At(280, Entry::kRowA).GetKey(), 51);
    EXPECT_EQ(At(200).GetKey(), 34);
    EXPECT_EQ(At(202).GetCurrentKey(), 36) << "the locked row is left alone";

    EXPECT_EQ(At(200).AssignKey(63), 0);
    EXPECT_EQ(At(280, Entry::kRowA).AssignKey(64), 0);
    m_panel->GetAcceptButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(Control(200), 63) << "the change takes effect at once";
    const auto* const pair = static_cast<const CExoInputeventDesc2ButtonAxis*>(GetExoInput()->GetEventDesc(280, -1));
    EXPECT_EQ(pair->secondControl, 64) << "the A key is the pair's second control";
    EXPECT_EQ(pair->control, 54);
    EXPECT_STREQ(Stored("Action200").GetChars(), "63");
    EXPECT_STREQ(Stored("Action280A").GetChars(), "64");
    EXPECT_STREQ(Stored("Action280B").GetChars(), "54");
    EXPECT_TRUE(m_panel->HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);

    // A new screen shows the applied keys; its changes go with Cancel.
    m_director->RemovePanel(m_panel.get());
    m_panel = std::make_unique<CQVGuiInGameOptKeyMappings>(m_director.get());
    m_director->AddPanel(m_panel.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
    EXPECT_EQ(At(200).GetCurrentKey(), 63);
    EXPECT_EQ(At(200).AssignKey(65), 0);
    m_panel->HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_TRUE(m_panel->HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_EQ(Control(200), 63);
    EXPECT_STREQ(Stored("Action200").GetChars(), "63");
}

} // namespace
