/*
 * Saves world objects as GFF data, loads the result into fresh objects and compares the two; it
 * also loads hand-built files with missing or damaged entries. A round trip writes the common
 * block to the world's folder, has the folder served, reopens the file by name through the
 * resource manager and loads it into a second object. Hand-built trees join that path at the
 * reopening. Listen patterns are the exception, going through a GFF tree that stays in memory.
 */
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "datatools/GffBuilder.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "script/CScriptVirtualMachine.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSListenExpression.h"
#include "support/TestWorld.h"
#include "support/WarningsLog.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;
using Zel::Test::Module;
using Zel::Test::TestWorldFixture;

// Writing and reopening have to use the same type, since a resource is asked for by name and type
// together.
constexpr std::uint16_t kTypeUti = 2025;

class CQVSObjectSaveTest : public TestWorldFixture {
protected:
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        SetScriptVirtualMachine(&m_machine);
        BuildModule(Module("tw_save").Area("tw_vault"));
    }

    void TearDown() override
    {
        // The world goes first, while the script machine is still installed. The global pointer is
        // cleared next, before m_machine is destroyed with the fixture and would leave it
        // dangling.
        TestWorldFixture::TearDown();
        SetScriptVirtualMachine(nullptr);
    }

    // Writes the object's common block as a file of the world's folder and
    // opens that file again through the resource manager.
    std::unique_ptr<CResGFF> SaveAndReopen(const CQVSObject& object, const char* name)
    {
        CResGFF file;
        CResGFFStruct root;
        // EXPECT is used instead of ASSERT because a fatal assertion needs a function that returns
        // void.
        EXPECT_TRUE(file.CreateEmpty(root, "UTI "));
        object.SaveCommonBlock(file, root);
        EXPECT_TRUE(file.SaveToFile(CExoText("WORLD:") + CExoText(name), kTypeUti));
        // Has to follow the write, so that the resource manager knows the new file when Reopen
        // asks for it.
        ServeFolder();
        return Reopen(name);
    }

    // Writes the bytes as a file of the world's folder and opens it.
    std::unique_ptr<CResGFF> WriteAndOpen(const char* name, const GffStruct& root)
    {
        AddFile(name, kTypeUti, DataTools::BuildGff("UTI ", root));
        return Reopen(name);
    }

    static std::unique_ptr<CResGFF> Reopen(const char* name)
    {
        auto file = std::make_unique<CResGFF>(kTypeUti, "UTI ", CResName(name));
        CResGFFStruct root;
        // Reading the root once here makes a file that cannot be opened fail under its own name,
        // and lets Root ignore the result later.
        EXPECT_TRUE(file->GetRootStruct(root)) << name;
        return file;
    }

    static CResGFFStruct Root(const CResGFF& file)
    {
        CResGFFStruct root;
        file.GetRootStruct(root);
        return root;
    }

    static std::unique_ptr<CScriptContinuation> Continuation()
    {
        auto continuation = std::make_unique<CScriptContinuation>();
        continuation->name = "tw_later";
        // The size has to match the buffer allocated below, and the resume offset has to lie
        // inside it. The code is only stored and reloaded here, so its content does not matter.
        continuation->codeSize = 4;
        continuation->code = std::make_unique<std::uint8_t[]>(4);
        std::memset(continuation->code.get(), 0, 4);
        continuation->resumeOffset = 2;
        return continuation;
    }

    CScriptVirtualMachine m_machine;
};

TEST_F(CQVSObjectSaveTest, TheCommonBlockRoundTripsThroughAFile)
{
    CQVSItem saved;
    // Fixes the id that kNewGroup takes for the first action, so the loaded one can be compared
    // with 40. The second action brings its own id, 9.
    saved.SetNextGroupId(40);
    saved.QueueAction(kActionWait, CQVSObject::kNewGroup,
                      ActionParameters(CQVSActionParameter::Int(-7), CQVSActionParameter::Float(2.5f),
                                       CQVSActionParameter::Object(0x1234), CQVSActionParameter::Text("tw_words"),
                                       CQVSActionParameter::Continuation(Continuation())));
    saved.QueueAction(kActionSpeakString, 9, {});
    auto* kept = new CGameEffectData(1);
    kept->type = 12;
    kept->subType = 2;
    kept->SetInt(0, 6);
    saved.ApplyGameEffect(kept, 0, 0);
    auto* hidden = new CGameEffectData(0);
    hidden->type = 2;
    hidden->subType = 2;
    saved.ApplyGameEffect(hidden, 0, 0);
    saved.localVariables.SetInt("tw_count", 3);
    saved.localVariables.SetString("tw_name", "Quill");
    saved.fixedVariables.SetBoolean(33, 1);
    // Not the value that a missing field reads as, so a field lost on the way would show up as 1.
    saved.commandable = 0;

    const std::unique_ptr<CResGFF> file = SaveAndReopen(saved, "tw_block");
    CQVSItem loaded;
    loaded.LoadCommonBlock(*file, Root(*file));

    ASSERT_EQ(loaded.GetQueuedActionCount(), 2);
    const CQVSQueuedAction& first = loaded.GetActionQueue().front();
    EXPECT_EQ(first.type, kActionWait);
    EXPECT_EQ(first.groupId, 40);
    EXPECT_EQ(first.parameterCount, 5);
    std::int32_t number = 0;
    float seconds = 0.0f;
    ObjectId object = kInvalidObjectId;
    CExoText text;
    EXPECT_TRUE(first.GetInt(0, number));
    EXPECT_EQ(number, -7);
    EXPECT_TRUE(first.GetFloat(1, seconds));
    EXPECT_EQ(seconds, 2.5f);
    EXPECT_TRUE(first.GetObjectId(2, object));
    EXPECT_EQ(object, 0x1234u);
    EXPECT_TRUE(first.GetText(3, text));
    EXPECT_EQ(text, CExoText("tw_words"));
    // The loaded continuation is a new object, so it is compared by content and has to exist
    // before its name is read.
    ASSERT_NE(first.GetContinuation(4), nullptr);
    EXPECT_EQ(first.GetContinuation(4)->name, CExoText("tw_later"));
    EXPECT_EQ(loaded.GetActionQueue().back().groupId, 9);

    ASSERT_EQ(loaded.GetEffectCount(), 1) << "the hidden effect skips the load";
    EXPECT_EQ(loaded.GetEffect(0)->GetInt(0), 6);
    EXPECT_EQ(loaded.localVariables.GetInt("tw_count"), 3);
    EXPECT_EQ(loaded.localVariables.GetString("tw_name"), CExoText("Quill"));
    EXPECT_NE(loaded.fixedVariables.GetBoolean(33), 0u);
    EXPECT_EQ(loaded.commandable, 0);
}

TEST_F(CQVSObjectSaveTest, AnEmptyObjectWritesAnEmptyQueueAndNoEffects)
{
    CQVSItem empty;
    const std::unique_ptr<CResGFF> file = SaveAndReopen(empty, "tw_empty");
    CResGFFList list;
    EXPECT_TRUE(file->ReadList(list, Root(*file), "ActionList"));
    EXPECT_EQ(file->GetListSize(list), 0u);
    // Unlike the action list, which is written with no entries, the effect list is left out
    // entirely when there are no effects.
    EXPECT_FALSE(file->ReadList(list, Root(*file), "EffectList"));
}

TEST_F(CQVSObjectSaveTest, MissingCommandableReadsAsCommandable)
{
    const std::unique_ptr<CResGFF> file = WriteAndOpen("tw_bare", GffStruct{});
    CQVSItem loaded;
    // Starts at 0 so that the load has to write the default of 1; a load that skipped the missing
    // field would leave 0.
    loaded.commandable = 0;
    loaded.LoadCommonBlock(*file, Root(*file));
    EXPECT_EQ(loaded.commandable, 1);
}

TEST_F(CQVSObjectSaveTest, DamagedActionEntriesAreRefused)
{
    auto action = [](std::uint16_t count, std::vector<GffStruct> parameters) {
        // The count is stored apart from the list itself, which lets an entry claim more
        // parameters than it holds.
        GffStruct entry{0, {GffField::UInt32("ActionId", kActionWait), GffField::UInt16("GroupActionId", 1),
                            GffField::UInt16("NumParams", count)}};
        // The label has to be spelled the way the loader looks it up, or the sound last entry
        // would lose its parameter as well.
        entry.fields.push_back(GffField::List("Paramaters", std::move(parameters)));
        return entry;
    };
    auto intParameter = [](std::int32_t value) {
        return GffStruct{1, {GffField::UInt32("Type", 1), GffField::Int32("Value", value)}};
    };
    auto floatParameter = [](float value) {
        return GffStruct{1, {GffField::UInt32("Type", 2), GffField::Float("Value", value)}};
    };
    GffStruct root;
    // Each of the first five entries has one defect. The sound one comes last to show that a
    // refused entry is skipped without ending the load.
    root.fields.push_back(GffField::List(
        "ActionList", {action(14, std::vector<GffStruct>(14, intParameter(1))), action(2, {intParameter(5)}),
                       action(1, {GffStruct{1, {GffField::UInt32("Type", 5), GffField::Int32("Value", 99)}}}),
                       action(1, {floatParameter(std::numeric_limits<float>::infinity())}),
                       action(1, {floatParameter(std::numeric_limits<float>::quiet_NaN())}),
                       action(1, {intParameter(8)})}));
    const std::unique_ptr<CResGFF> file = WriteAndOpen("tw_damaged", root);
    // Removes earlier warnings, so that the text found below must come from this load.
    Zel::remove(kWarningsLogFileName);
    CQVSItem loaded;
    loaded.LoadActionQueue(*file, Root(*file));
    ASSERT_EQ(loaded.GetQueuedActionCount(), 1)
        << "too many parameters, too few, an int for a continuation, an infinite float, NaN";
    const std::string warnings = Zel::Test::ReadWarningsLog();
    EXPECT_NE(warnings.find("not a finite number"), std::string::npos) << warnings;
    std::int32_t value = 0;
    EXPECT_TRUE(loaded.GetActionQueue().front().GetInt(0, value));
    EXPECT_EQ(value, 8);
}

TEST_F(CQVSObjectSaveTest, SavedEffectsWithTooFewIntegersReadSafely)
{
    // Announces one integer but brings no list of them, so even the amount of this reduction reads
    // as 0, and a hit of 10 stays 10.
    GffStruct effect{2, {GffField::UInt64("Id", 5), GffField::UInt16("Type", 12), GffField::UInt16("SubType", 2),
                         GffField::Int32("NumIntegers", 1)}};
    GffStruct root;
    root.fields.push_back(GffField::List("EffectList", {effect}));
    const std::unique_ptr<CResGFF> file = WriteAndOpen("tw_short", root);
    CQVSItem loaded;
    loaded.LoadEffectList(*file, Root(*file));
    ASSERT_EQ(loaded.GetEffectCount(), 1);
    EXPECT_EQ(loaded.GetEffect(0)->GetInt(2), 0) << "past the saved integers reads 0";
    EXPECT_EQ(loaded.ReduceDamageByReduction(nullptr, 10, 0, 0, 0), 10);
}

TEST_F(CQVSObjectSaveTest, ListenPatternsReplaceByIdAndRoundTrip)
{
    CQVSCreature creature;
    EXPECT_EQ(creature.AddListenExpression("hello**", 4), 0);
    creature.AddListenExpression("*n coins", 7);
    // Reuses id 4, so it takes over the place of the first pattern instead of being appended, and
    // id 7 stays at index 1.
    creature.AddListenExpression("farewell**", 4);
    ASSERT_EQ(creature.GetListenPatterns().size(), 2u);
    EXPECT_EQ(creature.GetListenPatterns()[0]->text, CExoText("farewell**"));

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTI "));
    creature.SaveListenPatterns(file, root);
    CQVSCreature loaded;
    loaded.LoadListenPatterns(file, root);
    ASSERT_EQ(loaded.GetListenPatterns().size(), 2u);
    EXPECT_EQ(loaded.GetListenPatterns()[1]->id, 7);
    // Matching on the loaded creature shows that the matcher is built again on loading and not
    // just the text restored.
    EXPECT_EQ(loaded.GetListenPatterns()[1]->matcher.Match("12 coins", 0), 1);
}

} // namespace
