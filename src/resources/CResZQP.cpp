/*
 * Accepts a compiled script by its header and records where its bytes lie, without copying them.
 * OnDataLoaded tests the header on each call that has data but takes the pointer and size only
 * once, until OnDataFreed clears them. The recorded size includes the header.
 */
#include "resources/CResZQP.h"

#include <cstring>

#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

namespace {

constexpr const char* kSignature = "ZQP V";
constexpr std::size_t kSignatureLength = 5;
constexpr std::size_t kTensDigit = 5;
constexpr std::size_t kPoint = 6;
constexpr std::size_t kUnitsDigit = 7;
constexpr std::size_t kLetter = 8;
constexpr int kVersion = 10;

// Characters other than '1' to '9' count as 0, as '0' itself does; "1.0" gives 1 x 10 + 0 = 10,
// the version wanted.
int VersionDigit(std::uint8_t character)
{
    return character >= '1' && character <= '9' ? character - '0' : 0;
}

} // namespace

bool CResZQP::IsCompiledScriptHeader(const std::uint8_t* data, std::int32_t size)
{
    const ByteReader file(data, size > 0 ? static_cast<std::uint64_t>(size) : 0);
    const std::uint8_t* const header = file.GetBytes(0, kHeaderSize);
    if (header == nullptr) {
        return false;
    }
    return std::memcmp(header, kSignature, kSignatureLength) == 0 &&
           VersionDigit(header[kTensDigit]) * 10 + VersionDigit(header[kUnitsDigit]) == kVersion &&
           header[kPoint] == '.' && header[kLetter] == 'B';
}

bool CResZQP::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    m_rejectedHeader = !IsCompiledScriptHeader(GetDataPointer(), GetDataSize());
    if (m_rejectedHeader) {
        ReportRefusedResource("CResZQP::OnDataLoaded", *this, "its header is cut short or is not a compiled script's");
        return false;
    }
    if (!m_loaded) {
        m_loaded = true;
        m_code = GetDataPointer();
        m_codeSize = GetDataSize();
    }
    return true;
}

bool CResZQP::OnDataFreed()
{
    // m_rejectedHeader is left alone, so the reason for a refusal can still be asked for
    // afterwards.
    m_loaded = false;
    m_code = nullptr;
    m_codeSize = 0;
    return true;
}
