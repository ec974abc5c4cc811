/*
 * Checks the two four-byte tags at the start of a table file and, when both fit, keeps pointers
 * into the resource's data without copying it. A refusal runs the same reset as freeing, so no
 * view of rejected bytes remains.
 */
#include "resources/CRes2DA.h"

#include <cstring>

#include "resources/RefusedResources.h"

namespace {

constexpr const char kFileType[] = "2DA ";
constexpr const char kTextVersion[] = "V2.0";
constexpr const char kBinaryVersion[] = "V2.b";
constexpr std::size_t kTagLength = 4;

} // namespace

bool CRes2DA::OnDataLoaded()
{
    if (m_loaded) {
        return true;
    }
    std::uint8_t* const data = GetDataPointer();
    // The size is tested before memcmp, which could otherwise read past the end of a shorter file.
    // Null data is refused without a report.
    if (data == nullptr || GetDataSize() < kHeaderSize ||
        std::memcmp(data, kFileType, kTagLength) != 0) {
        if (data != nullptr) {
            ReportRefusedResource("CRes2DA::OnDataLoaded", *this, "its header is cut short or is not a table's");
        }
        OnDataFreed();
        return false;
    }
    const std::uint8_t* const version = data + kTagLength;
    const bool text = std::memcmp(version, kTextVersion, kTagLength) == 0;
    const bool binary = std::memcmp(version, kBinaryVersion, kTagLength) == 0;
    if (!text && !binary) {
        ReportRefusedResource("CRes2DA::OnDataLoaded", *this, "its version is neither the text nor the binary form's");
        OnDataFreed();
        return false;
    }
    m_loaded = true;
    m_header = data;
    m_body = data + kHeaderSize;
    // A file of exactly 8 bytes is accepted with a body size of 0.
    m_bodySize = GetDataSize() - kHeaderSize;
    m_binary = binary;
    return true;
}

bool CRes2DA::OnDataFreed()
{
    m_loaded = false;
    m_bodySize = 0;
    m_body = nullptr;
    m_header = nullptr;
    m_binary = false;
    return true;
}
