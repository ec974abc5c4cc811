// The cheat commands of the debug console: healing, skills and abilities,
// experience, credits and items, a warp to a module, the map's fog, a few
// switches. Each runs only while the settings file's "EnableCheats" of
// "Game Options" reads 1 (AreCheatsEnabled), and acts on the local
// player's party through the server and client applications of this
// process. A command whose world is missing (no server, party, player
// creature, module or area) does nothing and says nothing.
#pragma once

#include <cstdint>

// The enabling rule, read afresh from the settings file each time: 0
// without a server application or the entry. Any non-zero value marks the
// party as having cheated ("PT_CHEAT_USED"); only 1 enables.
std::int32_t AreCheatsEnabled();

// The bodies of the set commands: the argument's "%d" (0 without a number,
// int's bounds beyond them) held to 0..99, as the player creature's skill
// rank (skills 0-7, below the rules' skill count) or base ability score
// (0-5, Constitution with its hit points).
void SetPlayerSkillRank(std::int32_t skill, const char* argument);
void SetPlayerAbility(std::int32_t ability, const char* argument);

// The "%d" of a command's argument: the number the text starts with (after
// blanks), held to int's bounds; fallback when it starts with none.
std::int32_t ParseCheatNumber(const char* argument, std::int32_t fallback);
// The first word of an argument naming a resource: 1 to 16 letters, digits
// and underscores up to the first blank; false (and nothing) for any other.
bool TakeCheatResourceWord(const char* argument, char (&word)[17]);

// The commands enter the console's table (the client's start-up) and leave
// it (its shutdown).
void InstallCheatConsoleCommands();
void RemoveCheatConsoleCommands();
