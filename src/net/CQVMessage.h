// The buffer every game message is built and read through. The client's and
// the server's message objects derive from it; each side owns one and reuses
// it for every message it sends or receives. A message is a 3-byte header
// (direction, major family, minor kind) and a body of typed fields written
// one after another as whole little-endian values, with no bit packing and
// no alignment. The finished bytes travel over the loopback transport.
//
// Reads never leave the received body: a field that runs past its end reads
// as zero, and the read position still moves on past the end so that the
// dispatchers can tell with IsReadPastEnd that a handler read more than was
// sent.
//
// Main thread only; each side's message object is used by that side alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "exobase/ByteOrder.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "resources/ByteReader.h"
#include "resources/CResName.h"

class CQVMessage {
public:
    // Byte 0 of a message: who sent it.
    static constexpr std::uint8_t kServerToClient = 'P';
    static constexpr std::uint8_t kClientToServer = 'p';
    // A client-to-server server-administration text command.
    static constexpr std::uint8_t kServerAdminCommand = 's';

    // Direction, major and minor; the sender fills them after FinishWrite.
    static constexpr std::uint32_t kHeaderSize = 3;
    static constexpr std::uint32_t kInitialCapacity = 128;
    // Every growth of the write buffer adds this much beyond what the field
    // needs, so that a growing message reallocates rarely.
    static constexpr std::uint32_t kGrowthMargin = 128;
    // The longest message a buffer holds: its capacity is a signed 32-bit
    // count. A field that would take a message past it is dropped and the
    // message is refused by FinishWrite.
    static constexpr std::uint32_t kMaxWriteLength = 0x7FFFFFFF;
    static constexpr std::int32_t kNoPlayer = -1;

    CQVMessage();
    virtual ~CQVMessage();
    CQVMessage(const CQVMessage&) = delete;
    CQVMessage& operator=(const CQVMessage&) = delete;

    // Starts a message for the player: the write length becomes the header
    // size, and the buffer grows to hold expectedSize body bytes. The size is
    // a hint; writes grow the buffer as they need.
    void BeginWrite(std::int32_t expectedSize, std::int32_t playerId, std::int32_t tag);

    // Each appends one field. The bit counts are the callers' and never
    // change the encoding.
    void WriteUInt8(std::uint8_t value, std::int32_t bits);
    void WriteInt8(std::int8_t value, std::int32_t bits);
    // Four bytes holding the caller's value unchanged; readers take only the
    // first byte.
    void WriteBool(std::int32_t value);
    void WriteUInt16(std::uint16_t value, std::int32_t bits);
    void WriteInt16(std::int16_t value, std::int32_t bits);
    void WriteUInt32(std::uint32_t value, std::int32_t bits);
    void WriteInt32(std::int32_t value, std::int32_t bits);
    void WriteUInt64(std::uint64_t value);
    void WriteFloat(std::int32_t bits, float value);
    // x, y and z as three floats.
    void WriteVector(const Vector& vector);
    // The first count bytes of the name's 16, not terminated; counts outside
    // 0 to 16 are held to that range.
    void WriteResName(CResName name, std::int32_t count);
    // A signed 32-bit length, then the characters without terminator.
    void WriteText(const CExoText& text, std::int32_t bits);
    // The caller's bytes; nothing is appended for a null pointer.
    void WriteBytes(const std::uint8_t* bytes, std::uint32_t count);

    // Ends writing and gives the buffer and its length, header included. The
    // buffer stays the message's: the sender fills the header bytes and hands
    // both to the transport, which copies them; it is valid until the next
    // write or BeginWrite. False, with a null buffer, when nothing was
    // started or a field could not be held.
    bool FinishWrite(std::uint8_t*& buffer, std::uint32_t& length);
    // The bytes written so far, header included.
    std::uint32_t GetWriteLength() const { return m_writeLength; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    // Body bytes appended since the message object was made.
    std::uint32_t GetBytesWritten() const { return m_bytesWritten; }
    bool IsWriting() const { return m_writing != 0; }

    // Starts reading a received body: the bytes after the 3-byte header. The
    // bytes stay the caller's and must outlive the reads.
    void BeginRead(const std::uint8_t* body, std::uint32_t size, std::int32_t playerId, std::int32_t tag)
    {
        // A body without bytes behind it is read as an empty one.
        m_readSize = body != nullptr ? size : 0;
        m_readBody = ByteReader(body, m_readSize);
        m_readPosition = 0;
        m_playerId = playerId;
        m_tag = tag;
    }

    std::uint8_t ReadUInt8(std::int32_t) { return ReadValue<std::uint8_t>(); }
    std::int8_t ReadInt8(std::int32_t) { return ReadValue<std::int8_t>(); }
    // The first of the four bytes, whatever the other three hold.
    bool ReadBool();
    std::uint16_t ReadUInt16(std::int32_t) { return ReadValue<std::uint16_t>(); }
    std::int16_t ReadInt16(std::int32_t) { return ReadValue<std::int16_t>(); }
    std::uint32_t ReadUInt32(std::int32_t) { return ReadValue<std::uint32_t>(); }
    std::int32_t ReadInt32(std::int32_t) { return ReadValue<std::int32_t>(); }
    std::uint64_t ReadUInt64() { return ReadValue<std::uint64_t>(); }
    float ReadFloat(std::int32_t) { return ReadValue<float>(); }
    // Each missing component reads as 0 on its own.
    Vector ReadVector()
    {
        Vector vector;
        // A whole vector is taken at once; a cut one component by component.
        constexpr std::uint64_t kSize = 3 * sizeof(float);
        if (const std::uint8_t* const field = m_readBody.GetBytes(m_readPosition, kSize)) {
            m_readPosition += kSize;
            float components[3];
            std::memcpy(components, field, kSize);
            vector.x = *ExoByteOrder::Fix(&components[0]);
            vector.y = *ExoByteOrder::Fix(&components[1]);
            vector.z = *ExoByteOrder::Fix(&components[2]);
            return vector;
        }
        vector.x = ReadValue<float>();
        vector.y = ReadValue<float>();
        vector.z = ReadValue<float>();
        return vector;
    }
    // min(count, 16) bytes taken as a name stored in a file or message:
    // lower-cased up to the first zero byte, zero after it.
    CResName ReadResName(std::int32_t count);
    // The empty text when the length is negative or the characters run past
    // the end.
    CExoText ReadText(std::int32_t bits);
    // The same field's characters in place in the received body, valid as
    // long as it is; empty where ReadText gives the empty text.
    std::string_view ReadTextView(std::int32_t)
    {
        const auto length = ReadValue<std::int32_t>();
        if (length < 0) {
            // No length can be skipped backwards: the field is marked as
            // running past the end.
            m_readPosition = std::max<std::uint64_t>(m_readPosition, std::uint64_t{m_readSize} + 1);
            return {};
        }
        const std::uint8_t* characters = TakeField(static_cast<std::uint64_t>(length));
        if (characters == nullptr) {
            return {};
        }
        return {reinterpret_cast<const char*>(characters), static_cast<std::size_t>(length)};
    }
    // A pointer into the received body, valid as long as it is; null when
    // the bytes run past the end. Nothing is copied.
    const std::uint8_t* ReadBytes(std::uint32_t count) { return TakeField(count); }

    // A run of fixed fields taken from the body at once (ReadBytes), each
    // read in turn from the run in place, as the Read functions read it.
    class FieldRun {
    public:
        explicit FieldRun(const std::uint8_t* bytes) : m_bytes(bytes) {}
        template <typename T>
        T Next()
        {
            T value;
            std::memcpy(&value, m_bytes, sizeof(T));
            m_bytes += sizeof(T);
            return *ExoByteOrder::Fix(&value);
        }
        Vector NextVector()
        {
            Vector vector;
            vector.x = Next<float>();
            vector.y = Next<float>();
            vector.z = Next<float>();
            return vector;
        }

    private:
        const std::uint8_t* m_bytes;
    };
    // A localised text: a plain text, or a talk-table variant and string
    // reference fetched from the engine's talk table. The empty text when the
    // table does not know the reference or the field runs past the end.
    CExoText ReadLocText();
    // ReadLocText that also gives the talk-table entry's sound and, when
    // soundLength is not null, its length in seconds; both are empty or 0 for
    // a plain text or a failed fetch.
    CExoText ReadLocTextFull(CResName& soundName, float* soundLength);

    // True when some read ran over the end of the body.
    bool IsReadPastEnd() const { return m_readPosition > m_readSize; }
    // True when bytes of the body are left unread.
    bool HasUnreadData() const { return m_readPosition < m_readSize; }
    // Marks the whole body read, for a handler that ignores the rest of it.
    void SkipToEnd() { m_readPosition = m_readSize; }
    // 64 bits wide, so that lengths read from a body can move it far past the
    // end without wrapping back inside it.
    std::uint64_t GetReadPosition() const { return m_readPosition; }
    std::uint32_t GetReadSize() const { return m_readSize; }

    // The player the message is built for or came from; kNoPlayer for none.
    std::int32_t GetPlayerId() const { return m_playerId; }
    std::int32_t GetTag() const { return m_tag; }

private:
    // Makes room for size more bytes at the write length; false when the
    // message would pass kMaxWriteLength.
    bool GrowWriteBuffer(std::uint64_t size);
    // Appends the bytes as one field.
    void AppendField(const void* bytes, std::uint32_t size);
    template <typename T>
    void AppendValue(T value);

    // The next size bytes of the body, null when they run past its end; the
    // read position moves on by size either way.
    const std::uint8_t* TakeField(std::uint64_t size)
    {
        const std::uint8_t* field = m_readBody.GetBytes(m_readPosition, size);
        m_readPosition += size;
        return field;
    }
    template <typename T>
    T ReadValue()
    {
        const std::uint8_t* field = TakeField(sizeof(T));
        if (field == nullptr) {
            return T{};
        }
        T value;
        std::memcpy(&value, field, sizeof(T));
        return *ExoByteOrder::Fix(&value);
    }

    std::unique_ptr<std::uint8_t[]> m_writeBuffer;
    std::uint32_t m_capacity = kInitialCapacity;
    std::uint32_t m_writeLength = 0;
    std::uint32_t m_bytesWritten = 0;
    std::int32_t m_writing = 0;
    // Set when a field was dropped; the message is then refused.
    bool m_writeOverflow = false;

    ByteReader m_readBody;
    std::uint32_t m_readSize = 0;
    std::uint64_t m_readPosition = 0;

    std::int32_t m_playerId = kNoPlayer;
    std::int32_t m_tag = 0;
};
