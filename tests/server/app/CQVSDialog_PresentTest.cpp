// A conversation's hand-over to the client's panel: camera angles, the wait
// for animation participants, voices and the voice folder, hidden items,
// mixed reply texts and stunts.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/app/DialogFixture.h"

namespace {

using DataTools::DialogNodeSpec;
using DataTools::DialogSpec;

// Drives a dialog directly through RunEntry and CollectReplies rather than through the owner's
// StartConversation, so that a test can pick the entry and look at the outcome of each step.
class DialogPresentTest : public DialogFixture {
protected:
    // Does by hand the part of a start that these tests need: the hero becomes the participant,
    // under the player's key, and the creature becomes the owner. No starting entry is chosen and
    // nothing is shown. The result is a reference, so it must not be used once the dialog is gone,
    // as after m_dialogs.clear() in the test of the hidden items.
    CQVSDialog& Owned(CQVSCreature& owner, const DialogSpec& spec)
    {
        CQVSDialog* const dialog = Load(spec);
        EXPECT_NE(dialog, nullptr);
        dialog->participants.push_back({Hero().GetId(), owner.GetId(), 0, Key()});
        dialog->SetOwner(owner.GetId(), 0);
        return *dialog;
    }

    // The player's id, in the signed form in which participants and replies carry it.
    std::int32_t Key() { return static_cast<std::int32_t>(Player().GetPlayerId()); }
};

TEST_F(DialogPresentTest, TheCameraCycleWrapsAndFirstNodesUseAngleTwo)
{
    CQVSDialog dialog;
    // The cycle's positions run from 0 to 18. Forward from 17 by 5 gives 22, which lies past the
    // end and becomes 0; taking the remainder by 19 would give 3 instead.
    dialog.cameraCycleIndex = 17;
    dialog.cameraCycleStep = 5;
    dialog.cameraCycleDirection = 1;
    EXPECT_EQ(dialog.NextCameraAngle(), 1u);
    EXPECT_EQ(dialog.cameraCycleIndex, 0) << "past the end is the start, not 3";
    // Direction 0 walks backwards. From 2 by 4 gives -2, which lies before the start and becomes
    // the last position, 18, not 17.
    dialog.cameraCycleIndex = 2;
    dialog.cameraCycleStep = 4;
    dialog.cameraCycleDirection = 0;
    EXPECT_EQ(dialog.NextCameraAngle(), 1u);
    EXPECT_EQ(dialog.cameraCycleIndex, 18);

    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec;
    spec.entries = {Line("One", {{0}}), Line("Two", {{0}})};
    spec.replies = {Line("On")};
    CQVSDialog& owned = Owned(trader, spec);
    // Entry and reply list take their angles from the same counter, so the order of the four calls
    // below matters: an additional draw between them would shift the angles of the later nodes.
    owned.cameraCycleIndex = 4;
    owned.cameraCycleStep = 1;
    owned.cameraCycleDirection = 1;
    std::int32_t outcome = 0;
    ASSERT_EQ(owned.RunEntry(trader.GetId(), -1, 0, outcome), 1);
    ASSERT_EQ(owned.CollectReplies(trader.GetId(), -1), 1);
    ASSERT_EQ(owned.RunEntry(trader.GetId(), -1, 1, outcome), 1);
    ASSERT_EQ(owned.CollectReplies(trader.GetId(), -1), 1);
    ASSERT_EQ(m_panel.entries.size(), 2u);
    ASSERT_EQ(m_panel.replyLists.size(), 2u);
    // Angles 2, 2, 1, 3 lie at 4 to 7 of the cycle.
    EXPECT_EQ(m_panel.entries[0].shot.cameraAngle, 2u);
    EXPECT_EQ(m_panel.replyLists[0].replies[0].shot.cameraAngle, 2u);
    EXPECT_EQ(m_panel.entries[1].shot.cameraAngle, 1u);
    EXPECT_EQ(m_panel.replyLists[1].replies[0].shot.cameraAngle, 3u);
}

// An entry whose animations name somebody who cannot be found is held back, then shown without
// that participant once the time is up.
TEST_F(DialogPresentTest, AMissingTaggedParticipantHoldsTheEntryForOneAndAHalfSeconds)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec;
    DialogNodeSpec entry = Line("Where is the pilot?", {{0}});
    // Nobody with the tag tw_pilot is placed in this test, while OWNER stands for the
    // conversation's owner and resolves to the trader.
    entry.animations = {{"tw_pilot", 30}, {"OWNER", 31}};
    spec.entries = {entry};
    spec.replies = {Line("Coming.")};
    CQVSDialog& dialog = Owned(trader, spec);
    std::int32_t outcome = 0;
    // The same entry is run again at each time, as an update would do it. The wait counts from the
    // first attempt at kTime, so 1499 ms still waits and 1500 ms does not. A waiting run returns 1
    // like a shown one; the difference lies in the outcome alone.
    for (const std::uint32_t at : {0u, 1000u, 1499u}) {
        SetWorldTime(kDay, kTime + at);
        ASSERT_EQ(dialog.RunEntry(trader.GetId(), -1, 0, outcome), 1);
        EXPECT_EQ(outcome, CQVSDialog::kOutcomeWaiting) << at;
    }
    SetWorldTime(kDay, kTime + 1500);
    ASSERT_EQ(dialog.RunEntry(trader.GetId(), -1, 0, outcome), 1);
    EXPECT_EQ(outcome, CQVSDialog::kOutcomeShown);
    ASSERT_EQ(m_panel.entries.size(), 1u);
    const auto& animations = m_panel.entries[0].shot.animations;
    ASSERT_EQ(animations.size(), 2u);
    // The pilot's place stays in the list with no participant and animation 0, so the owner's
    // animation keeps its index 1.
    EXPECT_EQ(animations[0].participant, kInvalidObjectId);
    EXPECT_EQ(animations[0].animation, 0);
    EXPECT_EQ(animations[1].participant, ServerToClientObjectId(trader.GetId()));
    EXPECT_EQ(animations[1].animation, 31);

    // The clock has not moved since the entry was shown, so the time already spent waiting for the
    // pilot does not let this run through.
    m_panel.absent.insert(Hero().GetId());
    Hero().ForgetClientObject();
    ASSERT_EQ(dialog.RunEntry(trader.GetId(), -1, 0, outcome), 1);
    EXPECT_EQ(outcome, CQVSDialog::kOutcomeWaiting) << "a player the client does not show";
}

// Checks which sound names count as voiced, by the files that lie under the voice folder.
TEST_F(DialogPresentTest, OnlyPlainSoundNamesReachTheVoiceFolder)
{
    // The folder alias as the program sets it up, with its separator.
    m_system.GetPathAliases().AddAlias("HD0", Aliased("\\hd0\\"));
    // Files on disk are named in lower case.
    const std::filesystem::path voices = m_folder / "hd0" / "streamwaves";
    // The second sound lies in subfolders spelled by its own name: after the leading n,
    // nvossa001002_0ab gives vossa and then 001002. The shorter nvossa001002_0a has no file there.
    std::filesystem::create_directories(voices / "vossa" / "001002");
    for (const char* file : {"tw_vo_hello.wav", "vossa/001002/nvossa001002_0ab.mp3"}) {
        Write((std::filesystem::path("hd0") / "streamwaves" / file).string(), "");
    }
    // This file really exists one level above the voice folder. Without it the name with the two
    // dots would answer false merely because nothing was found, and the case would prove nothing.
    Write("hd0/secret.wav", "");
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    CQVSDialog dialog;
    struct Case {
        const char* sound;
        bool voiced;
    };
    for (const Case& c : {Case{"tw_vo_hello", true}, Case{"nvossa001002_0a", false}, Case{"nvossa001002_0ab", true},
                          Case{"..\\secret", false}, Case{"tw_vo_missing", false}}) {
        CQVSDialogNode node;
        node.sound = CResName(c.sound);
        EXPECT_EQ(dialog.HasVoice(trader.GetId(), node), c.voiced) << c.sound;
    }
    // The three cases that answer false are the ones counted: the shorter name, the one with the
    // dots and tw_vo_missing.
    EXPECT_EQ(m_panel.missingVoices, 3) << "every voice-over found missing";

    // The same name answered false in the loop above. Still no file exists for it, so the answer
    // now comes from the panel's flags together with the node's soundExists.
    m_panel.moduleSourceFlags = 8;
    CQVSDialogNode marked;
    marked.sound = CResName("tw_vo_missing");
    marked.soundExists = 1;
    EXPECT_TRUE(dialog.HasVoice(trader.GetId(), marked)) << "the module's archive says it has sound";
}

// Items are hidden when a line is run and shown again when the dialog is destroyed, with one
// message per creature even though the trader speaks twice.
TEST_F(DialogPresentTest, ASpeakerOfSeveralLinesHasItsItemsHiddenOnce)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec;
    spec.unequipItems = 1;
    spec.entries = {Line("One", {{0}}), Line("Two", {{0}})};
    spec.replies = {Line("On")};
    CQVSDialog& dialog = Owned(trader, spec);
    std::int32_t outcome = 0;
    dialog.RunEntry(trader.GetId(), -1, 0, outcome);
    dialog.RunEntry(trader.GetId(), -1, 1, outcome);
    // The panel is told client ids, so the server ids have to be converted before the comparison.
    const ObjectId traderClient = ServerToClientObjectId(trader.GetId());
    const ObjectId heroClient = ServerToClientObjectId(Hero().GetId());
    EXPECT_EQ(m_panel.hiddenItems,
              (std::vector<std::pair<ObjectId, std::int32_t>>{{traderClient, 1}, {heroClient, 1}}));
    // Emptying the record first leaves just the messages of the teardown. Destroying the dialog
    // sends 0 for the same two creatures, in the order in which they were hidden.
    m_panel.hiddenItems.clear();
    m_dialogs.clear();
    EXPECT_EQ(m_panel.hiddenItems,
              (std::vector<std::pair<ObjectId, std::int32_t>>{{traderClient, 0}, {heroClient, 0}}));
}

// One reply with text beside one without cannot be shown as a list: CollectReplies returns 0, the
// panel gets no list, and the error is reported once.
TEST_F(DialogPresentTest, AReplyListMixingEmptyAndTextShowsTheConversationError)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec;
    spec.entries = {Line("Well?", {{0}, {1}})};
    spec.replies = {Line("Yes"), Line("")};
    CQVSDialog& dialog = Owned(trader, spec);
    std::int32_t outcome = 0;
    dialog.RunEntry(trader.GetId(), -1, 0, outcome);
    EXPECT_EQ(dialog.CollectReplies(trader.GetId(), -1), 0);
    EXPECT_TRUE(m_panel.replyLists.empty());
    EXPECT_EQ(m_panel.errors, std::vector<std::string>{CQVSDialog::kConversationError});
}

TEST_F(DialogPresentTest, StuntsResolveTheirParticipants)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    CQVSCreature& mate = Standing(4.0f, "tw_mate");
    DialogSpec spec;
    spec.entries = {Line("Watch this.")};
    // PLAYER stands for the player's creature and an empty name for the owner; other names are
    // looked up as tags. Nobody carries tw_none.
    spec.stunts = {{"PLAYER", "st_player"}, {"", "st_owner"}, {"tw_mate", "st_mate"}, {"tw_none", "st_none"}};
    spec.cameraModel = "st_camera";
    CQVSDialog& dialog = Owned(trader, spec);
    // Starts at -1 so that the 0 read after the third call must have been written by the lookup.
    std::int32_t listed = -1;
    EXPECT_EQ(dialog.GetStuntParticipant(0, listed), ServerToClientObjectId(Hero().GetId()));
    EXPECT_EQ(dialog.GetStuntParticipant(1, listed), ServerToClientObjectId(trader.GetId()));
    EXPECT_EQ(dialog.GetStuntParticipant(2, listed), ServerToClientObjectId(mate.GetId()));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(dialog.GetStuntParticipant(3, listed), kInvalidObjectId);
    // Index 4 is one past the last of the four stunts and answers like an unknown tag.
    EXPECT_EQ(dialog.GetStuntParticipant(4, listed), kInvalidObjectId);
    EXPECT_EQ(dialog.SendStunts(trader.GetId(), Key()), 0) << "a panel that does not take them";
}

} // namespace
