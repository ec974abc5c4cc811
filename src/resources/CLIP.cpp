/*
 * Validates a lip-sync resource once, then answers key queries straight from its pinned bytes.
 * Load sets the members only after the header checks pass, and m_loaded records that one pin is
 * owed. Unload and the destructor give that pin back through the same path.
 */
#include "resources/CLIP.h"

#include <cstring>

#include "exobase/ByteOrder.h"
#include "exobase/CExoText.h"
#include "resources/RefusedResources.h"

namespace {

constexpr char kSignature[] = "LIP V1.0";
// Leaves out the literal's terminating zero, which the file does not store.
constexpr std::uint64_t kSignatureLength = 8;
constexpr std::uint64_t kLengthOffset = 8;
constexpr std::uint64_t kKeyCountOffset = 12;
constexpr std::uint64_t kKeyShapeOffset = 4;

bool ReadFloat(const ByteReader& reader, std::uint64_t offset, float& value)
{
    const std::uint8_t* const bytes = reader.GetBytes(offset, sizeof(value));
    if (bytes == nullptr) {
        return false;
    }
    // Copied bytewise because keys are 5 bytes apart, so their floats are often unaligned.
    std::memcpy(&value, bytes, sizeof(value));
    FixByteOrderFloat(&value);
    return true;
}

} // namespace

CLIP::~CLIP()
{
    Unload();
}

bool CLIP::Load(const CResName& name)
{
    // Must precede SetResName: Unload unpins whatever GetRes gives, which has to be the old
    // resource still.
    Unload();
    SetResName(name);
    CResLIP* const lip = GetRes();
    if (lip == nullptr || lip->Pin() == nullptr) {
        return false;
    }
    const ByteReader file(lip->GetLipData(), static_cast<std::uint64_t>(lip->GetLipSize()));
    const std::uint8_t* const signature = file.GetBytes(0, kSignatureLength);
    float length = 0.0f;
    std::uint32_t keyCount = 0;
    CExoText reason;
    if (signature == nullptr || std::memcmp(signature, kSignature, kSignatureLength) != 0) {
        reason = "no \"LIP V1.0\" header";
    } else if (!ReadFloat(file, kLengthOffset, length) ||
               !file.ReadU32(kKeyCountOffset, keyCount)) {
        reason = "the header is cut short";
    } else if (!ByteReader::FitsRecords(kHeaderSize, keyCount, kKeySize, file.GetSize())) {
        reason.Format("%u keys do not fit in %llu bytes", keyCount,
                      static_cast<unsigned long long>(file.GetSize()));
    }
    if (!reason.IsEmpty()) {
        ReportRefusedResource("CLIP::Load", *lip, reason);
        // m_loaded is still false here, so Unload would not release this pin.
        lip->Unpin();
        return false;
    }
    m_length = length;
    m_keyCount = keyCount;
    // Widened first, since a 32-bit product would wrap above 858993459 keys.
    m_keys = ByteReader(file.GetBytes(kHeaderSize, std::uint64_t{keyCount} * kKeySize),
                        std::uint64_t{keyCount} * kKeySize);
    m_loaded = true;
    return true;
}

void CLIP::Unload()
{
    if (!m_loaded) {
        return;
    }
    m_loaded = false;
    m_keyCount = 0;
    m_length = 0.0f;
    m_keys = ByteReader();
    GetRes()->Unpin();
}

float CLIP::GetKeyTime(std::uint32_t index) const
{
    float time = 0.0f;
    if (index < m_keyCount) {
        ReadFloat(m_keys, std::uint64_t{index} * kKeySize, time);
    }
    return time;
}

std::uint8_t CLIP::GetKeyShape(std::uint32_t index) const
{
    // Key 2 has its shape at 2 * 5 + 4 = 14 within the keys, byte 30 of the file.
    const std::uint8_t* const shape =
        index < m_keyCount ? m_keys.GetBytes(std::uint64_t{index} * kKeySize + kKeyShapeOffset, 1)
                           : nullptr;
    return shape != nullptr ? *shape : 0;
}
