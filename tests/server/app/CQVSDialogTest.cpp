// The conversation resource: a "DLG " file's nodes, links and settings as
// the conversation reads them, and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "datatools/GffBuilder.h"
#include "server/app/DialogFixture.h"

namespace {

using DataTools::DialogLinkSpec;
using DataTools::DialogNodeSpec;
using DataTools::DialogSpec;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class DialogLoadTest : public DialogFixture {};

// Every struct's fields in reverse order behind one field of another label,
// so that each label of the file lies at another index of its label section.
void Rearrange(DataTools::GffStruct& gffStruct)
{
    // Fields A, B, C become Rearranged, C, B, A, so A moves from index 0 to 3, B from 1 to 2 and C
    // from 2 to 1.
    std::reverse(gffStruct.fields.begin(), gffStruct.fields.end());
    gffStruct.fields.insert(gffStruct.fields.begin(), DataTools::GffField::UInt8("Rearranged", 1));
    for (DataTools::GffField& field : gffStruct.fields) {
        // Nested structs are rearranged as well, so entries, replies and links are shifted along
        // with the top level.
        for (DataTools::GffStruct& nested : field.structs) {
            Rearrange(nested);
        }
    }
}

TEST_F(DialogLoadTest, NodesTakeTheirDelaysSoundsCamerasAndFades)
{
    DialogSpec spec;
    // This is the file's own entry delay; it stands in for a node delay of 0xFFFFFFFF, but only
    // where the node has something to wait for.
    spec.delayEntry = 7;
    DialogNodeSpec plain = Line("Plain");
    DialogNodeSpec voiced = Line("Voiced");
    voiced.delay = 0xFFFFFFFF;
    voiced.voiceOver = "tw_vo_voiced";
    DialogNodeSpec sounded = Line("Sounded");
    sounded.delay = 0xFFFFFFFF;
    sounded.sound = "tw_bell";
    sounded.waitFlags = 4;
    DialogNodeSpec waiting = Line("Waiting");
    waiting.delay = 0xFFFFFFFF;
    waiting.waitFlags = 4;
    DialogNodeSpec silent = Line("Silent");
    silent.delay = 0xFFFFFFFF;
    plain.fieldOfView = 0.0f;
    plain.cameraAngle = 6;
    // Angle 6 is the one in this test that keeps a camera id; the voiced node gives the same id
    // with angle 3 and loses it.
    plain.cameraId = 5;
    plain.fadeLength = 2.0f;
    voiced.cameraAngle = 3;
    voiced.cameraId = 5;
    voiced.fieldOfView = 55.0f;
    voiced.fadeType = 1;
    voiced.fadeLength = 2.0f;
    sounded.fadeType = 3;
    sounded.fadeLength = 2.0f;
    spec.entries = {plain, voiced, sounded, waiting, silent};
    spec.starting = {{0}};
    const CQVSDialog* const dialog = Load(spec);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->entries.size(), 5u);

    struct Expected {
        std::uint32_t waitFlags;
        std::uint32_t delay;
        std::int32_t delayMode;
        std::int32_t nonVoice;
        std::uint8_t soundExists;
        const char* sound;
    };
    // The plain node has a delay of its own and gets flag 0x10. The voiced node gets flag 0x02 and
    // the file's delay of 7, and its voice-over becomes its sound. The sounded node keeps flag 4
    // and takes 7 as well. The waiting node has only its flag, so it takes 7 with delay mode 0.
    // The silent node has neither sound nor flag and keeps 0xFFFFFFFF.
    const Expected expected[] = {{0x10, 0, -1, 1, 0, ""},
                                 {0x02, 7, -1, 0, 0x80, "tw_vo_voiced"},
                                 {0x04, 7, -1, 1, 0x80, "tw_bell"},
                                 {0x04, 7, 0, 1, 0, ""},
                                 {0x00, 0xFFFFFFFF, -1, 1, 0, ""}};
    for (std::size_t index = 0; index < 5; ++index) {
        const CQVSDialogNode& node = dialog->entries[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(node.waitFlags, expected[index].waitFlags);
        EXPECT_EQ(node.delay, expected[index].delay);
        EXPECT_EQ(node.delayMode, expected[index].delayMode);
        EXPECT_EQ(node.nonVoice, expected[index].nonVoice);
        EXPECT_EQ(node.soundExists, expected[index].soundExists);
        // Both sides are compared as text; comparing the character pointers themselves would
        // compare addresses.
        EXPECT_EQ(std::string(node.sound.GetText().GetChars()), expected[index].sound);
    }
    EXPECT_EQ(dialog->entries[0].fieldOfView, -1.0f) << "a field of view of 0";
    EXPECT_EQ(dialog->entries[0].cameraId, 5) << "angle 6 keeps its camera";
    EXPECT_EQ(dialog->entries[1].cameraId, -1);
    EXPECT_EQ(dialog->entries[1].fieldOfView, 55.0f);
    EXPECT_EQ(dialog->entries[0].fadeLength, 0.0f) << "no fade type clears the fade";
    EXPECT_EQ(dialog->entries[1].fadeType, 1);
    EXPECT_EQ(dialog->entries[1].fadeLength, 0.0f) << "fade types 1 and 2 have no length";
    // Type 3 keeps the length that was written, unlike the types checked above.
    EXPECT_EQ(dialog->entries[2].fadeLength, 2.0f);
}

// The reader keeps its labels from file to file: each file answers by its own
// label section, whichever file the labels were last used with.
TEST_F(DialogLoadTest, ConversationsWhoseLabelsLieApartEachReadTheirOwnFields)
{
    DialogSpec first;
    DialogNodeSpec greeting = Line("Fair tide", {{0, "dlg_pass", {}}, {1}});
    greeting.speaker = "ferry_keeper";
    greeting.quest = "quay_ferry";
    greeting.questEntry = 20;
    greeting.animations = {{"ferry_keeper", 28}};
    first.entries = {greeting};
    first.replies = {Line("Aye", {{0}}), Line("Later")};
    first.starting = {{0}};
    // The first file sets only the end script and the second only the abort script, so a value or
    // label carried over from one to the other shows up in either direction.
    first.endScript = "dlg_end";

    // The second has no speaker, no quest and no animations, other links
    // and another end: a label of the first that it lacks reads as absent.
    DialogSpec second;
    second.entries = {Line("Mind the rope", {{0}}), Line("Off you go")};
    second.replies = {Line("Thanks", {{1}})};
    second.starting = {{1}, {0, "dlg_fail", {}}};
    second.abortScript = "dlg_abort";
    DataTools::GffStruct rearranged = DataTools::DialogStruct(second);
    // The rearranging works on the struct tree before the file is built from it, so the content
    // stays the same and only the layout changes.
    Rearrange(rearranged);
    Write("dialogs/dlg_rearranged.dlg", DataTools::BuildGff("DLG ", rearranged));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dialogs"));
    const std::string firstName = WriteDialog(first);

    // In the first pass the second file is read after the first. The second pass adds the opposite
    // order, with the first file read when the labels were last used with the rearranged one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        CQVSDialog one;
        ASSERT_TRUE(one.Load(CResGFF(2029, CExoText("DLG "), CResName(firstName.c_str())), 1));
        ASSERT_EQ(one.entries.size(), 1u);
        const CQVSDialogNode& said = one.entries[0];
        EXPECT_EQ(said.speaker, CExoText("ferry_keeper"));
        EXPECT_EQ(said.quest, CExoText("quay_ferry"));
        EXPECT_EQ(said.questEntry, 20u);
        ASSERT_EQ(said.animations.size(), 1u);
        EXPECT_EQ(said.animations[0].animation, 28);
        ASSERT_EQ(said.links.size(), 2u);
        EXPECT_EQ(said.links[0].condition, CResName("dlg_pass"));
        // The second link has no condition and points to reply 1, so both links of the node are
        // read in their order.
        EXPECT_EQ(said.links[1].index, 1u);
        EXPECT_EQ(one.replies.size(), 2u);
        EXPECT_EQ(one.endScript, CResName("dlg_end"));
        EXPECT_FALSE(one.abortScript.IsSet());

        CQVSDialog two;
        ASSERT_TRUE(two.Load(CResGFF(2029, CExoText("DLG "), CResName("dlg_rearranged")), 1));
        ASSERT_EQ(two.entries.size(), 2u);
        // The first file had a speaker, a quest and an animation here, so anything but empty
        // values would come from the wrong file's labels.
        EXPECT_EQ(two.entries[0].speaker, CExoText());
        EXPECT_EQ(two.entries[0].quest, CExoText());
        EXPECT_TRUE(two.entries[0].animations.empty());
        ASSERT_EQ(two.entries[0].links.size(), 1u);
        EXPECT_EQ(two.entries[0].links[0].index, 0u);
        ASSERT_EQ(two.replies.size(), 1u);
        ASSERT_EQ(two.replies[0].links.size(), 1u);
        EXPECT_EQ(two.replies[0].links[0].index, 1u);
        ASSERT_EQ(two.startingList.size(), 2u);
        // The starting links keep their file order, entry 1 before entry 0; sorting them would
        // change which one is tried first.
        EXPECT_EQ(two.startingList[0].index, 1u);
        EXPECT_EQ(two.startingList[1].condition, CResName("dlg_fail"));
        EXPECT_FALSE(two.endScript.IsSet());
        EXPECT_EQ(two.abortScript, CResName("dlg_abort"));
    }
}

// A node's text keeps every form of its file after the file is gone and
// across a second load; names fold as the reader stores them, but for a
// stunt's model, which is kept as written.
TEST_F(DialogLoadTest, TextsKeepTheirFormsAndNamesFoldAsTheyAreRead)
{
    DialogSpec spec;
    DialogNodeSpec hail = Line("", {{0, "Dlg_Pass", {}}});
    hail.script = "Dlg_Greet";
    spec.entries = {hail};
    spec.replies = {Line("Aye")};
    spec.starting = {{0}};
    spec.stunts = {{"OWNER", "Stunt_Rope"}};
    DataTools::GffStruct root = DataTools::DialogStruct(spec);
    // This relies on the order in which DialogStruct writes its fields: the entry list comes first
    // in the root, and the text comes first in an entry. The reference points into root, so the
    // change below lands in the file that is built from it.
    DataTools::GffStruct& entry = root.fields[0].structs[0];
    // The forms are stored under 0 and 3 and read back below by pairs: (0, 0) gives 0, and (1, 1)
    // gives 2 * 1 + 1 = 3. The string reference 5 is kept next to them.
    entry.fields[0] = DataTools::GffField::LocText("Text", 5, {{0, "Ahoy"}, {3, "Ahoy, captain"}});
    Write("dialogs/dlg_forms.dlg", DataTools::BuildGff("DLG ", root));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dialogs"));

    CQVSDialog dialog;
    // The same object is loaded twice, so the second load has to replace the lists; if it appended
    // to them, the sizes of 1 would become 2.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(dialog.Load(CResGFF(2029, CExoText("DLG "), CResName("dlg_forms")), 1));
        ASSERT_EQ(dialog.entries.size(), 1u);
        const CExoLocText text = dialog.entries[0].text.ToLocText();
        EXPECT_EQ(text.GetStringRef(), 5u);
        EXPECT_EQ(text.GetStringCount(), 2);
        CExoText form;
        EXPECT_TRUE(text.GetLocalString(0, form, 0));
        EXPECT_EQ(form, CExoText("Ahoy"));
        EXPECT_TRUE(text.GetLocalString(1, form, 1));
        EXPECT_EQ(form, CExoText("Ahoy, captain"));
        // The raw bytes are compared, so upper and lower case count whatever the name type's own
        // equality does. The length is passed because the bytes need not end in a zero;
        // "dlg_greet" has nine characters.
        EXPECT_EQ(std::string(dialog.entries[0].script.GetBytes(), 9), "dlg_greet");
        ASSERT_EQ(dialog.entries[0].links.size(), 1u);
        EXPECT_EQ(std::string(dialog.entries[0].links[0].condition.GetBytes(), 8), "dlg_pass");
        ASSERT_EQ(dialog.stunts.size(), 1u);
        EXPECT_EQ(std::string(dialog.stunts[0].model.GetBytes(), 10), "Stunt_Rope");
    }
    // A copy of a node has lists of its own.
    const CQVSDialogNode copy = dialog.entries[0];
    // Clearing the dialog releases its own nodes; a copy that shared its link list with them would
    // lose the link checked below.
    dialog.Clear();
    ASSERT_EQ(copy.links.size(), 1u);
    EXPECT_EQ(copy.links[0].index, 0u);
}

TEST_F(DialogLoadTest, ALinkPastItsListFailsTheLoad)
{
    DialogSpec spec;
    // The base conversation is valid: entry 0 leads to reply 0, which leads to entry 1. Each
    // variant below breaks exactly one link, so a refusal can only come from that link.
    spec.entries = {Line("Hello", {{0}}), Line("Bye")};
    spec.replies = {Line("Go on", {{1}})};
    spec.starting = {{0}};
    ASSERT_NE(Load(spec), nullptr);

    DialogSpec pastEntries = spec;
    pastEntries.starting = {{0}, {2}};
    EXPECT_EQ(Load(pastEntries), nullptr) << "a starting index equal to the entry count";
    DialogSpec pastReplies = spec;
    // There is one reply, so 0 is the only valid index and 1 is the first one past the end.
    pastReplies.entries[1].links = {{1}};
    EXPECT_EQ(Load(pastReplies), nullptr);
    DialogSpec replyPastEntries = spec;
    // There are two entries, so a reply may lead to 0 or 1, and 2 is refused just as it is for a
    // starting link.
    replyPastEntries.replies[0].links = {{2}};
    EXPECT_EQ(Load(replyPastEntries), nullptr);

    // The same file that was refused above loads when the replies are left out, because there is
    // no reply list to check the index against.
    const CQVSDialog* const entriesOnly = Load(pastReplies, 0);
    ASSERT_NE(entriesOnly, nullptr) << "without replies the reply links are only counted";
    EXPECT_EQ(entriesOnly->entries[1].links.size(), 1u);
    EXPECT_TRUE(entriesOnly->replies.empty());
}

TEST_F(DialogLoadTest, TheNameSeedsTheCameraCycle)
{
    DialogSpec spec;
    spec.entries = {Line("Hello")};
    const CQVSDialog* const dialog = Load(spec, 1, "a");
    ASSERT_NE(dialog, nullptr);
    // The character "a" is 97, and the first power is 1, so the sum is 97 * 1 + 97 = 194. 194 % 19
    // is 4, and 194 is even, so the direction is 0.
    EXPECT_EQ(dialog->cameraCycleIndex, 4);
    EXPECT_EQ(dialog->cameraCycleStep, 5);
    EXPECT_EQ(dialog->cameraCycleDirection, 0);

    CQVSDialog long_;
    // Past ten characters the power stays at the int range.
    long_.SeedCameraCycle(CExoText("aaaaaaaaaaaa"));
    std::uint32_t sum = 0;
    std::uint32_t power = 1;
    for (int index = 0; index < 12; ++index) {
        // The sum is meant to wrap: unsigned arithmetic does so by definition, while 97 times the
        // later powers is far beyond 32 bits.
        sum += 97u * power + 97u;
        // The powers run from 1 to 1,000,000,000 over the first ten characters. The next would be
        // ten thousand million, which does not fit, so the characters at index 10 and 11 both use
        // 2147483647.
        power = index + 1 >= 10 ? 2147483647u : power * 10;
    }
    // For the twelve characters the wrapped sum is 403596337, which gives an index of 9 and, being
    // odd, a direction of 1.
    EXPECT_EQ(long_.cameraCycleIndex, static_cast<std::int32_t>(sum % 19));
    EXPECT_EQ(long_.cameraCycleDirection, static_cast<std::int32_t>(sum & 1));
}

TEST_F(DialogLoadTest, TheConversationTypeReachesThePanelAndThePartyLeavesStealth)
{
    // Stealth has to be on before the first load, or the check that a computer leaves it alone
    // would prove nothing.
    Hero().ChangeActivityFlags(CQVSCreature::kActivityStealth, 1, 0);
    DialogSpec spec;
    spec.entries = {Line("Beep")};
    spec.conversationType = 1;
    spec.computerType = 3;
    spec.animatedCut = 1;
    const CQVSDialog* const computer = Load(spec);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(m_panel.computerMode, std::make_pair(1, 3));
    EXPECT_EQ(m_panel.busyCount, 1);
    EXPECT_EQ(computer->noBark, 0);
    EXPECT_TRUE(Hero().HasActivityFlag(CQVSCreature::kActivityStealth)) << "a computer leaves stealth alone";

    // The spec is reused and computerType stays at 3, so it is the conversation type alone that
    // has to take the panel out of computer mode.
    spec.conversationType = 2;
    spec.animatedCut = 0;
    const CQVSDialog* const talk = Load(spec);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->noBark, 1);
    EXPECT_EQ(m_panel.computerMode.first, 0);
    // The flag survived the first load, so it is this second one that took it away.
    EXPECT_FALSE(Hero().HasActivityFlag(CQVSCreature::kActivityStealth));
}

} // namespace
