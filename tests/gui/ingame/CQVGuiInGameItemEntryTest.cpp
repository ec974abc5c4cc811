// The item list entries: the frame and count a stack shows, the names of
// equipped items, the new-item marks (drawn, and taken back from a reused
// entry) and what an entry shows of an item that is gone.
#include "gui/ingame/CQVGuiInGameItemEntry.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/CClientExoApp.h"
#include "datatools/GuiItemPanelsData.h"
#include "render/textures/TextureLoading.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "../GuiDrawTestSupport.h"

namespace {

namespace Strings = DataTools::ItemPanelStrings;

// Checks what an item list entry shows for the item whose id it is given: caption, icon, frame,
// count and colours. The fixture writes fonts, pictures and strings, starts a server, and keeps a
// prototype caption and two borders from which each entry takes its style. The tests make items
// with MakeItem, style an entry, hand it an id through SetItem and read the styles of its parts.
// The last test draws the entry and samples pixels instead.
class CQVGuiInGameItemEntryTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        // The pictures are plain white, so a tinted picture shows exactly its tint in the pixels
        // that the drawing test samples.
        for (const char* frame : {"lbl_hex_3", "lbl_hex_6", "lbl_hex_7", "gui_row"})
            WritePicture(frame, 16, 16, 255, 255, 255);
        DataTools::TlkFileSpec talk;
        DataTools::AddItemPanelStrings(talk);
        WriteFile("itemtalk.tlk", DataTools::BuildTlk(talk));
        // The strings have to be published before the next line can open them through the served
        // folder.
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\itemtalk", 0));
        SetTlkTable(&m_talk);
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        // The prototype row: white borders, a plain caption.
        m_prototypeBorder.SetStyle({0, 0, 64, 56}, GuiDrawTest::FillStyle("gui_row"));
        m_prototypeHilight.SetStyle({0, 0, 64, 56}, GuiDrawTest::FillStyle("gui_row"));
    }
    void TearDown() override
    {
        // The items are freed while the server they were made under still exists.
        m_items.clear();
        m_server.reset();
        // The strings are a member of the fixture, so the shared pointer to them must be cleared
        // before the fixture is destroyed.
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    // The fixture owns the item. The reference stays good while further items are added, because
    // the vector moves its pointers and not the items, and it ends when m_items is cleared.
    CQVSItem& MakeItem(const char* name, std::int32_t stack)
    {
        auto item = std::make_unique<CQVSItem>();
        item->name.SetString(0, CExoText(name), 0);
        item->stackSize = stack;
        m_items.push_back(std::move(item));
        return *m_items.back();
    }
    // Serves entry types whose SetEntryStyle takes five arguments. The store entry takes four and
    // is styled by hand in its test.
    template <class Entry>
    void Style(Entry& entry)
    {
        entry.SetEntryStyle(m_prototypeText, m_prototypeBorder, m_prototypeHilight, 64, true);
    }
    static CExoText Caption(CQVGuiButton& entry) { return entry.GetCaption().GetStyle().GetText(); }

    CTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::vector<std::unique_ptr<CQVSItem>> m_items;
    CQVGuiText m_prototypeText;
    CQVGuiBorder m_prototypeBorder;
    CQVGuiBorder m_prototypeHilight;
};

TEST_F(CQVGuiInGameItemEntryTest, AStackShowsItsSizeInTheFrameOfItsRange)
{
    struct Case {
        std::int32_t stack;
        const char* frame;
        const char* count;
        std::int32_t countLeft, countWidth;
    };
    // The cases sit on the edges of the ranges: 1 shows no count, 2 and 99 share a frame, 100 gets
    // the next one. The box's right edge stays at 56 (35 + 21 and 14 + 42), so a third digit
    // widens it to the left.
    const Case cases[] = {
        {1, "lbl_hex_3", "", 35, 21},
        {2, "lbl_hex_6", "2", 35, 21},
        {99, "lbl_hex_6", "99", 35, 21},
        {100, "lbl_hex_7", "100", 14, 42},
    };
    for (const Case& test : cases) {
        CQVGuiInGameItemEntry entry;
        Style(entry);
        entry.SetItem(CClientExoApp::ServerToClientObjectId(MakeItem("Tide Stim", test.stack).GetId()), false, false);
        // The count box follows the count at the next layout.
        entry.SetExtent({0, 100, 300, 56});
        CQVGuiItemEntryParts& parts = entry.GetParts();
        EXPECT_STREQ(parts.GetFrame().GetStyle().GetFill().GetCString(), test.frame) << test.stack;
        EXPECT_STREQ(parts.GetSelectedFrame().GetStyle().GetFill().GetCString(), test.frame) << test.stack;
        EXPECT_STREQ(parts.GetCount().GetStyle().GetText().GetChars(), test.count) << test.stack;
        const CQVGuiExtent box = parts.GetCount().GetExtent();
        EXPECT_EQ(box.left, test.countLeft) << test.stack;
        EXPECT_EQ(box.width, test.countWidth) << test.stack;
        // The box stands on the entry's bottom edge: 137 + 19 is 156, as is the entry's top of 100
        // plus its height of 56.
        EXPECT_EQ(box.top, 137) << test.stack;
        EXPECT_EQ(box.height, 19) << test.stack;
        EXPECT_EQ(Caption(entry), CExoText("Tide Stim"));
    }
}

TEST_F(CQVGuiInGameItemEntryTest, MarksOfEquippedAndNewItemsAndWhatAReusedEntryShows)
{
    CQVSItem& baton = MakeItem("Wrecker's Baton", 1);
    CQVGuiInGameItemEntry entry;
    Style(entry);
    const ObjectId id = CClientExoApp::ServerToClientObjectId(baton.GetId());

    // The flags are equipped and new, in that order. The first adds the suffix to the caption, the
    // second changes colours and alpha.
    entry.SetItem(id, true, true);
    EXPECT_EQ(Caption(entry), CExoText("Wrecker's Baton (Worn)"));
    EXPECT_TRUE(entry.IsEquipped());
    EXPECT_TRUE(entry.IsNew());
    const auto colourOf = [](const CQVGuiBorder& border) { return border.GetStyle().GetColour(); };
    EXPECT_EQ(colourOf(entry.GetBorder()), ItemEntryColours::kNewItem);
    EXPECT_EQ(colourOf(entry.GetParts().GetFrame()), ItemEntryColours::kNewItem);
    EXPECT_EQ(colourOf(entry.GetHilightBorder()), ItemEntryColours::kNewItem);
    EXPECT_EQ(colourOf(entry.GetParts().GetSelectedFrame()), ItemEntryColours::kNewItem);
    // A new mark halves the alpha of the normal border and frame only. The highlight border takes
    // the new colour but stays opaque.
    EXPECT_FLOAT_EQ(entry.GetBorder().GetStyle().GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(entry.GetParts().GetFrame().GetStyle().GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(entry.GetHilightBorder().GetStyle().GetAlpha(), 1.0f);

    // Reused for an item that is not new: the normal colours at full alpha.
    entry.SetItem(id, false, false);
    // The suffix is gone as well, so SetItem has to build the caption afresh and not add to the
    // old one.
    EXPECT_EQ(Caption(entry), CExoText("Wrecker's Baton"));
    EXPECT_EQ(colourOf(entry.GetBorder()), ItemEntryColours::kNormal);
    EXPECT_EQ(colourOf(entry.GetHilightBorder()), ItemEntryColours::kHighlight);
    EXPECT_FLOAT_EQ(entry.GetBorder().GetStyle().GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(entry.GetParts().GetFrame().GetStyle().GetAlpha(), 1.0f);

    // A server id names the same item.
    entry.SetItem(baton.GetId(), false, false);
    EXPECT_EQ(Caption(entry), CExoText("Wrecker's Baton"));
}

TEST_F(CQVGuiInGameItemEntryTest, AnItemThatIsGoneShowsNothingAndTheStoreEntryKeepsItsFrame)
{
    CQVSItem& stims = MakeItem("Tide Stim", 5);
    // Copied out because the reference dangles once m_items is cleared. The id can still be asked
    // for, and then finds no item.
    const ObjectId stimsId = stims.GetId();
    CQVGuiInGameItemEntry entry;
    Style(entry);
    CQVGuiStoreItemEntry store;
    store.SetEntryStyle(m_prototypeText, m_prototypeBorder, m_prototypeHilight, 64);
    entry.SetItem(CClientExoApp::ServerToClientObjectId(stimsId), false, false);
    // The store entry is given the server's id, where the other entry got the client's.
    store.SetItem(stimsId);
    EXPECT_STREQ(store.GetParts().GetCount().GetStyle().GetText().GetChars(), "5");
    m_items.clear();

    // The invalid id and the id of a destroyed item have to look the same. The first round also
    // has to clear the icon, frame and count that the stims left.
    for (const ObjectId id : {kInvalidObjectId, CClientExoApp::ServerToClientObjectId(stimsId)}) {
        entry.SetItem(id, false, false);
        EXPECT_EQ(Caption(entry), CExoText("Nothing"));
        EXPECT_STREQ(entry.GetParts().GetIcon().GetStyle().GetFill().GetCString(), "inone");
        EXPECT_STREQ(entry.GetParts().GetFrame().GetStyle().GetFill().GetCString(), "lbl_hex_3");
        EXPECT_STREQ(entry.GetParts().GetCount().GetStyle().GetText().GetChars(), "");
    }
    // The store entry changes only its caption and icon for a missing item, so the frame and the
    // count of 5 from the earlier call are still there.
    store.SetItem(stimsId);
    EXPECT_EQ(Caption(store), CExoText("Nothing"));
    EXPECT_STREQ(store.GetParts().GetIcon().GetStyle().GetFill().GetCString(), "inone");
    EXPECT_STREQ(store.GetParts().GetFrame().GetStyle().GetFill().GetCString(), "lbl_hex_6");
    EXPECT_STREQ(store.GetParts().GetCount().GetStyle().GetText().GetChars(), "5");
}

TEST_F(CQVGuiInGameItemEntryTest, ANewItemDrawsItsFrameAndBorderHalfTransparentInTheNewColour)
{
    // Without a name there are no caption glyphs that could cover the sampled points.
    CQVSItem& baton = MakeItem("", 1);
    // Half alpha over black halves each channel, so 121, 0, 108 stands for a new-item colour of
    // about 242, 0, 216.
    struct Case {
        bool isNew;
        int red, green, blue;
    };
    // Over black: the new colour at half alpha, else the normal colour.
    for (const Case& test : {Case{true, 121, 0, 108}, Case{false, 0, 168, 250}}) {
        CQVGuiInGameItemEntry entry;
        Style(entry);
        entry.SetItem(CClientExoApp::ServerToClientObjectId(baton.GetId()), false, test.isNew);
        // The pictures have to be loaded before the frame, or the entry would be drawn without the
        // fills whose colour is sampled.
        ServicePendingTextures();
        BeginFrame();
        entry.Draw(0.0f);
        EndFrame();
        // The first point lies in the item's frame at the left, the second beyond x = 56, where
        // only the row's border is drawn.
        EXPECT_TRUE(GuiDrawTest::ColourAt(5, 5, test.red, test.green, test.blue)) << "frame, new " << test.isNew;
        EXPECT_TRUE(GuiDrawTest::ColourAt(60, 30, test.red, test.green, test.blue)) << "border, new " << test.isNew;
    }
}

} // namespace
