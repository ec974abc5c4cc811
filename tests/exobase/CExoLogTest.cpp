// The warnings log: one line per warning, in the file and on the standard
// output, naming the source file without the build machine's folders;
// warnings of the base library reach it through the base system object;
// time stamps; the named logs of release logging.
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

// A named log as its file.
class CExoLogReleaseTest : public testing::Test {
protected:
    void TearDown() override
    {
        CExoLog::SetReleaseLogging(false);
        for (const char* name : {"cxlog", "cxother"})
            Zel::remove(FileName(name).c_str());
    }

    static std::string FileName(const char* name)
    {
        CExoText fileName;
        fileName.Format(kNamedLogFileFormat, name);
        return fileName.GetChars();
    }

    static std::string ReadLog(const char* name) { return Zel::Test::ReadLogFile(FileName(name).c_str()); }
};

TEST_F(CExoLogReleaseTest, ANamedLogOpensAndTakesLinesOnlyWhileReleaseLoggingIsOn)
{
    EXPECT_FALSE(CExoLog::IsReleaseLoggingOn());
    {
        CExoLog log;
        log.OpenLog(CExoText("cxlog"));
        log.WriteLine(CExoText("unheard\n"));
        log.Flush();
        EXPECT_FALSE(log.IsLogOpen());
    }
    EXPECT_EQ(ReadLog("cxlog"), "");

    // Each run's log is new; only the first log asked for opens.
    if (std::FILE* old = Zel::fopen(FileName("cxlog").c_str(), "wb")) {
        std::fputs("the last run\n", old);
        std::fclose(old);
    }
    CExoLog::SetReleaseLogging(true);
    CExoLog log;
    log.OpenLog(CExoText("cxlog"));
    ASSERT_TRUE(log.IsLogOpen());
    log.OpenLog(CExoText("cxother"));
    log.WriteLine(CExoText("PRINTSTRING: the tide turns\n"));
    log.WriteLine(CExoText("no break"));
    log.Flush();
    EXPECT_EQ(ReadLog("cxlog"), "PRINTSTRING: the tide turns\nno break");
    EXPECT_EQ(ReadLog("cxother"), "");
    // The file the README names for the server's log.
    char path[Zel::kMaxPathBuffer];
    ASSERT_TRUE(Zel::TranslateWindowsPathChecked(FileName("qvserver").c_str(), path, sizeof path));
    EXPECT_TRUE(std::string(path).ends_with("/logs/qvserver.txt")) << path;
}

TEST_F(CExoLogReleaseTest, OnlyAPlainNameOpensALogAndALogStopsAtItsBound)
{
    CExoLog::SetReleaseLogging(true);
    for (const char* name : {"", "../cxlog", "cx log", "cx\\log", "a_name_longer_than_thirty_two_chars"}) {
        CExoLog log;
        log.OpenLog(CExoText(name));
        EXPECT_FALSE(log.IsLogOpen()) << name;
    }

    CExoLog log;
    log.OpenLog(CExoText("cxlog"));
    ASSERT_TRUE(log.IsLogOpen());
    const CExoText line(std::string(999, 'w').append("\n").c_str());
    const std::int64_t lines = CExoLogInternal::kMaxLogBytes / line.Length();
    for (std::int64_t index = 0; index <= lines; ++index)
        log.WriteLine(line);
    log.Flush();
    EXPECT_EQ(static_cast<std::int64_t>(ReadLog("cxlog").size()), lines * line.Length());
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
