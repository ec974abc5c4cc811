// The engine's logs as the tests read them: a log's whole text, empty when
// there is none.
#pragma once

#include <cstdio>
#include <string>

#include "exobase/CExoLog.h"
#include "platform/WinRuntime.h"

namespace Zel::Test {

inline std::string ReadLogFile(const char* fileName)
{
    std::string contents;
    if (std::FILE* file = Zel::fopen(fileName, "rb")) {
        char chunk[256];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            contents.append(chunk, got);
        }
        std::fclose(file);
    }
    return contents;
}

inline std::string ReadWarningsLog()
{
    return ReadLogFile(kWarningsLogFileName);
}

} // namespace Zel::Test
