/*
 * Builds a binary message in a growable buffer and decodes some field kinds back. BeginWrite
 * reserves the header space, the write methods append fields through AppendField, and FinishWrite
 * hands out the result. Fields carry no name or type, so a reader has to take them in the order
 * and widths they were written. A field that does not fit fails the whole message at FinishWrite,
 * so callers need no check after each write.
 */
#include "net/CQVMessage.h"

#include <algorithm>
#include <cstring>

#include "exobase/ByteOrder.h"
#include "exobase/CExoSystem.h"
#include "resources/CTlkTable.h"

namespace {

// A boolean travels as the caller's 32-bit value; only its first byte is read.
constexpr std::uint32_t kBoolFieldSize = 4;

} // namespace

CQVMessage::CQVMessage() : m_writeBuffer(std::make_unique<std::uint8_t[]>(kInitialCapacity)) {}

CQVMessage::~CQVMessage() = default;

void CQVMessage::BeginWrite(std::int32_t expectedSize, std::int32_t playerId, std::int32_t tag)
{
    m_playerId = playerId;
    m_tag = tag;
    m_writing = 1;
    m_writeOverflow = false;
    m_writeLength = kHeaderSize;

    const std::uint64_t expected = static_cast<std::uint64_t>(std::max(expectedSize, 0));
    // An expected size too large for the limit is not reserved here; the fields then grow the
    // buffer one by one until one is refused.
    if (expected + kHeaderSize > m_capacity && expected + kHeaderSize + kGrowthMargin <= kMaxWriteLength) {
        const auto capacity = static_cast<std::uint32_t>(expected + kHeaderSize + kGrowthMargin);
        auto buffer = std::make_unique<std::uint8_t[]>(capacity);
        // Only the header area is carried over, because anything behind it belongs to an earlier
        // message.
        std::memcpy(buffer.get(), m_writeBuffer.get(), kHeaderSize);
        m_writeBuffer = std::move(buffer);
        m_capacity = capacity;
    }
}

bool CQVMessage::GrowWriteBuffer(std::uint64_t size)
{
    const std::uint64_t needed = std::uint64_t{m_writeLength} + size;
    if (needed <= m_capacity) {
        return true;
    }
    if (needed > kMaxWriteLength) {
        ReportExoWarning(__LINE__, __FILE__, "CQVMessage: a field would take the message past its largest size");
        // Stays set until the next BeginWrite, so smaller fields that still fit afterwards cannot
        // turn a message with a gap into a valid one.
        m_writeOverflow = true;
        return false;
    }
    // The cap never cuts into the field: the capacity is at least the write length, and the needed
    // size was just checked against the maximum.
    const auto capacity =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(m_capacity + size + kGrowthMargin, kMaxWriteLength));
    auto buffer = std::make_unique<std::uint8_t[]>(capacity);
    std::memcpy(buffer.get(), m_writeBuffer.get(), m_writeLength);
    m_writeBuffer = std::move(buffer);
    m_capacity = capacity;
    return true;
}

void CQVMessage::AppendField(const void* bytes, std::uint32_t size)
{
    if (!GrowWriteBuffer(size)) {
        return;
    }
    // An empty field may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) {
        std::memcpy(&m_writeBuffer[m_writeLength], bytes, size);
    }
    m_writeLength += size;
    m_bytesWritten += size;
}

template <typename T>
void CQVMessage::AppendValue(T value)
{
    // Works on the by-value copy, so the caller's variable keeps its byte order. The type T alone
    // sets the width written.
    ExoByteOrder::Fix(&value);
    AppendField(&value, sizeof(T));
}

void CQVMessage::WriteUInt8(std::uint8_t value, std::int32_t)
{
    AppendValue(value);
}

void CQVMessage::WriteInt8(std::int8_t value, std::int32_t)
{
    AppendValue(value);
}

void CQVMessage::WriteBool(std::int32_t value)
{
    AppendValue(value);
}

void CQVMessage::WriteUInt16(std::uint16_t value, std::int32_t)
{
    AppendValue(value);
}

void CQVMessage::WriteInt16(std::int16_t value, std::int32_t)
{
    AppendValue(value);
}

void CQVMessage::WriteUInt32(std::uint32_t value, std::int32_t)
{
    AppendValue(value);
}

void CQVMessage::WriteInt32(std::int32_t value, std::int32_t)
{
    AppendValue(value);
}

void CQVMessage::WriteUInt64(std::uint64_t value)
{
    AppendValue(value);
}

void CQVMessage::WriteFloat(std::int32_t, float value)
{
    AppendValue(value);
}

void CQVMessage::WriteVector(const Vector& vector)
{
    AppendValue(vector.x);
    AppendValue(vector.y);
    AppendValue(vector.z);
}

void CQVMessage::WriteResName(CResName name, std::int32_t count)
{
    // No count is written, so ReadResName must be given the same one; a negative count writes
    // nothing.
    const std::int32_t held = std::clamp(count, 0, CResName::kLength);
    AppendField(name.GetBytes(), static_cast<std::uint32_t>(held));
}

void CQVMessage::WriteText(const CExoText& text, std::int32_t)
{
    const std::int32_t length = text.Length();
    // The length goes first as four bytes and no terminator follows: "abc" takes 4 + 3 = 7 bytes.
    AppendValue(length);
    AppendField(text.GetChars(), static_cast<std::uint32_t>(length));
}

void CQVMessage::WriteBytes(const std::uint8_t* bytes, std::uint32_t count)
{
    if (bytes == nullptr) {
        return;
    }
    AppendField(bytes, count);
}

bool CQVMessage::FinishWrite(std::uint8_t*& buffer, std::uint32_t& length)
{
    m_writing = 0;
    if (m_writeLength == 0 || m_writeOverflow) {
        buffer = nullptr;
        length = 0;
        return false;
    }
    // The buffer stays owned by this message; a later BeginWrite may overwrite or replace it, so
    // the pointer must be used before then.
    buffer = m_writeBuffer.get();
    length = m_writeLength;
    return true;
}

bool CQVMessage::ReadBool()
{
    const std::uint8_t* field = TakeField(kBoolFieldSize);
    return field != nullptr && field[0] != 0;
}

CResName CQVMessage::ReadResName(std::int32_t count)
{
    const auto held = static_cast<std::uint32_t>(std::clamp(count, 0, CResName::kLength));
    const std::uint8_t* field = TakeField(held);
    if (field == nullptr) {
        return CResName();
    }
    // Bytes beyond the count are taken as zero.
    std::uint8_t raw[CResName::kLength] = {};
    std::memcpy(raw, field, held);
    return CResName(raw);
}

CExoText CQVMessage::ReadText(std::int32_t bits)
{
    const std::string_view characters = ReadTextView(bits);
    // An empty view may hold a null pointer, so it becomes a default text instead.
    return characters.empty() ? CExoText() : CExoText(characters.data(), static_cast<int>(characters.size()));
}


CExoText CQVMessage::ReadLocText()
{
    CResName soundName;
    return ReadLocTextFull(soundName, nullptr);
}

CExoText CQVMessage::ReadLocTextFull(CResName& soundName, float* soundLength)
{
    // Cleared first, so inline text and each failure below leave no sound from an earlier call.
    soundName = CResName();
    if (soundLength != nullptr) {
        *soundLength = 0.0f;
    }
    if (!ReadBool()) {
        return ReadText(32);
    }
    const std::uint8_t variant = ReadUInt8(8);
    const std::uint32_t stringRef = ReadUInt32(32);
    // A reference cut off by the end of the body is no reference at all.
    CTlkTable* table = GetTlkTable();
    // One check after both reads covers either being cut short, before the reference is looked up.
    if (IsReadPastEnd() || table == nullptr) {
        return CExoText();
    }
    CTlkEntry entry;
    if (!table->FetchVariant(stringRef, entry, variant)) {
        return CExoText();
    }
    soundName = entry.soundName;
    if (soundLength != nullptr) {
        *soundLength = entry.soundLength;
    }
    return entry.text;
}
