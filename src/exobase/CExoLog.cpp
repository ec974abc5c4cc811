#include "exobase/CExoLog.h"

#include <cstdio>
#include <ctime>

#include "platform/WinRuntime.h"

namespace {

// The Abort, Retry and Ignore words are text only: nothing stops the program
// and nobody is asked anything.
constexpr const char* kWarningWithComment =
    "A warning has occured:\n\n File: %s\n\nLine #: %d \n\nProgrammer says: %s\n\n"
    "Press Abort to quit, Retry to debug, or Ignore to continue";
constexpr const char* kWarningWithoutComment =
    "A warning has occured:\n\n File: %s\n\nLine #: %d\n\n"
    "Press Abort to quit, Retry to debug, or Ignore to continue";

// Text mode, which on this platform reads and writes bytes unchanged.
constexpr const char* kAppendMode = "at";

// The C library's time text, "Sun Dec 13 08:30:54 2009\n", needs 26 bytes;
// the stamp keeps it up to the seconds.
constexpr std::size_t kTimeTextSize = 26;
constexpr int kTimeStampLength = 19;

} // namespace

void CExoLogInternal::ReportWarning(int line, const char* sourceFileName,
                                    const char* comment) const
{
    const char* const fileName = sourceFileName != nullptr ? sourceFileName : "";
    CExoText message;
    if (comment != nullptr) {
        message.Format(kWarningWithComment, fileName, line, comment);
    } else {
        message.Format(kWarningWithoutComment, fileName, line);
    }

    std::FILE* const file = Zel::fopen(kWarningsLogFileName, kAppendMode);
    if (file != nullptr) {
        std::fwrite(message.GetChars(), 1, static_cast<std::size_t>(message.Length()), file);
    }
    std::printf("%s\n", message.GetChars());
    if (file != nullptr) {
        std::fclose(file);
    }
}

void CExoLogInternal::GetTimeStamp(CExoText& timeStamp) const
{
    const std::time_t now = std::time(nullptr);
    char text[kTimeTextSize] = {};
    if (ctime_r(&now, text) == nullptr) {
        timeStamp = "";
        return;
    }
    timeStamp = CExoText(text, kTimeStampLength);
}

CExoLog::CExoLog() : m_internal(std::make_unique<CExoLogInternal>()) {}

CExoLog::~CExoLog() = default;

void CExoLog::ReportWarning(int line, const char* sourceFileName, const char* comment) const
{
    m_internal->ReportWarning(line, sourceFileName, comment);
}

void CExoLog::GetTimeStamp(CExoText& timeStamp) const
{
    m_internal->GetTimeStamp(timeStamp);
}

void CExoLog::OpenLog(const CExoText&) {}

void CExoLog::WriteLine(const CExoText&) {}

void CExoLog::Flush() {}
