// The engine's text console: running console lines and command scripts, Tab
// completion and hints for the console line of the render window, and the
// console history. A line names a command of the table in ConsoleCommand.h
// and its argument; a bracketed part of a line is run first and replaced by
// that run's output. The entry runs the scripts "config.txt" and
// "startup.txt" and the lines typed on the console. Main thread only.
//
// The texts returned stay valid until the next console operation; callers
// copy what they keep.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines are cut to this many bytes before they run.
inline constexpr std::size_t kMaxCommandLineLength = 16383;
// Each bracketed part runs inside the run of its line, so nesting is bounded
// to keep the stack small: a line with parts nested deeper runs nothing.
inline constexpr std::size_t kMaxBracketDepth = 64;

// Runs one line and returns the console output text: empty when a command
// ran, "Function <name> not found" or "missing ']'" (also for brackets
// nested too deep) otherwise.
const char* ExecuteCommandLine(const char* line);

// Tab completion of the line's last word (the text after its last space).
// candidates receives every command name that starts with that word, in table
// order. Returns the line with the word replaced by the one candidate and a
// space, or by the longest prefix common to all candidates; the line as it
// was when there is none.
const char* CompleteCommandName(const char* line, std::vector<std::string>& candidates);

// Lets the command named at the start of the line complete its arguments;
// returns the console output text, which is then empty.
const char* GetCommandHint(const char* line);

// Runs every line of a script file that is neither blank nor a '#' comment;
// the outputs of the lines are discarded. Returns "Done executing file
// '<name>'", or "ERROR:  file '<name>' doesn't exist" when it cannot be
// opened. A relative name is relative to the current folder.
const char* ExecuteCommandFile(const char* fileName);

// The console history: while recording is on, every line run goes into it
// unless it equals the last one. Recording starts off, and callers that run
// lines for themselves switch it off for the call and restore it.
bool IsConsoleHistoryRecording();
void SetConsoleHistoryRecording(bool recording);
int GetConsoleHistoryCount();
// Null when index is out of range.
const char* GetConsoleHistoryLine(int index);
// The entry the console line shows; a new entry moves it to the count.
int GetConsoleHistoryCursor();
void SetConsoleHistoryCursor(int cursor);
