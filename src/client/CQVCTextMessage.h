// The client's reader of the server's status texts ('S' records): lines of
// "category.keyword value" that tell the game state, the lists the
// administrator asked for, and the options set. The client core makes one
// at start-up; it holds no state of its own and writes into the client's
// copy of the server information.
#pragma once

#include <cstdint>
#include <string>

class CQVServerInfo;

class CQVCTextMessage {
public:
    explicit CQVCTextMessage(CQVServerInfo& serverInfo) : m_serverInfo(serverInfo) {}

    // One 'S' record, the byte 'S' included; false for another kind and for
    // a line that names nothing the client keeps.
    bool HandleTextMessage(const std::uint8_t* buffer, std::uint32_t length);
    // Splits one line into its category, keyword and value; the number of
    // parts found (0 for a line that is none).
    static std::int32_t ParseStatusLine(const char* text, std::uint32_t length, std::string& category,
                                        std::string& keyword, std::string& value);

private:
    bool HandleServerStatusLine(const std::string& keyword, const std::string& value);
    // An option line and the option lines joined to its value; true once
    // the first named an option.
    bool SetOptions(std::string category, std::string keyword, std::string value);

    CQVServerInfo& m_serverInfo;
};
