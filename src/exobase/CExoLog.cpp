#include "exobase/CExoLog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/WinRuntime.h"

namespace {

// Text mode, which on this platform reads and writes bytes unchanged.
constexpr const char* kAppendMode = "at";
constexpr const char* kNewFileMode = "wt";

bool g_releaseLogging = false;

bool IsLogName(const CExoText& name)
{
    const int length = name.Length();
    if (length <= 0 || length > CExoLogInternal::kMaxLogNameLength)
        return false;
    for (int index = 0; index < length; ++index) {
        const char c = name.GetChars()[index];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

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

CExoLogInternal::~CExoLogInternal()
{
    if (m_logFile != nullptr)
        std::fclose(m_logFile);
}

bool CExoLogInternal::OpenLog(const CExoText& name)
{
    if (!g_releaseLogging || m_logFile != nullptr || !IsLogName(name))
        return false;
    CExoText fileName;
    fileName.Format(kNamedLogFileFormat, name.GetChars());
    m_logFile = Zel::fopen(fileName.GetChars(), kNewFileMode);
    m_logBytes = 0;
    return m_logFile != nullptr;
}

void CExoLogInternal::WriteLine(const CExoText& text)
{
    const auto length = static_cast<std::int64_t>(text.Length());
    if (m_logFile == nullptr || length <= 0 || m_logBytes + length > kMaxLogBytes)
        return;
    if (std::fwrite(text.GetChars(), 1, static_cast<std::size_t>(length), m_logFile) ==
        static_cast<std::size_t>(length))
        m_logBytes += length;
}

void CExoLogInternal::Flush()
{
    if (m_logFile != nullptr)
        std::fflush(m_logFile);
}

void CExoLog::SetReleaseLogging(bool on)
{
    g_releaseLogging = on;
}

bool CExoLog::IsReleaseLoggingOn()
{
    return g_releaseLogging;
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

void CExoLog::OpenLog(const CExoText& name)
{
    m_internal->OpenLog(name);
}

void CExoLog::WriteLine(const CExoText& text)
{
    m_internal->WriteLine(text);
}

void CExoLog::Flush()
{
    m_internal->Flush();
}
