/*
 * Formats log lines and writes them with printf, passing the view's length as the precision
 * because a string_view need not end in a terminator.
 */
#include "render/gles1/OpenGLESDiagnostics.h"

#include <cstdio>

namespace OpenGLES {

void LogMessage(const char* sourceFile, int line, std::string_view message)
{
    std::printf("%s:%d %.*s\n", sourceFile, line, static_cast<int>(message.size()), message.data());
}

void LogText(std::string_view message)
{
    std::printf("%.*s\n", static_cast<int>(message.size()), message.data());
}

std::string appendText(std::string_view message, std::string_view text)
{
    std::string result(message);
    result += text;
    return result;
}

} // namespace OpenGLES
