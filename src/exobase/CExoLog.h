// The engine's warnings log. Programming warnings (a failed check in the base
// library, the resource manager, the input layer, ...) are reported through
// the base system object's log: each is appended to the warnings file and
// written to the standard output, one line per warning. The log also gives
// time stamps.
#pragma once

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

class CExoLogInternal {
public:
    // Appends the warning as one line to the warnings file (each call opens
    // and closes it) and writes the same line to the standard output:
    // "Warning: <comment> (<source file name>:<line>)", the source file
    // without its folders. sourceFileName may be null; comment may be null
    // for none.
    void ReportWarning(int line, const char* sourceFileName, const char* comment) const;
    // The first 19 characters of the C library's text form of the current
    // time, such as "Sun Dec 13 08:30:54".
    void GetTimeStamp(CExoText& timeStamp) const;
};

class CExoLog {
public:
    CExoLog();
    ~CExoLog();
    CExoLog(const CExoLog&) = delete;
    CExoLog& operator=(const CExoLog&) = delete;

    void ReportWarning(int line, const char* sourceFileName, const char* comment) const;
    void GetTimeStamp(CExoText& timeStamp) const;

    // The engine never opens a log file of its own: asking for a named log
    // (the server asks for "qvserver" as it starts) opens nothing, and so
    // there is nothing for WriteLine to write to or Flush to flush.
    void OpenLog(const CExoText& name);
    void WriteLine(const CExoText& text);
    void Flush();

    // The log's text buffer: writers format a line here, then hand it to
    // WriteLine. It keeps the last line formatted.
    CExoText& GetTextBuffer() { return m_textBuffer; }

private:
    std::unique_ptr<CExoLogInternal> m_internal;
    CExoText m_textBuffer;
};
