// The administration text commands: records of the letter 's' from an
// administrator connection, a category word, a point, a command word and
// for some an argument; and option lines that set the server's options.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exobase/CExoArray.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSSysAdmin.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerAppCore.h"

namespace {

constexpr std::size_t kMaxArgument = 256;
constexpr const char* kSavesFolder = "SAVES:";
// Save numbers 0 and 1 belong to the quick save and the autosaves.
constexpr std::int32_t kFirstAdminSaveNumber = 2;

// Whether "SAVES:" holds a save folder whose leading number is the number.
bool SaveNumberTaken(std::int32_t number)
{
    // Without a system, or when the listing fails, no number counts as taken.
    const CExoSystem* const system = GetExoSystem();
    CExoArray<CExoText> folders;
    if (system == nullptr || !system->GetDirectoryContents(folders, CExoText(kSavesFolder), kResourceTypeNone, true,
                                                           kDirectoryOrderFound)) {
        return false;
    }
    for (int index = 0; index < folders.GetCount(); ++index) {
        // atoi reads only the leading digits, so a folder "000012 - Camp" matches 12. A name
        // without leading digits reads as 0, which the caller in ParseAdminCommand has already
        // ruled out.
        if (std::atoi(folders[index].GetChars()) == number) {
            return true;
        }
    }
    return false;
}

} // namespace

// Splits a line of the form category, point, option, space, value and returns how many parts it
// found, or 0 for a malformed line. "A" gives 1, "A.B" gives 2 and "A.B 5" gives 3. Parts that
// were not found are left empty.
std::int32_t SplitAdminOption(const std::string& text, std::string& category, std::string& option,
                              std::string& value)
{
    category.clear();
    option.clear();
    value.clear();
    // Whichever separator comes first decides: a space before any point, as in "A 5", means there
    // is no category to read.
    const std::size_t point = text.find_first_of(". ");
    if (point != std::string::npos && text[point] == ' ') {
        return 0;
    }
    if (point == std::string::npos) {
        category = text;
        return category.empty() ? 0 : 1;
    }
    // Only the first separator after the category's point is examined, so the value may itself
    // hold points and spaces: "A.B c.d e" gives the value "c.d e", while "A.B.C d" is refused.
    const std::size_t space = text.find_first_of(". ", point + 1);
    if (space != std::string::npos && text[space] == '.') {
        category.clear();
        return 0;
    }
    if (space == std::string::npos) {
        category = text.substr(0, point);
        option = text.substr(point + 1);
        if (option.empty()) {
            category.clear();
            return 0;
        }
        return 2;
    }
    // A space that ends the text has no value after it, so "A.B " is malformed rather than a
    // two-part line.
    if (space + 1 >= text.size()) {
        return 0;
    }
    category = text.substr(0, point);
    option = text.substr(point + 1, space - point - 1);
    value = text.substr(space + 1);
    return 3;
}

// Takes one or more option lines parted by line breaks and stops at the first that is not a full
// triple or names no known option. Options set before that point stay set, and the result tells
// whether there was at least one.
bool CServerAppCore::SetAdminOptions(const std::string& text)
{
    bool anySet = false;
    std::string line = text;
    for (;;) {
        std::string category;
        std::string option;
        std::string value;
        if (SplitAdminOption(line, category, option, value) != 3 || !m_serverInfo) {
            return anySet;
        }
        // Row 0 means that no option has this category and name.
        const std::int32_t row = CQVServerInfo::FindOption(CExoText(category.c_str()), CExoText(option.c_str()));
        if (row == 0) {
            return anySet;
        }
        m_serverInfo->flags |= CQVServerInfo::kOptionsChanged;
        m_serverInfo->SetOptionFromText(row, value);
        // The answer repeats the value as received, up to the record's end.
        if (m_messageObject) {
            const CExoText answer((category + "." + option + " " + value).c_str());
            for (const auto& admin : m_admins) {
                m_messageObject->SendAdminText(admin->GetPlayerId(), answer);
            }
        }
        anySet = true;
        // The split runs to the end of the text, so the value still holds the lines that follow.
        // With "A.B 1\nA.C 2" the first value is "1\nA.C 2", and the next pass works on "A.C 2".
        // The line gets shorter on each pass, so the loop ends.
        const std::size_t lineBreak = value.find('\n');
        if (lineBreak == std::string::npos) {
            return anySet;
        }
        line = value.substr(lineBreak + 1);
    }
}

std::vector<CServerAppCore::ListedModule> CServerAppCore::ListModules()
{
    std::vector<ListedModule> modules;
    const CExoSystem* const system = GetExoSystem();
    const struct {
        const char* folder;
        const char* extension;
    } kinds[] = {{"MODULES:", "mod"}, {"ZBMFILES:", "zbm"}};
    for (const auto& kind : kinds) {
        CExoArray<CExoText> names;
        if (system == nullptr ||
            !system->GetDirectoryContents(names, CExoText(kind.folder), system->GetTypeOfExtension(kind.extension),
                                          false, kDirectoryOrderByName)) {
            // A folder that cannot be listed is passed over, and the other still contributes its
            // modules.
            continue;
        }
        for (std::int32_t index = 0; index < names.GetCount(); ++index) {
            const std::string file = names[index].GetChars();
            // Four characters are the point and the three-letter extension: "intro.mod" has nine
            // and leaves "intro". A file named just ".mod" has no name left and is dropped.
            if (file.size() > 4) {
                modules.push_back({file.substr(0, file.size() - 4), kind.folder});
            }
        }
    }
    return modules;
}

// True means the command was recognised, even if it then had no effect. False means a missing or
// overlong argument, or a line that set no option.
bool CServerAppCore::ParseAdminCommand(std::uint32_t playerId, const char* text, std::uint32_t length)
{
    // The text comes straight out of a network record and is bounded by its length, not by a
    // closing zero.
    std::string line(text, length);
    const auto startsWith = [&line](const char* prefix) { return line.rfind(prefix, 0) == 0; };
    // An argument of one space and 1 to 256 characters after the command.
    const auto argument = [&line](std::size_t commandLength, std::string& value) {
        // The size test comes first so that the subtraction below cannot wrap around. The space
        // test also turns away longer words that pass the prefix test: "Module.Loader x" has 'e'
        // at position 11, where "Module.Load x" has its space.
        if (line.size() <= commandLength + 1 || line[commandLength] != ' ' ||
            line.size() - commandLength - 1 > kMaxArgument) {
            return false;
        }
        value = line.substr(commandLength + 1);
        return true;
    };
    if (startsWith("Echo")) {
        if (m_messageObject) {
            // Drops the four letters and one separator, so "Echo hi" answers "hi"; a bare "Echo"
            // answers with an empty text.
            m_messageObject->SendAdminText(playerId, CExoText(line.size() > 5 ? line.substr(5).c_str() : ""));
        }
        return true;
    }
    if (startsWith("ServerStatus.")) {
        if (line == "ServerStatus.GetStatus") {
            if (m_messageObject) {
                m_messageObject->SendServerStatus(playerId, gameState, GetModuleName());
            }
            return true;
        }
        if (line == "ServerStatus.GetModuleList") {
            if (m_messageObject) {
                m_messageObject->SendModuleList(playerId);
            }
            return true;
        }
        if (line == "ServerStatus.GetPlayerList") {
            if (m_messageObject) {
                m_messageObject->SendPlayerList(playerId, GetStatusText());
            }
            return true;
        }
        // No command of the category: what follows its point may still be
        // an option line.
        line = line.substr(std::strlen("ServerStatus."));
    } else if (startsWith("Module.")) {
        if (startsWith("Module.Load")) {
            std::string name;
            if (!argument(std::strlen("Module.Load"), name)) {
                return false;
            }
            // Only a module of the list the administrator is shown.
            const std::string wanted = CExoText(name.c_str()).ToLower().GetChars();
            const std::vector<ListedModule> modules = ListModules();
            // The check must precede LoadModule, which unloads the current module before it looks
            // at the name; an unlisted name would otherwise end the running game. Letter case is
            // ignored here, and the name is passed on as typed.
            if (std::any_of(modules.begin(), modules.end(), [&wanted](const ListedModule& module) {
                    return CExoText(module.name.c_str()).ToLower().GetChars() == wanted;
                })) {
                LoadModule(CExoText(name.c_str()), FindPlayer(playerId));
            }
            return true;
        }
        if (line == "Module.Run") {
            // RunModule does nothing unless gameState is kModuleLoaded; its refusal is not
            // reported to the caller.
            RunModule();
            return true;
        }
        if (startsWith("Module.Save")) {
            std::string save;
            if (!argument(std::strlen("Module.Save"), save)) {
                return false;
            }
            // A number, one space and a name; the quick save's and the
            // autosaves' numbers and a number already saved under are
            // refused.
            const std::size_t space = save.find(' ');
            const std::int32_t number = std::atoi(save.c_str());
            // For "2 Camp" the space is at 1, the number is 2 and the name is "Camp".
            // SaveNumberTaken stands last because it lists a directory, which is needless when the
            // rest already fails. The lower bound also keeps negative numbers from the unsigned
            // cast.
            if (space != std::string::npos && space + 1 < save.size() && number >= kFirstAdminSaveNumber &&
                !SaveNumberTaken(number)) {
                SaveGame(static_cast<std::uint32_t>(number), CExoText(save.substr(space + 1).c_str()), nullptr);
            }
            return true;
        }
        line = line.substr(std::strlen("Module."));
    } else if (startsWith("Control.")) {
        // These two are consumed here, so their text never reaches the option parser.
        if (startsWith("Control.Boot") || startsWith("Control.SAPass")) {
            return true;
        }
        if (startsWith("Control.Say")) {
            std::string said;
            if (!argument(std::strlen("Control.Say"), said)) {
                return false;
            }
            if (m_messageObject) {
                const CExoText chat(said.c_str());
                for (const auto& admin : m_admins) {
                    m_messageObject->SendServerText(admin->GetPlayerId(), chat);
                }
                for (const auto& player : m_players) {
                    m_messageObject->SendServerText(player->GetPlayerId(), chat);
                }
            }
            return true;
        }
        line = line.substr(std::strlen("Control."));
    }
    // Lines of any other category arrive here whole; those of the three categories above arrive
    // without their first word, so "Module.A.B 5" is read as "A.B 5".
    return SetAdminOptions(line);
}
