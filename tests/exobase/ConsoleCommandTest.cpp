/*
 * Exercises the shared table that a ConsoleCommand joins when constructed and leaves when
 * destroyed, and the holder that converts argument text for the wrapped function. The recording
 * functions append to g_calls, which is compared with the calls expected.
 */
#include "exobase/ConsoleCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

void RecordNothing()
{
    g_calls.push_back("none");
}

void RecordText(char* text)
{
    g_calls.push_back(text);
}

void RecordNumber(int number)
{
    g_calls.push_back(std::to_string(number));
}

std::vector<std::string> TableNames()
{
    std::vector<std::string> names;
    for (const ConsoleCommand* command : ConsoleCommand::GetTable()) {
        names.push_back(command->GetName());
    }
    return names;
}

TEST(ConsoleCommandTest, TableStaysSortedWhileCommandsComeAndGo)
{
    const ConsoleCommand god("god", RecordNothing);
    const ConsoleCommand give("give", RecordNumber);
    // Outlives the second "b" of the inner block, so one "b" is still in the table after that
    // block ends.
    const auto first = std::make_unique<ConsoleCommand>("b", RecordText);
    {
        const ConsoleCommand second("b", RecordNothing);
        const ConsoleCommand upper("Zed", RecordNothing);
        // The order goes by character code: 'Z' (90) comes before 'b' (98).
        EXPECT_EQ(TableNames(), (std::vector<std::string>{"Zed", "b", "b", "give", "god"}));
        // Of two commands with one name the one registered first is found.
        EXPECT_EQ(ConsoleCommand::Find("b"), first.get());
        EXPECT_EQ(ConsoleCommand::Find("god"), &god);
        EXPECT_EQ(ConsoleCommand::Find("b"), first.get());
        EXPECT_EQ(ConsoleCommand::Find("God"), nullptr);
    }
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"b", "give", "god"}));
    EXPECT_EQ(ConsoleCommand::Find("Zed"), nullptr);
}

TEST(ConsoleCommandTest, HoldersPassTheArgumentInTheirFunctionsForm)
{
    struct Case {
        const char* arguments;
        const char* number;
    };
    // Leading whitespace is skipped and reading stops at the first non-digit, so "-12abc" gives
    // -12. Text without a number gives 0, and values beyond the range of int end at its limits.
    const Case cases[] = {
        {"5", "5"},     {"-12abc", "-12"}, {"abc", "0"},
        {"", "0"},      {"\t7", "7"},      {"99999999999", "2147483647"},
        {"-99999999999", "-2147483648"},
    };
    const ConsoleCommand number("number", RecordNumber);
    const ConsoleCommand text("text", RecordText);
    const ConsoleCommand nothing("nothing", RecordNothing);
    for (const Case& c : cases) {
        // The recorders take a char*, so the literal is copied into a string whose data() is
        // writable.
        std::string arguments = c.arguments;
        g_calls.clear();
        number.GetHolder().Invoke(arguments.data());
        text.GetHolder().Invoke(arguments.data());
        nothing.GetHolder().Invoke(arguments.data());
        EXPECT_EQ(g_calls, (std::vector<std::string>{c.number, c.arguments, "none"}));
    }
}

} // namespace
