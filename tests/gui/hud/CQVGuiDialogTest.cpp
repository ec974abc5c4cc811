// The conversation panels: a line that waits for the letterbox bars with
// its replies after it, the numbered rows' keys, an empty reply between two
// others, the skip asked of the owner's server object, the phone's layout,
// and the letterbox panels' slide and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundStream.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "exobase/CExoSystem.h"
#include "datatools/GuiDialogData.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/WaveBuilder.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "platform/DisplayMetrics.h"
#include "platform/WinRuntime.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CQVSDialog.h"
#include "server/creatures/CQVSCreature.h"
#include "../GuiDrawTestSupport.h"

namespace {

// The tests play a conversation through the in-game director: SayLine shows a line, OfferReplies
// hands over the replies, and Frame lets time pass so that the letterbox bars can arrive. What
// comes of it is read from the cinematic panel, its top panel with the touch list, the two
// letterbox panels and the director's record of the chosen reply. The owner is a creature of a
// server in the same process, so a skip asked of him can be read straight from his own fields. The
// later letterbox tests leave the conversation out and draw panels of their own.
class CQVGuiDialogTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        for (const char* const name : {"dialog", "ydialog"})
            WriteFile(std::string(name) + ".gui", DataTools::BuildGuiLayout(DataTools::DialogLayout(name)));
        // Bears the name the voice test asks for, so that test finds a lip-sync file even when it
        // has written no sound.
        WriteFile("tw_greet.lip", DataTools::BuildLip(1.0f, {{0.0f, 1}, {0.5f, 4}}));
        Publish();
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_owner = std::make_unique<CQVSCreature>();
        m_owner->SetDialog(std::make_unique<CQVSDialog>());
        // The core gets the director first, then the in-game director starts, and the panels are
        // made last, through the client.
        Core().guiDirector = &Director();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(Client().CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        m_owner.reset();
        m_server.reset();
        // The phone test sets a device profile that outlives its panel. Resetting it here, and not
        // at that test's end, also covers a test that an ASSERT leaves early.
        Zel::ResetDeviceProfile();
        GuiDrawTest::Fixture::TearDown();
    }

    CClientExoApp& Client() { return *Director().GetClient(); }
    CClientAppCore& Core() { return *Client().GetCore(); }
    CQVGuiInGameDirector& InGame() { return *Client().GetInGameGuiDirector(); }
    CQVGuiDialogCinematic& Cinematic() { return *InGame().GetPanels()->dialogCinematic; }
    bool OnScreen(const CQVGuiPanel& panel) { return Director().HasPanel(&panel) != 0; }
    // Both passes get the time, because the letterbox panels advance in their Draw(seconds) and
    // not by an update alone.
    void Frame(float seconds)
    {
        Director().Update(seconds);
        Director().Render(seconds);
    }
    // The harbourmaster's line, his conversation's first.
    void SayLine(const char* text)
    {
        ConversationEntryView entry;
        // The creature lives on the server, while the view handed to the client names its owner by
        // the client's id, hence the conversion.
        entry.owner = CClientExoApp::ServerToClientObjectId(m_owner->GetId());
        entry.text = CExoText(text);
        InGame().ShowConversationLine(entry);
    }
    // Offers one reply per text, in order; an empty text is passed on as an empty reply and not
    // left out.
    void OfferReplies(const std::vector<const char*>& texts)
    {
        ConversationReplyListView list;
        list.entry = 7;
        for (std::size_t row = 0; row < texts.size(); ++row) {
            ConversationReplyView reply;
            reply.text = CExoText(texts[row]);
            // Starts at 10 so that a reply's index cannot be mistaken for its row: rows 0, 1 and 2
            // carry 10, 11 and 12.
            reply.linkPosition = static_cast<std::int32_t>(10 + row);
            list.replies.push_back(reply);
        }
        InGame().SetConversationEntries(list);
    }
    // A frame drawn, then a still tap on the top panel's touch row, then
    // the frame that takes it.
    void TapTouchRow(std::int32_t row)
    {
        Frame(0.0f);
        CQVGuiDialogTop& top = Cinematic().GetTopPanel();
        IosDialogReplies& list = top.GetTouchList();
        const CQVGuiExtent panel = top.GetScreenRect();
        // The middle of the list, in screen coordinates: the panel's left edge, the list's offset
        // within the panel and half the list's width.
        const std::int32_t x = panel.left + list.GetExtent().left + list.GetExtent().width / 2;
        // GetRowTop is counted from the panel's top, so only half a row is added, which puts the
        // tap well inside the row.
        const std::int32_t y = panel.top + list.GetRowTop(row) + IosDialogReplies::kRowHeight / 2;
        // The press and the release carry no position of their own, so the pointer must be moved
        // to the row first.
        Director().HandleMouseMove(x, y);
        Director().HandlePointerPress(false);
        Director().HandlePointerRelease();
        Frame(0.0f);
    }

    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSCreature> m_owner;
};

TEST_F(CQVGuiDialogTest, TheFirstLineWaitsForTheBarsAndItsRepliesAfterIt)
{
    // Line and replies arrive before any frame has passed, so the bars have not moved yet and both
    // must be held back.
    SayLine("The lamps are out.");
    OfferReplies({"I will light them.", "Not tonight.", "Farewell."});
    EXPECT_TRUE(OnScreen(Cinematic()));
    EXPECT_NE(Cinematic().GetDialogFlags() & CQVGuiDialog::kTextDeferred, 0) << "waiting for the bars";
    EXPECT_EQ(Cinematic().GetTopPanel().GetTouchList().GetRowCount(), 0) << "the replies wait with it";
    Cinematic().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(m_owner->conversation.lineSkipped, 0) << "no skip while the text waits";

    // One frame of half a second is enough to bring the bars to their ends.
    Frame(0.5f);
    const CQVGuiDialogLetterbox& top = *InGame().GetLetterbox(0);
    const CQVGuiDialogLetterbox& bottom = *InGame().GetLetterbox(1);
    ASSERT_TRUE(top.IsDone());
    ASSERT_TRUE(bottom.IsDone());
    EXPECT_EQ(top.GetBarHeight(), 165);
    // 603 + 165 is 768, the lower edge of the bottom bar.
    EXPECT_EQ(bottom.GetExtent().top, 603);
    EXPECT_EQ(bottom.GetExtent().height, 165);
    EXPECT_EQ(Cinematic().GetTopPanel().GetTouchList().GetRowCount(), 3);
    EXPECT_TRUE(OnScreen(Cinematic().GetTopPanel()));
    EXPECT_EQ(Cinematic().GetTopPanel().GetEntryLabel().GetLabelText(), CExoText("The lamps are out."))
        << "the line stays readable over the replies";
    EXPECT_EQ(Cinematic().GetReplyList().GetItemCount(), 3);

    // The digit keys: 254 is row 0, 258 row 4 of three.
    Cinematic().HandleInputEvent(258, true);
    // Row 258 - 254 = 4 lies past the last row, 2, so the key is ignored.
    EXPECT_FALSE(InGame().IsReplySelected());
    // The row reads 0 both when nothing is chosen and when row 0 is, so only IsReplySelected tells
    // the two apart.
    EXPECT_EQ(InGame().GetSelectedReplyRow(), 0) << "nothing chosen yet";
    Cinematic().HandleInputEvent(255, true);
    EXPECT_EQ(InGame().GetSelectedReplyRow(), 1);
    EXPECT_FALSE(OnScreen(Cinematic().GetTopPanel())) << "the list goes with the choice";

    // The conversation's end takes every panel down; the next one's first
    // line waits for the bars again.
    InGame().EndConversation();
    // The casts give the list one element type, which the loop needs to deduce it from three
    // panels of different classes. The panels are only taken off the director, not deleted, so the
    // references from before are still good.
    for (const CQVGuiPanel* const panel : {static_cast<const CQVGuiPanel*>(&Cinematic()),
                                           static_cast<const CQVGuiPanel*>(&top),
                                           static_cast<const CQVGuiPanel*>(&bottom)})
        EXPECT_FALSE(OnScreen(*panel));
    EXPECT_NE(Cinematic().GetDialogFlags() & CQVGuiDialog::kDeferFirstLine, 0);
}

TEST_F(CQVGuiDialogTest, AnEmptyReplyKeepsItsRowAndTheSecondTouchRowChoosesRowOne)
{
    SayLine("Which way?");
    // The bars arrive before the replies are offered, so here the replies are shown at once.
    Frame(0.5f);
    OfferReplies({"North.", "", "South."});
    // The two lists treat the empty reply differently: the label list leaves it out and has 2
    // items, while the touch list below keeps a blank row and has 3.
    EXPECT_EQ(Cinematic().GetReplyList().GetItemCount(), 2) << "no label for the empty reply";
    EXPECT_EQ(Cinematic().GetReplyCount(), 3);
    // Row 1 still answers with 10 + 1, although it has no label. A row past the end, such as 3,
    // gives -1.
    EXPECT_EQ(Cinematic().GetReplyIndex(1), 11) << "its index is kept";
    EXPECT_EQ(Cinematic().GetReplyIndex(3), -1);
    // The number is the reply's row plus one, not its place among the visible labels, so "South."
    // stays 3 and matches its digit key.
    EXPECT_EQ(Cinematic().GetReplyLabel(2).GetText().GetStyle().GetText(), CExoText("3. South."));
    IosDialogReplies& touch = Cinematic().GetTopPanel().GetTouchList();
    ASSERT_EQ(touch.GetRowCount(), 3);
    EXPECT_TRUE(touch.GetReply(1).IsEmpty());
    // Even the blank row can be tapped, and the choice is reported as row 1, not moved to a
    // neighbour.
    TapTouchRow(1);
    EXPECT_EQ(InGame().GetSelectedReplyRow(), 1);
    EXPECT_EQ(touch.GetRowCount(), 0) << "the tapped list empties";

    // A lone empty reply ends the talk: the director takes it itself.
    SayLine("Good night.");
    OfferReplies({""});
    EXPECT_EQ(Cinematic().GetTopPanel().GetTouchList().GetRowCount(), 1);
    EXPECT_FALSE(OnScreen(Cinematic().GetTopPanel())) << "not offered";
    EXPECT_TRUE(InGame().IsReplySelected());
    // The earlier tap left row 1 here, so the 0 comes from the director's own choice.
    EXPECT_EQ(InGame().GetSelectedReplyRow(), 0);
}

// A line in "##" parts shows them one by one and holds the conversation's
// input lock in the dialogue input; a list of two replies lifts every lock;
// the conversation log keeps the last 64 lines; the end gives the game its
// input back and forgets the parts still to show.
TEST_F(CQVGuiDialogTest, ALineShowsItsPartsUnderTheDialogueInputAndTheEndGivesTheGameBack)
{
    // The text is cut at "##" and the spaces around the mark are dropped: the first part is "The
    // bell rang." without a trailing blank.
    SayLine("The bell rang. ## Then the lamps went out.");
    EXPECT_EQ(InGame().GetConversationLineText(), CExoText("The bell rang."));
    EXPECT_EQ(Client().GetInputMode(), 3);
    EXPECT_NE(Client().GetInputLockReasons() & CQVGuiInGameDirector::kConversationInputLock, 0u);
    EXPECT_EQ(InGame().GetMode(), CQVGuiInGameDirector::kInterfaceCovered);
    Frame(0.5f);
    // The same line sent again moves on to its next part and does not start over, because the
    // director remembers what is still to be shown.
    SayLine("The bell rang. ## Then the lamps went out.");
    EXPECT_EQ(InGame().GetConversationLineText(), CExoText("Then the lamps went out."));
    EXPECT_EQ(Cinematic().GetEntryText(), CExoText("Then the lamps went out."));
    EXPECT_EQ(Client().GetInputMode(), 3) << "still the dialogue's";

    OfferReplies({"Who did it?", "Farewell."});
    // Compared with 0 as a whole, not just masked for the conversation's bit as above, since no
    // other reason may remain either.
    EXPECT_EQ(Client().GetInputLockReasons(), 0u) << "two replies lift every lock";
    SayLine("A ## B ## C");
    // A is on show, so B and C remain. The conversation is then ended in the middle of the line,
    // which must drop both.
    EXPECT_EQ(InGame().GetTextPartsRemaining(), 2);
    InGame().EndConversation();
    EXPECT_EQ(InGame().GetTextPartsRemaining(), 0);
    EXPECT_EQ(Client().GetInputMode(), 0);
    EXPECT_EQ(Client().GetInputLockReasons() & CQVGuiInGameDirector::kConversationInputLock, 0u);
    EXPECT_FALSE(OnScreen(Cinematic()));

    // Lines "0" to "64" make 65 entries for 64 places, so "0" falls out and "1" is at the front.
    // They are added after the conversation's end, so the log needs no open one.
    for (int line = 0; line < 65; ++line)
        InGame().AddConversationLogEntry(CExoText(std::to_string(line).c_str()), CExoText("Harbourmaster"));
    ASSERT_EQ(InGame().GetConversationLog().size(), 64u);
    EXPECT_EQ(InGame().GetConversationLog().front().text, CExoText("1")) << "the 65th drops the first";
}

// A reply whose listener has no copy on the client yet waits, asked again
// each frame, and goes to the owner once the listener appears, or after
// 1.5 s of game time without him.
TEST_F(CQVGuiDialogTest, AReplyWaitingForItsListenerIsReportedOnceItAppears)
{
    InGame().SetConversationPending(true);
    InGame().SetConversationOwner(m_owner->GetId());
    SayLine("Ask the ferryman.");
    Frame(0.5f);
    constexpr ObjectId kFerryman = 0x80000077;
    ConversationReplyListView list;
    list.entry = 7;
    ConversationReplyView reply;
    reply.text = CExoText("Where is he?");
    reply.linkPosition = 0;
    reply.listener = kFerryman;
    // Both replies wait for the same listener, so the outcome does not hang on which row is taken.
    list.replies = {reply, reply};
    InGame().SetConversationEntries(list);
    TapTouchRow(0);
    EXPECT_TRUE(InGame().IsReplySelected()) << "waiting for the ferryman";
    // Asks again by hand without any time passing; the choice must survive an attempt that finds
    // no listener.
    InGame().ProcessSelectedReply();
    EXPECT_TRUE(InGame().IsReplySelected());

    // The unique_ptr holds the creature until the table has accepted it. If the ASSERT fails, the
    // creature is deleted on return; after release() the test must not delete it.
    auto ferryman = std::make_unique<CQVCCreature>();
    ferryman->SetObjectId(kFerryman);
    ASSERT_TRUE(ferryman->AddToObjectTable(*Client().GetObjectTable()));
    ferryman.release();
    InGame().ProcessSelectedReply();
    EXPECT_FALSE(InGame().IsReplySelected()) << "handed over once";

    // A listener that never comes is waited for 1.5 s of game time.
    CQVWorldClock& clock = Core().worldTimer;
    // With the clock frozen, time changes only where the test sets it, so the wait can be measured
    // to the millisecond.
    clock.Freeze();
    clock.SetFrozenDayAndTime(3, 10000);
    // A new id that is never put into the object table; the ferryman's own would be found at once.
    list.replies[0].listener = list.replies[1].listener = 0x80000078;
    InGame().SetConversationEntries(list);
    InGame().SelectReply(1, 1, 1);
    InGame().ProcessSelectedReply();
    // 11499 - 10000 is 1499 ms, one short of the limit.
    clock.SetFrozenDayAndTime(3, 11499);
    InGame().ProcessSelectedReply();
    EXPECT_TRUE(InGame().IsReplySelected()) << "still within the wait";
    // 11500 - 10000 is exactly 1500 ms, which already counts as over.
    clock.SetFrozenDayAndTime(3, 11500);
    InGame().ProcessSelectedReply();
    EXPECT_FALSE(InGame().IsReplySelected()) << "gone without him";
    // Only EXPECTs stand between the freeze and this line, so a failed check does not leave the
    // clock frozen.
    clock.Thaw();
}

// A line's voice is looked for as an MP3 first, then as a WAV; with neither
// the speaker only moves his lips to the line's lip-sync file, and the line
// has no voice.
TEST_F(CQVGuiDialogTest, TheVoiceIsAnMp3BeforeAWavAndWithNeitherTheLipsMoveAlone)
{
    constexpr ObjectId kSpeaker = 0x80000051;
    auto created = std::make_unique<CQVCCreature>();
    created->SetObjectId(kSpeaker);
    // Kept because release() below empties the unique_ptr; from then on the creature is reached
    // through this pointer.
    CQVCCreature* const speaker = created.get();
    ASSERT_TRUE(created->AddToObjectTable(*Client().GetObjectTable()));
    created.release();
    // The voices' drive is the served folder.
    GetExoSystem()->GetPathAliases().AddAlias("HD0", GuiDrawTest::kFolder);
    // std::filesystem needs a path of the host system, so the game's folder name is translated
    // into this buffer first.
    char drive[Zel::kMaxPathBuffer];
    ASSERT_TRUE(Zel::TranslateWindowsPathChecked(GuiDrawTest::kFolder, drive, sizeof(drive)));
    const std::filesystem::path waves = std::filesystem::path(drive) / "streamwaves";
    const std::string mp3 = DataTools::BuildMp3({.sampleRate = 22050, .channels = 1, .frames = 2205});
    const std::string wav = DataTools::BuildWave({.sampleRate = 22050, .channels = 1, .frames = 2205});
    struct Case {
        const char* what;
        std::string mp3;
        std::string wav;
        // What PlayVoiceOver returns: 1 when a voice stream was started, 0 when neither file gave
        // one.
        std::int32_t result;
        // File name of the stream expected, or null for no stream; null also picks the branch that
        // looks for moving lips.
        const char* played;
    };
    // The second case has both files, but its MP3 holds plain text: being there is not enough, the
    // file must decode before it wins over the WAV.
    const Case cases[] = {
        {"both: the MP3", mp3, wav, 1, "tw_greet.mp3"},
        {"an MP3 that does not decode: the WAV", "not a sound", wav, 1, "tw_greet.wav"},
        {"neither", "", "", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case; otherwise the WAV of the second case would still be found in the
        // third.
        std::filesystem::remove_all(waves);
        std::string error;
        if (!c.mp3.empty())
            ASSERT_TRUE(DataTools::WriteDataFile(waves / "tw_greet.mp3", c.mp3, &error)) << error;
        if (!c.wav.empty())
            ASSERT_TRUE(DataTools::WriteDataFile(waves / "tw_greet.wav", c.wav, &error)) << error;
        // Lip movement left from an earlier case would spoil the check for a null lip sync, so it
        // is stopped first.
        speaker->StopLipSync();
        ConversationEntryView entry;
        entry.owner = CClientExoApp::ServerToClientObjectId(m_owner->GetId());
        entry.speaker = kSpeaker;
        entry.text = CExoText("Mind the nets.");
        InGame().ShowConversationLine(entry);
        EXPECT_EQ(InGame().PlayVoiceOver(kSpeaker, CResName("tw_greet")), c.result);
        const CExoSoundStream* const voice = InGame().GetVoiceOverStream();
        if (c.played != nullptr) {
            ASSERT_NE(voice, nullptr);
            EXPECT_EQ(std::filesystem::path(voice->GetFilePath()).filename(), c.played);
            EXPECT_EQ(voice->GetPriorityGroup(), 9);
            EXPECT_EQ(speaker->GetLipSync(), nullptr) << "the lips wait for the voice";
        } else {
            EXPECT_EQ(voice, nullptr);
            // The movement comes from the tw_greet.lip that SetUp wrote.
            EXPECT_NE(speaker->GetLipSync(), nullptr) << "the lips move alone";
        }
    }
    std::filesystem::remove_all(waves);
}

TEST_F(CQVGuiDialogTest, AcceptOnALineAloneAsksTheOwnersServerObjectToSkipIt)
{
    SayLine("Mind the tide.");
    Frame(0.5f);
    // While the text is deferred an accept is ignored, so the checks below would mean nothing; the
    // test stops here in that case.
    ASSERT_EQ(Cinematic().GetDialogFlags() & CQVGuiDialog::kTextDeferred, 0);
    EXPECT_EQ(Cinematic().GetOwner(), CClientExoApp::ServerToClientObjectId(m_owner->GetId()));
    Cinematic().HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_EQ(m_owner->conversation.lineSkipped, 0) << "a release does nothing";
    // The second accept event skips just as the first one would, and one press counts once.
    Cinematic().HandleInputEvent(GuiEvent::kSecondAccept, true);
    EXPECT_EQ(m_owner->conversation.lineSkipped, 1);
}

TEST_F(CQVGuiDialogTest, APhoneNarrowerThanTheLayoutWidensTheMarginsAndShortensTheRows)
{
    // 480 points at a scale of 2.0 make the 960 pixels expected as gameWidth, 64 fewer than the
    // layout's 1024.
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 0, 480, 320, 2.0});
    const DialogScreen screen = DialogScreen::Of(&Director());
    EXPECT_TRUE(screen.phone);
    EXPECT_EQ(screen.gameWidth, 960);
    // Half of the missing 64 is 32, and 5 more, as much as marginY, makes 37.
    EXPECT_EQ(screen.marginX, 37);
    EXPECT_EQ(screen.marginY, 5);
    // A panel of the test's own, because the fixture's cinematic panel was made in SetUp, before
    // the phone's profile was set.
    CQVGuiDialogCinematic phone(&Director());
    EXPECT_STREQ(phone.GetLayoutName(), "dialog");
    EXPECT_EQ(phone.GetReplyList().GetExtent().height, 100);
    EXPECT_EQ(phone.GetExtent().left, 37);
    // The margin is taken from both sides: 1024 - 74 leaves 950.
    EXPECT_EQ(phone.GetExtent().width, 1024 - 2 * 37);
}

TEST_F(CQVGuiDialogTest, BarsArriveInHalfASecondAtAnyFrameRate)
{
    // The steps cover both extremes. A bar of 165 pixels in half a second moves 330 a second, so a
    // step of 0.001 s is a third of a pixel, and a bar that dropped fractions would stand still. A
    // step of 0.75 s is longer than the whole slide, and the bar must stop at its end.
    for (const float step : {0.001f, 0.0025f, 1.0f / 60.0f, 0.75f}) {
        SCOPED_TRACE(step);
        CQVGuiDialogLetterbox top(&Director());
        CQVGuiDialogLetterbox bottom(&Director());
        top.StartTopBar();
        bottom.StartBottomBar();
        float elapsed = 0.0f;
        // The 2 s limit ends the loop if a bar never arrives, so the test fails and does not hang.
        // A bar that is done early is still drawn until the other is, and must stay in place.
        while (!(top.IsDone() && bottom.IsDone()) && elapsed < 2.0f) {
            top.Draw(step);
            bottom.Draw(step);
            elapsed += step;
        }
        EXPECT_TRUE(top.IsDone());
        EXPECT_TRUE(bottom.IsDone());
        // Allows one step beyond 0.52 s, since a bar can only be seen to be done at the end of a
        // frame.
        EXPECT_LE(elapsed, 0.52f + step);
        EXPECT_EQ(top.GetExtent().height, 165);
        EXPECT_EQ(bottom.GetExtent().top, 603);
        EXPECT_EQ(bottom.GetExtent().height, 165);
    }
}

TEST_F(CQVGuiDialogTest, AFadeHoldsThroughItsDelayAndEndsAfterItsDuration)
{
    struct Case {
        const char* name;
        // False takes the alpha from 0 up to 1, true from 1 down to 0.
        bool fadeOut;
        float delay;
        float duration;
        // Alpha after each frame of half a second, the first a frame of 5 s,
        // which does not count; the clock starts at 0.1.
        std::vector<float> alphas;
        // Whether the fade counts as finished right after StartFade, before any frame is drawn.
        bool finishedAtStart;
    };
    // Comparisons with a NaN are false, so a plain test for a duration of 0 or less would not
    // catch it.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // The first row traced: the clock stays at 0.1 in the first frame, then reads 0.6, still
    // within the delay of 1. At 1.1 the alpha is (1.1 - 1) / 2 = 0.05, at 1.6 it is 0.3, and at
    // 3.1 it would be 1.05 and is held at 1. The second row is 1 minus these values.
    const Case cases[] = {
        {"fade in", false, 1.0f, 2.0f, {0.0f, 0.0f, 0.05f, 0.3f, 0.55f, 0.8f, 1.0f}, false},
        {"fade out", true, 1.0f, 2.0f, {1.0f, 1.0f, 0.95f, 0.7f, 0.45f, 0.2f, 0.0f}, false},
        {"no duration is at its end at once", false, 0.0f, 0.0f, {1.0f, 1.0f}, true},
        {"a negative duration too", true, 0.0f, -3.0f, {0.0f, 0.0f}, true},
        {"times that are not numbers count as 0", false, notANumber, notANumber, {1.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVGuiDialogLetterbox cover(&Director());
        cover.StartFadeCover();
        EXPECT_TRUE(cover.IsFadeFinished()) << "no fade yet";
        cover.StartFade(c.fadeOut, Vector{0.0f, 0.0f, 0.0f}, c.delay, c.duration);
        EXPECT_FLOAT_EQ(cover.GetFadeClock(), 0.1f);
        EXPECT_EQ(cover.IsFadeFinished(), c.finishedAtStart);
        std::vector<float> alphas;
        for (std::size_t frame = 0; frame < c.alphas.size(); ++frame) {
            // 5 s is more than the 3 s of delay and duration together, so if the first frame
            // counted, the fade would be over at once.
            cover.Draw(frame == 0 ? 5.0f : 0.5f);
            // Rounded to hundredths so that the vectors can be compared for equality; the raw sums
            // of floats would miss values such as 0.3 by a hair.
            alphas.push_back(std::round(cover.GetAlpha() * 100.0f) / 100.0f);
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_TRUE(cover.IsFadeFinished());
    }
}

} // namespace
