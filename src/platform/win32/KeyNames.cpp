/*
 * Packs the scan code and extended bit of a key message into one number, looks up its localised
 * name and copies that, converted from UTF-8, into the caller's buffer.
 */
#include "platform/win32/KeyNames.h"

#include <cwchar>
#include <string>

#include "platform/LocalizedStrings.h"
#include "platform/StrConv.h"

namespace {

constexpr std::uint32_t kScanCodeField = 0xFF;
constexpr std::uint32_t kExtendedKeyToScanCodeBit = 0x80;
constexpr std::uint32_t kScanCodeTopBit = 1u << 23;
constexpr std::uint32_t kScanCodeLowBits = 0x7F;

std::string ScanCodeName(std::uint32_t scanCode)
{
    return Zel::GetLocalizedStringUtf8(Zel::StrFormat("ScanCode_%u", scanCode), "");
}

} // namespace

int GetKeyNameTextW(LONG lParam, wchar_t* buffer, int size)
{
    const auto bits = static_cast<std::uint32_t>(lParam);
    // The extended-key bit (24) lands on the scan code's bit 7.
    const std::uint32_t scanCode =
        ((bits >> 16) & kScanCodeField) | ((bits >> 17) & kExtendedKeyToScanCodeBit);
    // For example, lParam 0x01380000 gives 0x38 from bits 16-23 and 0x80 from bit 24, together
    // 0xB8, so the first key tried is ScanCode_184.
    std::string name = ScanCodeName(scanCode);
    // The second lookup drops bit 7 altogether: 0x00B80000 tries ScanCode_184, then ScanCode_56.
    if (name.empty() && (bits & kScanCodeTopBit))
        name = ScanCodeName((bits >> 16) & kScanCodeLowBits);
    if (!buffer || size <= 0)
        return 0;
    Zel::StrCopy<wchar_t, char>(buffer, static_cast<std::size_t>(size), name.c_str(),
                                Zel::StrConv{Zel::kEncodingUTF8, Zel::kEncodingUTF32LE});
    return static_cast<int>(std::wcslen(buffer));
}
