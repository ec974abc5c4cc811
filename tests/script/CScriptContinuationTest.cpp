// Continuations: captured from the last state store, resumed on a fresh
// stack, saved with their code and loaded back, and refused when a save
// does not hold together.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "resources/CResGFF.h"
#include "script/CScriptContinuation.h"

namespace {

using namespace ScriptVm;

// The scripts below spell this number out as CALL_COMMAND 10, so both have to change together.
constexpr std::int32_t kCaptureCommand = 10;

// Captures the whole stack; the action shows its stack and adds 5.
constexpr const char* kWholeStackScript = R"(
    CONSTANT int 1
    CONSTANT string "two"
    SAVE_STATE_WHOLE action
    CALL_COMMAND 10 0
    JUMP end
action:
    CONSTANT int 5
    CALL_COMMAND 900 0
    MOVE_SP -4
    RETURN
end:
    MOVE_SP -8
    RETURN
)";

class CScriptContinuationTest : public ScriptMachineFixture {
protected:
    void SetUp() override
    {
        ScriptMachineFixture::SetUp();
        Commands().handlers[kCaptureCommand] = [this](std::int32_t) {
            // The two conventions differ: the machine answers 1 for success, while a command
            // answers 0 to let its script go on.
            return Machine().CaptureContinuation(m_captured) == 1 ? 0 : kCommandResultFailed;
        };
        ASSERT_TRUE(m_file.CreateEmpty(m_root, "TEST"));
    }

    // Runs the script, which captures one continuation, and hands it out.
    std::unique_ptr<CScriptContinuation> Capture(const char* name, const char* source)
    {
        // The move leaves m_captured null, ready for the next capture. A script that captured
        // nothing yields null, so callers that look inside check the pointer first.
        AddScript(name, source);
        EXPECT_EQ(Run(name), 1);
        return std::move(m_captured);
    }

    // Saves the continuation into a new struct of the test file and loads it
    // back.
    std::unique_ptr<CScriptContinuation> SaveAndLoad(CScriptContinuation& continuation)
    {
        CResGFFStruct saved;
        // The counter gives each save a label of its own, C0, C1 and so on, so one test can save
        // several times under the same root.
        EXPECT_TRUE(m_file.WriteStruct(saved, m_root, ("C" + std::to_string(m_saves++)).c_str(), 0));
        // Saving only borrows the continuation; the caller can still resume the original
        // afterwards, as ASavedContinuationTakesItsCodeAlong does.
        EXPECT_EQ(Machine().SaveContinuation(continuation, m_file, saved), 1);
        std::unique_ptr<CScriptContinuation> loaded;
        EXPECT_EQ(Machine().LoadContinuation(loaded, m_file, saved), 1);
        return loaded;
    }

    // Uses up the continuation and returns the machine's 1 or 0. The marker put into the snapshot
    // first is replaced once command 900 runs, so a test can tell a piece that never got there
    // from one that did.
    std::int32_t Resume(std::unique_ptr<CScriptContinuation> continuation)
    {
        Commands().snapshot = {"<not run>"};
        return Machine().RunContinuation(std::move(continuation), 0x31, 1);
    }

    // Filled by the capture command and emptied by Capture. A resumed piece that captures again
    // leaves its continuation here, where the test picks it up.
    std::unique_ptr<CScriptContinuation> m_captured;
    CResGFF m_file;
    CResGFFStruct m_root;
    int m_saves = 0;
};

TEST_F(CScriptContinuationTest, AWholeStateKeepsTheWholeStack)
{
    auto continuation = Capture("whole", kWholeStackScript);
    ASSERT_NE(continuation, nullptr);
    EXPECT_EQ(continuation->code, nullptr) << "a freshly loaded script's code stays with the resource";
    // The offset counts from the first code byte, without the file header. Before the action label
    // stand an int constant, a three-letter string constant, the state store, the call and the
    // jump: 6 + 7 + 2 + 5 + 6 = 26 bytes.
    EXPECT_EQ(continuation->resumeOffset, 26);
    EXPECT_EQ(continuation->stackSize, 2);
    EXPECT_STREQ(continuation->name.GetChars(), "whole");
    EXPECT_EQ(Resume(std::move(continuation)), 1);
    EXPECT_EQ(Commands().snapshot, (std::vector<std::string>{"i:1", "s:two", "i:5"}));
    EXPECT_EQ(Commands().GetCaller(), 0x31u);
    // Level -1 means that no script is open, so the resumed run closed the level it took.
    EXPECT_EQ(Internal().GetCurrentLevel(), -1);
}

TEST_F(CScriptContinuationTest, AStateKeepsGlobalsBelowTheBaseAndLocalsOnTop)
{
    // The store names 8 bytes of globals and 12 bytes of locals, at 4 bytes a value. It keeps 11
    // and 12 from below the base and 20, 21 and 22 from the top; 10 is left out. In the action,
    // COPY_TOP_BP -4 reads the value just below the base, 12, which shows that the base pointer
    // was moved to fit the smaller stack.
    auto continuation = Capture("frame", R"(
        CONSTANT int 10
        CONSTANT int 11
        CONSTANT int 12
        SAVE_BP
        CONSTANT int 20
        CONSTANT int 21
        CONSTANT int 22
        SAVE_STATE action 8 12
        CALL_COMMAND 10 0
        JUMP end
    action:
        COPY_TOP_BP -4 4
        CALL_COMMAND 900 0
        RETURN
    end:
        MOVE_SP -12
        RESTORE_BP
        MOVE_SP -12
        RETURN
    )");
    ASSERT_NE(continuation, nullptr);
    // The action ends with six values still on its stack and counts as a success, unlike a script
    // run by name, which fails when it leaves two ints behind.
    EXPECT_EQ(Resume(std::move(continuation)), 1);
    EXPECT_EQ(Commands().snapshot,
              (std::vector<std::string>{"i:11", "i:12", "i:20", "i:21", "i:22", "i:12"}));
}

TEST_F(CScriptContinuationTest, ASavedContinuationTakesItsCodeAlong)
{
    auto continuation = Capture("whole", kWholeStackScript);
    ASSERT_NE(continuation, nullptr);
    auto loaded = SaveAndLoad(*continuation);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->code, nullptr);
    EXPECT_EQ(loaded->carriesCode, 1);
    // The assembled script includes the header, but the continuation stores the code alone, so the
    // header's size comes off.
    EXPECT_EQ(loaded->codeSize,
              static_cast<std::int32_t>(DataTools::AssembleScript(kWholeStackScript).size()) -
                  kHeaderSize);

    // The script changes; the loaded piece still runs the code it was saved
    // with.
    AddScript("whole", "CONSTANT int 1\nCONSTANT int 0\nDIVIDE ii\nRETURN");
    EXPECT_EQ(Resume(std::move(loaded)), 1);
    EXPECT_EQ(Commands().snapshot, (std::vector<std::string>{"i:1", "s:two", "i:5"}));
    // Saving did not give the original any code of its own. It is looked up by name, meets the
    // changed script, and offset 26 no longer leads to the action.
    EXPECT_EQ(Resume(std::move(continuation)), 0) << "resumed by name, it runs the new code";
}

TEST_F(CScriptContinuationTest, AContinuationCapturedInCarriedCodeCarriesItToo)
{
    // Two captures in a row: the script's own run stores the first, and resuming that one at
    // action stores a second that starts at inner. The second is taken while carried code is
    // running, so it can't count on the named script and has to hold the code itself.
    auto first = Capture("twice", R"(
        SAVE_STATE_WHOLE action
        CALL_COMMAND 10 0
        RETURN
    action:
        SAVE_STATE_WHOLE inner
        CALL_COMMAND 10 0
        RETURN
    inner:
        CONSTANT int 3
        CALL_COMMAND 900 0
        RETURN
    )");
    auto loaded = SaveAndLoad(*first);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Resume(std::move(loaded)), 1);
    ASSERT_NE(m_captured, nullptr);
    EXPECT_NE(m_captured->code, nullptr);
    EXPECT_EQ(m_captured->carriesCode, 1);
    EXPECT_EQ(Resume(std::move(m_captured)), 1);
    EXPECT_EQ(Commands().snapshot, std::vector<std::string>{"i:3"});
}

TEST_F(CScriptContinuationTest, AContinuationOfAMissingScriptIsSavedWithoutCode)
{
    auto continuation = Capture("whole", kWholeStackScript);
    // Under the new name no script is found at save time. Saving and loading still succeed, and
    // the lack of code shows only when the piece is resumed.
    continuation->name = "gone";
    auto loaded = SaveAndLoad(*continuation);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->code, nullptr);
    EXPECT_EQ(Resume(std::move(loaded)), 0);
    EXPECT_EQ(Commands().snapshot, std::vector<std::string>{"<not run>"});
}

TEST_F(CScriptContinuationTest, APieceResumedByNameMustStartInsideItsCode)
{
    for (const std::int32_t start : {-1, 1000}) {
        // Captured anew in each round, because Resume uses the continuation up.
        auto continuation = Capture("whole", kWholeStackScript);
        continuation->resumeOffset = start;
        EXPECT_EQ(Resume(std::move(continuation)), 0);
        // With no code of its own, the piece gets its offset checked against the script found by
        // name: -1 lies before the code and 1000 past its end.
        EXPECT_EQ(Commands().lastError, kErrorOutsideCode);
        EXPECT_EQ(Internal().GetCurrentLevel(), -1);
    }
}

TEST_F(CScriptContinuationTest, APieceThatFailsReturnsZero)
{
    auto continuation = Capture("fails", R"(
        SAVE_STATE_WHOLE action
        CALL_COMMAND 10 0
        RETURN
    action:
        CONSTANT int 1
        CONSTANT int 0
        MODULO ii
        RETURN
    )");
    // The script's first run succeeds, since it returns before the action; the modulo by zero is
    // met only in the resumed piece.
    EXPECT_EQ(Resume(std::move(continuation)), 0);
    EXPECT_EQ(Commands().lastError, kErrorDivideByZero);
    EXPECT_EQ(Internal().GetCurrentLevel(), -1);
}

TEST_F(CScriptContinuationTest, ContinuationsDoNotResumeInsideARun)
{
    auto continuation = Capture("whole", kWholeStackScript);
    // Starts at -1 so that a refusal, 0, can't be mistaken for a handler that was never called.
    std::int32_t resumed = -1;
    Commands().handlers[11] = [&](std::int32_t) {
        resumed = Machine().RunContinuation(std::move(continuation), kInvalidObjectId, 0);
        return 0;
    };
    AddScript("host", "CALL_COMMAND 11 0\nRETURN");
    // The refusal stays inside the handler, which returns 0, so the host script itself ends well.
    EXPECT_EQ(Run("host"), 1);
    EXPECT_EQ(resumed, 0);
    std::unique_ptr<CScriptContinuation> none;
    EXPECT_EQ(Machine().CaptureContinuation(none), 0) << "no script runs";
}

// A saved continuation written field by field, to spoil one at a time.
struct SavedContinuation {
    // The defaults form a piece that loads: the resume offset 0 lies inside 2 bytes of code, and
    // one value fits both the capacity and the list. Each case can then break one rule alone.
    std::int32_t codeSize = 2;
    std::string code = std::string("\x20\x00", 2);
    // Stays 0 in the pieces that are meant to run; AnInertContinuationNeverRuns sets it to 1.
    std::uint32_t crc = 0;
    std::int32_t instructionPtr = 0;
    std::int32_t basePointer = 0;
    std::int32_t stackPointer = 1;
    std::int32_t totalSize = 1;
    std::int8_t valueType = kTypeInt;
    // The number of elements really written, apart from stackPointer, which is only the number
    // claimed.
    int listSize = 1;
};

void WriteSaved(CResGFF& file, const CResGFFStruct& target, const SavedContinuation& saved)
{
    file.WriteInt32(target, saved.codeSize, "CodeSize");
    // The bytes go out with their real length, not codeSize, so that a case can make the two
    // disagree.
    file.WriteBinary(target, saved.code.data(), static_cast<std::uint32_t>(saved.code.size()), "Code");
    file.WriteUInt32(target, saved.crc, "CRC");
    file.WriteInt32(target, saved.instructionPtr, "InstructionPtr");
    file.WriteText(target, "saved", "Name");
    CResGFFStruct stack;
    // Two levels share one label: the struct "Stack" holds the counters and, next to them, a list
    // also called "Stack" with the values.
    file.WriteStruct(stack, target, "Stack", 0);
    file.WriteInt32(stack, saved.basePointer, "BasePointer");
    file.WriteInt32(stack, saved.stackPointer, "StackPointer");
    file.WriteInt32(stack, saved.totalSize, "TotalSize");
    CResGFFList list;
    file.WriteList(list, stack, "Stack");
    for (int i = 0; i < saved.listSize; ++i) {
        CResGFFStruct element;
        file.AppendListItem(element, list, static_cast<std::uint32_t>(i));
        file.WriteInt8(element, saved.valueType, "Type");
        file.WriteInt32(element, 4, "Value");
    }
}

TEST_F(CScriptContinuationTest, LoadingChecksEveryCountAndOffset)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*spoil)(SavedContinuation&);
        bool loads;
    };
    // The first case proves that the untouched piece loads, so each refusal below it comes from
    // its own change. For a list that is too short, count and capacity both rise to 5, which
    // leaves only the single list element to object to.
    const Case cases[] = {
        {"as written", [](SavedContinuation&) {}, true},
        {"negative code size", [](SavedContinuation& s) { s.codeSize = -1; }, false},
        {"huge code size", [](SavedContinuation& s) { s.codeSize = 0x7FFFFFFF; }, false},
        {"resume offset past the code", [](SavedContinuation& s) { s.instructionPtr = 2; }, false},
        {"negative resume offset", [](SavedContinuation& s) { s.instructionPtr = -1; }, false},
        {"more values than the list", [](SavedContinuation& s) { s.stackPointer = s.totalSize = 5; },
         false},
        {"more values than the capacity",
         [](SavedContinuation& s) {
             // Two values with a list of two agree with each other; only the capacity of 1 is
             // exceeded.
             s.stackPointer = 2;
             s.listSize = 2;
         },
         false},
        {"a base pointer above the values", [](SavedContinuation& s) { s.basePointer = 2; }, false},
        {"a negative base pointer", [](SavedContinuation& s) { s.basePointer = -1; }, false},
        {"a huge capacity", [](SavedContinuation& s) { s.totalSize = 0x7FFFFFFF; }, false},
        {"an unknown value type", [](SavedContinuation& s) { s.valueType = 9; }, false},
        {"a structure nobody can load", [](SavedContinuation& s) { s.valueType = 18; }, false},
        {"a code shorter than its size", [](SavedContinuation& s) { s.codeSize = 40; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedContinuation saved;
        c.spoil(saved);
        CResGFFStruct target;
        ASSERT_TRUE(m_file.WriteStruct(target, m_root, ("S" + std::to_string(m_saves++)).c_str(), 0));
        WriteSaved(m_file, target, saved);
        std::unique_ptr<CScriptContinuation> loaded;
        EXPECT_EQ(Machine().LoadContinuation(loaded, m_file, target), c.loads ? 1 : 0);
        EXPECT_EQ(loaded != nullptr, c.loads);
    }
    EXPECT_NE(Warnings().find("Saved script continuation refused"), std::string::npos);

    // Offset 2 would be refused for 2 bytes of code but passes against the claimed 40. The run
    // then starts just behind the two stored bytes, in the part that was filled up, and stops at
    // its first instruction.
    SavedContinuation shortCode;
    shortCode.codeSize = 40;
    shortCode.instructionPtr = 2;
    CResGFFStruct target;
    ASSERT_TRUE(m_file.WriteStruct(target, m_root, "Short", 0));
    WriteSaved(m_file, target, shortCode);
    std::unique_ptr<CScriptContinuation> loaded;
    ASSERT_EQ(Machine().LoadContinuation(loaded, m_file, target), 1);
    EXPECT_EQ(Resume(std::move(loaded)), 0);
    EXPECT_EQ(Commands().lastError, kErrorBadOpcode) << "the missing code reads as zeros";
}

TEST_F(CScriptContinuationTest, AnInertContinuationNeverRuns)
{
    SavedContinuation saved;
    saved.crc = 1;
    // The length is given because the bytes contain zeros, which would otherwise end the string
    // early. It equals codeSize, so the size check has nothing to refuse.
    saved.code = std::string("\x05\x00\x03\x84\x00\x20\x00", 7);
    saved.codeSize = 7;
    CResGFFStruct target;
    ASSERT_TRUE(m_file.WriteStruct(target, m_root, "Inert", 0));
    WriteSaved(m_file, target, saved);
    std::unique_ptr<CScriptContinuation> loaded;
    ASSERT_EQ(Machine().LoadContinuation(loaded, m_file, target), 1);
    // Loading succeeds and only marks the piece; it is the resume that turns it away, before any
    // command is reached.
    EXPECT_EQ(loaded->inert, 1);
    EXPECT_EQ(Resume(std::move(loaded)), 0);
    EXPECT_EQ(Commands().snapshot, std::vector<std::string>{"<not run>"});
}

} // namespace
