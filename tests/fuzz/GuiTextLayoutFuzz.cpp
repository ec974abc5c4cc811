// Fuzzes the GUI text layout: an input is a font's texture-info text, a NUL,
// then a box width, a scale, an alignment and the text. The text is laid out
// and its glyphs built; every line must lie inside the text and layout must
// stop by its line limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ArchiveFuzzing.h"
#include "exobase/TextStream.h"
#include "render/gui/GUITextLayout.h"
#include "render/textures/FontMetrics.h"

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

namespace {

constexpr std::size_t kControlBytes = 3;

FontMetrics ReadFont(std::string_view txi)
{
    FontMetrics font;
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        return font;
    }
    std::fwrite(txi.data(), 1, txi.size(), file);
    std::rewind(file);
    TextStream* const stream = PushFileTextStream(file);
    while (const char* line = ReadTextLine()) {
        ParseFontMetricsLine(font, line);
    }
    CloseTextStream(stream, 1);
    return font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    if (split == std::string_view::npos || size - split - 1 < kControlBytes) {
        return 0;
    }
    const FontMetrics font = ReadFont(input.substr(0, split));
    const auto* control = data + split + 1;
    const std::string_view text = input.substr(split + 1 + kControlBytes);
    float scale = 0.25f + control[1] / 32.0f;
    const GUITextBox box{1, 0, control[0] * 4, 300};
    GUITextLines lines;
    LayoutGUIText(text, font, scale, box, -1, lines);
    if (lines.lengths.size() > kMaxGUITextLines + 1) {
        __builtin_trap();
    }
    std::size_t covered = 0;
    for (const std::int32_t length : lines.lengths) {
        covered += static_cast<std::size_t>(std::abs(length));
    }
    if (covered > text.size()) {
        __builtin_trap();
    }
    MeasureGUITextHeight(text, font, scale, box, 100, lines);
    BuildGUITextQuads(text, font, scale, box, control[2], {1, 1, 1}, 1.0f, {640, 480, 1.0f, (control[2] & 1) != 0},
                      lines);
    return 0;
}
