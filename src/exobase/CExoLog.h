// The engine's warnings log. Programming warnings (a failed check in the base
// library, the resource manager, the input layer, ...) are reported through
// the base system object's log: each is appended to the warnings file and
// written to the standard output, one line per warning. The log also gives
// time stamps, and, while release logging is on, the named log a game part
// asks for (the server's script prints).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "exobase/CExoText.h"

// Where warnings are appended: "logs/qvcwarnings.txt" in the application's
// folder, as the path translation names every file in lower case; the fopen
// emulation makes the folder when it is missing.
inline constexpr const char* kWarningsLogFileName =
    "{kApplicationSupportFolderType}\\Logs\\qvcWarnings.txt";
// The log of file read and write failures, beside it (the resource folder
// may be read-only): by its alias for the engine's file objects, and as the
// file it is.
inline constexpr const char* kFileErrorLogAliasName = "LOGS:FILEERROR";
inline constexpr const char* kFileErrorLogFileName = "{kApplicationSupportFolderType}\\logs\\fileerror.log";

// A named log is "<name>.txt" beside the warnings file.
inline constexpr const char* kNamedLogFileFormat = "{kApplicationSupportFolderType}\\Logs\\%s.txt";

class CExoLogInternal {
public:
    // A name of letters, digits and underscores only, so that it stays a
    // file of the logs folder.
    static constexpr int kMaxLogNameLength = 32;
    // A named log stops growing here: a script that prints each frame fills
    // no disk.
    static constexpr std::int64_t kMaxLogBytes = 1 << 20;

    CExoLogInternal() = default;
    ~CExoLogInternal();
    CExoLogInternal(const CExoLogInternal&) = delete;
    CExoLogInternal& operator=(const CExoLogInternal&) = delete;

    // Appends the warning as one line to the warnings file (each call opens
    // and closes it) and writes the same line to the standard output:
    // "Warning: <comment> (<source file name>:<line>)", the source file
    // without its folders. sourceFileName may be null; comment may be null
    // for none.
    void ReportWarning(int line, const char* sourceFileName, const char* comment) const;
    // The first 19 characters of the C library's text form of the current
    // time, such as "Sun Dec 13 08:30:54".
    void GetTimeStamp(CExoText& timeStamp) const;

    // The named log, made new, when release logging is on and no log is
    // open; false when it is not opened.
    bool OpenLog(const CExoText& name);
    bool IsLogOpen() const { return m_logFile != nullptr; }
    void WriteLine(const CExoText& text);
    void Flush();

private:
    std::FILE* m_logFile = nullptr;
    std::int64_t m_logBytes = 0;
};

class CExoLog {
public:
    CExoLog();
    ~CExoLog();
    CExoLog(const CExoLog&) = delete;
    CExoLog& operator=(const CExoLog&) = delete;

    void ReportWarning(int line, const char* sourceFileName, const char* comment) const;
    void GetTimeStamp(CExoText& timeStamp) const;

    // Release logging, off at program start; the client's start-up switches
    // it on when the settings' "EnableReleaseLogging" is non-zero. Without
    // it, asking for a named log (the server asks for "qvserver" as it
    // starts) opens nothing, and WriteLine and Flush have nothing to act on.
    static void SetReleaseLogging(bool on);
    static bool IsReleaseLoggingOn();

    // With release logging on, opens the named log (made new each run) once;
    // WriteLine writes the text as it stands, so a line ends with its own
    // line break.
    void OpenLog(const CExoText& name);
    bool IsLogOpen() const { return m_internal->IsLogOpen(); }
    void WriteLine(const CExoText& text);
    void Flush();

    // The log's text buffer: writers format a line here, then hand it to
    // WriteLine. It keeps the last line formatted.
    CExoText& GetTextBuffer() { return m_textBuffer; }

private:
    std::unique_ptr<CExoLogInternal> m_internal;
    CExoText m_textBuffer;
};
