/*
 * Raw bytes are turned into plain ASCII text, one byte at a time.
 */
#include "exobase/PrintableBytes.h"

#include <cstdio>
#include <string>

CExoText PrintableBytes(const char* bytes, std::size_t length)
{
    std::string shown;
    for (std::size_t i = 0; i < length; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and print as more than
        // two hex digits.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            // Room for the backslash, the x, two digits and the terminator; a line feed becomes
            // \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    // A zero byte has been written out as \x00 by now, so the C string is not cut short.
    return CExoText(shown.c_str());
}
