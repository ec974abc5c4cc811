// The bytes the message primitives write, for tables of expected records:
// each call writes one field as the writers do, and Take gives the body.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "net/CQVMessage.h"
#include "resources/CResName.h"

class RecordBytes {
public:
    RecordBytes() { m_message.BeginWrite(64, 0, 0); }
    RecordBytes& U8(std::uint8_t value) { return m_message.WriteUInt8(value, 8), *this; }
    RecordBytes& I8(std::int8_t value) { return m_message.WriteInt8(value, 8), *this; }
    RecordBytes& U16(std::uint16_t value) { return m_message.WriteUInt16(value, 16), *this; }
    RecordBytes& I16(std::int16_t value) { return m_message.WriteInt16(value, 16), *this; }
    RecordBytes& U32(std::uint32_t value) { return m_message.WriteUInt32(value, 32), *this; }
    RecordBytes& I32(std::int32_t value) { return m_message.WriteInt32(value, 32), *this; }
    // A Bool takes 4 bytes.
    RecordBytes& B(std::uint32_t value) { return U32(value); }
    RecordBytes& F(float value) { return m_message.WriteFloat(32, value), *this; }
    RecordBytes& V(const Vector& value) { return m_message.WriteVector(value), *this; }
    RecordBytes& Name(const CResName& name) { return m_message.WriteResName(name, 16), *this; }
    RecordBytes& Text(const CExoText& text) { return m_message.WriteText(text, 32), *this; }
    RecordBytes& Id(ObjectId id) { return U32(id == kInvalidObjectId ? id : (id | 0x80000000u)).U32(0); }
    // An empty localised text as the player reads it: no local text and no
    // reference.
    RecordBytes& NoText() { return B(0).U32(0); }
    std::vector<std::uint8_t> Take()
    {
        std::uint8_t* buffer = nullptr;
        std::uint32_t length = 0;
        m_message.FinishWrite(buffer, length);
        return std::vector<std::uint8_t>(buffer + CQVMessage::kHeaderSize, buffer + length);
    }

private:
    CQVMessage m_message;
};
