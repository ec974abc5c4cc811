// Fuzzes the bitmap fonts' markup, measuring and hit tests: the first byte
// chooses wrapping, multi-line hits and the widths, the rest is the text,
// drawn (without a device: the markup is walked), fitted and hit-tested with
// two fonts of solid glyph boxes registered, so font switches nest. Counts
// and caret indices must stay within the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "datatools/TextureFileBuilder.h"
#include "exobase/TextStream.h"
#include "render/device/BitmapFont.h"

namespace {

const std::string& FontTxi()
{
    static const std::string txi = DataTools::BuildBitmapFont({16, 8, 16, 0.01f, 0.0f}).txi;
    return txi;
}

char* OpenTxi(const char* base, const char* extension, int* sizeValue, int)
{
    if (std::strncmp(base, "fz_font", 7) != 0 || std::strcmp(extension, "txi") != 0)
        return nullptr;
    const std::string& txi = FontTxi();
    char* data = new char[txi.size() + 1];
    std::memcpy(data, txi.data(), txi.size() + 1);
    *sizeValue = static_cast<int>(txi.size());
    return data;
}

void CloseTxi(char* data, int)
{
    delete[] data;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TextStreamOpenHook = &OpenTxi;
    TextStreamCloseHook = &CloseTxi;
    auto* first = new BitmapFont("fz_font_a");
    new BitmapFont("fz_font_b");
    Require(BitmapFont::GetFontCount() == 2);
    const std::uint8_t options = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto length = static_cast<std::int32_t>(text.size());

    const std::int32_t drawn = first->DrawText(text);
    Require(drawn >= 0 && drawn <= length);

    FontTextLayout layout{text};
    first->FitText(layout, (options & 1) != 0, static_cast<float>(options >> 2) * 0.05f);
    Require(layout.count >= 0 && layout.count <= length);

    FontCaret caret{static_cast<std::int32_t>(options) - 128};
    const float x = first->HitPosition(caret, text, (options & 2) != 0, static_cast<float>(options) * 0.01f);
    Require(caret.index >= 0 && caret.index <= length && x == caret.x);
    ReleaseAllFonts();
    return 0;
}
