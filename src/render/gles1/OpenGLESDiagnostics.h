// The emulation's diagnostics channel. Every site tests LogErrors first, so
// with the switch off no message is built and nothing is written.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "render/gles1/OpenGLESConfig.h"

namespace OpenGLES {

// Writes "<source file>:<line> <message>" and a newline to standard output.
void LogMessage(const char* sourceFile, int line, std::string_view message);
// Writes the message and a newline to standard output.
void LogText(std::string_view message);

std::string appendText(std::string_view message, std::string_view text);

// The message followed by the number as a standard string stream writes it
// (integers and enum values in decimal).
template <typename Number>
std::string appendNumber(std::string_view message, Number number)
{
    std::ostringstream stream;
    stream << message << number;
    return stream.str();
}

} // namespace OpenGLES
