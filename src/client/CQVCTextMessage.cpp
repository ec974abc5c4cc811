/*
 * Turns one status record into changes to the shared server information. HandleTextMessage splits
 * the line and tries it as a server status, then as the saved game list, and last as an option,
 * returning true at the first that takes it. Whatever is stored also raises a flag in the server
 * information, which tells its readers what has arrived or changed.
 */
#include "client/CQVCTextMessage.h"

#include "server/app/CQVServerInfo.h"
#include "server/app/CServerAppCore.h"

namespace {

constexpr char kStatusRecord = 'S';

} // namespace

std::int32_t CQVCTextMessage::ParseStatusLine(const char* text, std::uint32_t length, std::string& category,
                                             std::string& keyword, std::string& value)
{
    // The server's option lines and these status lines share their form.
    return SplitAdminOption(std::string(text, length), category, keyword, value);
}

bool CQVCTextMessage::HandleTextMessage(const std::uint8_t* buffer, std::uint32_t length)
{
    if (buffer == nullptr || length == 0 || buffer[0] != kStatusRecord) {
        return false;
    }
    std::string category;
    std::string keyword;
    std::string value;
    // The kind byte is skipped; a record of that byte alone is parsed as an empty text.
    const std::int32_t parts =
        ParseStatusLine(reinterpret_cast<const char*>(buffer + 1), length - 1, category, keyword, value);
    // A status keyword that is not recognised does not end the search: the line is still tried as
    // an option below.
    if (parts >= 2 && category == "ServerStatus" && HandleServerStatusLine(keyword, value)) {
        return true;
    }
    if (parts >= 2 && category == "Module" && keyword == "SavegameList") {
        m_serverInfo.saveGameList = CExoText(value.c_str());
        m_serverInfo.flags |= CQVServerInfo::kSaveGameListArrived;
        return true;
    }
    return parts == 3 && SetOptions(category, keyword, value);
}

bool CQVCTextMessage::HandleServerStatusLine(const std::string& keyword, const std::string& value)
{
    // The module name is replaced only when named is true, so "Idle" sets state 0 and leaves the
    // earlier name standing.
    const auto setState = [this, &value](std::int16_t state, bool named) {
        m_serverInfo.serverState = state;
        if (named) {
            m_serverInfo.SetModuleName(CExoText(value.c_str()));
        }
        m_serverInfo.flags |= CQVServerInfo::kStatusArrived;
        return true;
    };
    const auto setList = [this, &value](CExoText& list, std::uint32_t flag) {
        list = CExoText(value.c_str());
        m_serverInfo.flags |= flag;
        return true;
    };
    if (keyword == "Idle") {
        return setState(0, false);
    }
    if (keyword == "ModuleLoaded") {
        return setState(1, true);
    }
    if (keyword == "ModuleRunning") {
        return setState(2, true);
    }
    if (keyword == "ModuleList") {
        return setList(m_serverInfo.moduleList, CQVServerInfo::kModuleListArrived);
    }
    if (keyword == "CharactervaultList") {
        return setList(m_serverInfo.characterVaultList, CQVServerInfo::kVaultListArrived);
    }
    if (keyword == "PlayerList") {
        return setList(m_serverInfo.playerList, CQVServerInfo::kPlayerListArrived);
    }
    // This keyword counts as handled, but its value is not stored.
    return keyword == "GetBannedList";
}

bool CQVCTextMessage::SetOptions(std::string category, std::string keyword, std::string value)
{
    bool found = false;
    for (;;) {
        const std::int32_t row = CQVServerInfo::FindOption(CExoText(category.c_str()), CExoText(keyword.c_str()));
        // Row 0 means no such option. On the first pass that gives false; later it ends the chain,
        // still true because an earlier option was set.
        if (row == 0) {
            return found;
        }
        found = true;
        m_serverInfo.flags |= CQVServerInfo::kOptionsChanged;
        m_serverInfo.SetOptionFromText(row, value);
        const std::size_t lineBreak = value.find('\n');
        if (lineBreak == std::string::npos) {
            return true;
        }
        // The text after the first line break is read as the next option line: a value of "1\nA.B
        // 2" leaves "A.B 2" for the next pass. It is copied out first because the parse overwrites
        // value.
        const std::string next = value.substr(lineBreak + 1);
        if (ParseStatusLine(next.data(), static_cast<std::uint32_t>(next.size()), category, keyword, value) != 3) {
            return true;
        }
    }
}
