// The warnings log: warnings are appended to the warnings file with nothing
// between them and echoed to the standard output, warnings of the base
// library reach it through the base system object, and time stamps.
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

TEST_F(CExoLogTest, WarningsAreAppendedWithoutSeparatorAndEchoed)
{
    const std::string withComment =
        "A warning has occured:\n\n File: CExoThing.cpp\n\nLine #: 42 \n\n"
        "Programmer says: Bad index\n\n"
        "Press Abort to quit, Retry to debug, or Ignore to continue";
    const std::string withoutComment =
        "A warning has occured:\n\n File: Other.cpp\n\nLine #: -7\n\n"
        "Press Abort to quit, Retry to debug, or Ignore to continue";

    const CExoLog log;
    testing::internal::CaptureStdout();
    log.ReportWarning(42, "CExoThing.cpp", "Bad index");
    log.ReportWarning(-7, "Other.cpp", nullptr);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(Zel::Test::ReadWarningsLog(), withComment + withoutComment);
    EXPECT_EQ(output, withComment + "\n" + withoutComment + "\n");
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
    EXPECT_EQ(warning.rfind("A warning has occured:\n\n File: CExoLinkedListInternal.cpp\n\n", 0),
              0u)
        << warning;
    EXPECT_NE(warning.find("Programmer says: CExoLinkedListInternal::RemoveHead() Removing "
                           "from empty List"),
              std::string::npos)
        << warning;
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
