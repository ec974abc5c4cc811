// What a server writer puts into a message for a player, the header left
// out: the tests compare it with byte tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "server/app/CQVSMessage.h"

template <typename Write>
std::string WrittenBody(std::uint32_t playerId, Write write)
{
    CQVSMessage message(nullptr);
    message.BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    write(message);
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    EXPECT_TRUE(message.FinishWrite(buffer, length));
    return std::string(reinterpret_cast<const char*>(buffer) + CQVMessage::kHeaderSize,
                       length - CQVMessage::kHeaderSize);
}
