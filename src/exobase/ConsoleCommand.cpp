/*
 * Keeps the program-wide list of console commands and calls the function behind each. The public
 * constructors wrap their function in a holder that adapts the argument text to its signature,
 * then insert the command into one shared vector ordered by name; the destructor takes it out
 * again. The table holds bare pointers and owns no command. Nothing here locks, so registration,
 * lookup and destruction must not overlap between threads.
 */
#include "exobase/ConsoleCommand.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

struct CommandTable {
    std::vector<ConsoleCommand*> commands;
    // Only a hint: inserts and erases shift positions without updating it, so Find checks its
    // bounds and the name before use.
    std::size_t lastFound = 0;
};

// Built on first use, so that commands registered by program-wide objects of
// any source find it, and destroyed only after all of them.
CommandTable& GetCommandTable()
{
    static CommandTable table;
    return table;
}

} // namespace

void funcholderbase::CompleteArguments(char*) {}

void funcholder<void (*)()>::Invoke(char*)
{
    m_function();
}

void funcholder<void (*)(char*)>::Invoke(char* arguments)
{
    m_function(arguments);
}

void funcholder<void (*)(int)>::Invoke(char* arguments)
{
    const long value = arguments != nullptr ? std::strtol(arguments, nullptr, 10) : 0;
    // The text "3000000000" arrives as 2147483647 instead of wrapping in the cast.
    m_function(static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX)));
}

ConsoleCommand::ConsoleCommand(const char* name, void (*function)())
    : ConsoleCommand(name, std::make_unique<funcholder<void (*)()>>(function))
{
}

ConsoleCommand::ConsoleCommand(const char* name, void (*function)(char*))
    : ConsoleCommand(name, std::make_unique<funcholder<void (*)(char*)>>(function))
{
}

ConsoleCommand::ConsoleCommand(const char* name, void (*function)(int))
    : ConsoleCommand(name, std::make_unique<funcholder<void (*)(int)>>(function))
{
}

ConsoleCommand::ConsoleCommand(const char* name, std::unique_ptr<funcholderbase> holder)
    : m_name(name != nullptr ? name : ""), m_holder(std::move(holder))
{
    std::vector<ConsoleCommand*>& commands = GetCommandTable().commands;
    const auto isBefore = [](const std::string& name, const ConsoleCommand* command) {
        return name < command->m_name;
    };
    // After every command of the same name.
    commands.insert(std::upper_bound(commands.begin(), commands.end(), m_name, isBefore), this);
}

ConsoleCommand::~ConsoleCommand()
{
    std::vector<ConsoleCommand*>& commands = GetCommandTable().commands;
    // Searched by address, since several commands may share a name.
    const auto position = std::find(commands.begin(), commands.end(), this);
    if (position != commands.end()) {
        commands.erase(position);
    }
}

const std::vector<ConsoleCommand*>& ConsoleCommand::GetTable()
{
    return GetCommandTable().commands;
}

ConsoleCommand* ConsoleCommand::Find(const std::string& name)
{
    CommandTable& table = GetCommandTable();
    if (table.lastFound < table.commands.size() &&
        table.commands[table.lastFound]->m_name == name) {
        return table.commands[table.lastFound];
    }
    // Scanned front to back, so of several equal names the earliest registered is found.
    for (std::size_t i = 0; i < table.commands.size(); ++i) {
        if (table.commands[i]->m_name == name) {
            table.lastFound = i;
            return table.commands[i];
        }
    }
    return nullptr;
}
