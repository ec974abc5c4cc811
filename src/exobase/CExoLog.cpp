#include "exobase/CExoLog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/WinRuntime.h"

namespace {

// Text mode, which on this platform reads and writes bytes unchanged.
constexpr const char* kAppendMode = "at";

// The C library's time text, "Sun Dec 13 08:30:54 2009\n", needs 26 bytes;
// the stamp keeps it up to the seconds.
constexpr std::size_t kTimeTextSize = 26;
constexpr int kTimeStampLength = 19;

// The source file's own name: callers pass __FILE__, which holds the path
// of the machine the engine was built on.
const char* BaseName(const char* path)
{
    if (path == nullptr) {
        return "";
    }
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

// One line per warning: what happened (the comment names the data it
// concerns), then where in the engine it was noticed. Line breaks inside
// the comment become spaces so that each warning stays on its line.
CExoText WarningLine(int line, const char* sourceFileName, const char* comment)
{
    CExoText message;
    if (comment != nullptr && *comment != '\0') {
        message.Format("Warning: %s (%s:%d)", comment, BaseName(sourceFileName), line);
    } else {
        message.Format("Warning (%s:%d)", BaseName(sourceFileName), line);
    }
    std::string text = message.GetChars();
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return CExoText(text.c_str());
}

} // namespace

void CExoLogInternal::ReportWarning(int line, const char* sourceFileName,
                                    const char* comment) const
{
    const CExoText message = WarningLine(line, sourceFileName, comment);
    if (std::FILE* const file = Zel::fopen(kWarningsLogFileName, kAppendMode)) {
        std::fprintf(file, "%s\n", message.GetChars());
        std::fclose(file);
    }
    std::printf("%s\n", message.GetChars());
    std::fflush(stdout);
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
