// The warnings log: one line per warning, in the file and on the standard
// output, naming the source file without the build machine's folders;
// warnings of the base library reach it through the base system object;
// time stamps.
#include "exobase/CExoLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exobase/CExoLinkedListInternal.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "support/WarningsLog.h"

namespace {

// Each test starts without a warnings file (and, the first time, without the
// Logs folder, which the first warning makes).
class CExoLogTest : public testing::Test {
protected:
    void SetUp() override { Zel::remove(kWarningsLogFileName); }
    void TearDown() override { Zel::remove(kWarningsLogFileName); }
};

TEST_F(CExoLogTest, EachWarningIsOneLineInTheFileAndOnTheOutput)
{
    const CExoLog log;
    testing::internal::CaptureStdout();
    log.ReportWarning(42, "/home/builder/zerun/src/exobase/CExoThing.cpp",
                      "Bad index 7 in \"tw_gate.utd\"");
    log.ReportWarning(-7, "C:\\work\\Other.cpp", nullptr);
    log.ReportWarning(3, nullptr, "two\nlines");
    const std::string output = testing::internal::GetCapturedStdout();

    const std::string expected = "Warning: Bad index 7 in \"tw_gate.utd\" (CExoThing.cpp:42)\n"
                                 "Warning (Other.cpp:-7)\n"
                                 "Warning: two lines (:3)\n";
    EXPECT_EQ(Zel::Test::ReadWarningsLog(), expected);
    EXPECT_EQ(output, expected);

    // The file the README names.
    char path[Zel::kMaxPathBuffer];
    ASSERT_TRUE(Zel::TranslateWindowsPathChecked(kWarningsLogFileName, path, sizeof path));
    EXPECT_TRUE(std::string(path).ends_with("/logs/qvcwarnings.txt")) << path;
}

TEST_F(CExoLogTest, BaseLibraryWarningsGoThroughTheSystemLog)
{
    CExoLinkedListInternal list;
    // Before the base system object exists there is no log to report to.
    testing::internal::CaptureStdout();
    list.RemoveHead();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Zel::Test::ReadWarningsLog(), "");

    CExoSystem system;
    SetExoSystem(&system);
    testing::internal::CaptureStdout();
    list.RemoveHead();
    testing::internal::GetCapturedStdout();
    SetExoSystem(nullptr);

    const std::string warning = Zel::Test::ReadWarningsLog();
    EXPECT_EQ(warning.rfind("Warning: CExoLinkedListInternal::RemoveHead() Removing from empty List "
                            "(CExoLinkedListInternal.cpp:",
                            0),
              0u)
        << warning;
    EXPECT_TRUE(warning.ends_with(")\n")) << warning;
}

TEST(CExoLogTimeStampTest, TimeStampIsTheTimeTextUpToTheSeconds)
{
    const CExoLog log;
    CExoText stamp;
    log.GetTimeStamp(stamp);
    // Such as "Sun Dec 13 08:30:54".
    const std::string text = stamp.GetChars();
    ASSERT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(text[3], ' ');
    EXPECT_EQ(text[7], ' ');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(text[16], ':');
}

} // namespace
