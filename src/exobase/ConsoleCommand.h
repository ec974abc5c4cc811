// Named console commands. A ConsoleCommand binds a name to a function taking
// nothing, the argument text or an integer, and stays in the program-wide
// command table for as long as it lives. The cheat console keeps its commands
// as program-wide objects, so the table is filled before the entry runs; the
// console operations (ConsoleCommands.h) look commands up here.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Calls a command's function with the argument text of a console line, in
// the form that function takes.
class funcholderbase {
public:
    virtual ~funcholderbase() = default;
    virtual void Invoke(char* arguments) = 0;
    // Hook for argument hints on the console line; no command of the engine
    // offers any.
    virtual void CompleteArguments(char* arguments);
};

template <typename Function>
class funcholder;

template <>
class funcholder<void (*)()> final : public funcholderbase {
public:
    explicit funcholder(void (*function)()) : m_function(function) {}
    // The argument text is ignored.
    void Invoke(char* arguments) override;

private:
    void (*m_function)();
};

template <>
class funcholder<void (*)(char*)> final : public funcholderbase {
public:
    explicit funcholder(void (*function)(char*)) : m_function(function) {}
    void Invoke(char* arguments) override;

private:
    void (*m_function)(char*);
};

template <>
class funcholder<void (*)(int)> final : public funcholderbase {
public:
    explicit funcholder(void (*function)(int)) : m_function(function) {}
    // Passes the decimal integer the argument text starts with, clamped to
    // the range of int; 0 when it does not start with one.
    void Invoke(char* arguments) override;

private:
    void (*m_function)(int);
};

class ConsoleCommand {
public:
    // Each registers the command, after any command of the same name.
    ConsoleCommand(const char* name, void (*function)());
    ConsoleCommand(const char* name, void (*function)(char*));
    ConsoleCommand(const char* name, void (*function)(int));
    ~ConsoleCommand();
    ConsoleCommand(const ConsoleCommand&) = delete;
    ConsoleCommand& operator=(const ConsoleCommand&) = delete;

    const std::string& GetName() const { return m_name; }
    funcholderbase& GetHolder() const { return *m_holder; }

    // The registered commands in ascending strcmp order of their names.
    static const std::vector<ConsoleCommand*>& GetTable();
    // A command of exactly this name (case-sensitive), null when there is
    // none. The position last found is tried first, as a console
    // script tends to run one command many times.
    static ConsoleCommand* Find(const std::string& name);

private:
    ConsoleCommand(const char* name, std::unique_ptr<funcholderbase> holder);

    std::string m_name;
    std::unique_ptr<funcholderbase> m_holder;
};
