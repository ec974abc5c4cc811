// Fonts for the tests of the GUI text: the font keywords of a TXI text read
// into a metrics record, as the texture info reads them.
#pragma once

#include <cstdio>
#include <string>

#include "exobase/TextStream.h"
#include "render/textures/FontMetrics.h"

namespace FontTest {

inline FontMetrics ReadFontMetrics(const std::string& txi)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(txi.data(), 1, txi.size(), file);
    std::rewind(file);
    TextStream* const stream = PushFileTextStream(file);
    FontMetrics font;
    while (const char* line = ReadTextLine()) {
        ParseFontMetricsLine(font, line);
    }
    CloseTextStream(stream, 1);
    return font;
}

} // namespace FontTest
