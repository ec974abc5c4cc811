// One character a client may choose when it joins a module: its names, how
// it is chosen (the "Login" kind the client sends back with its name), its
// portrait and its classes. The character list a player asks for is made of
// them: the player's own vault folder, the vault's top folder, then the
// module's saved player list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/CExoLocText.h"
#include "resources/CResName.h"

struct CQVCharacterListEntry {
    // A file of the player's own vault folder, a file of the vault's top
    // folder, an element of the module's player list (named by its index).
    static constexpr std::uint8_t kKindOwnVault = 17;
    static constexpr std::uint8_t kKindVault = 2;
    static constexpr std::uint8_t kKindModulePlayer = 14;
    // The portrait id of a character whose portrait is named, not numbered.
    static constexpr std::uint16_t kNamedPortrait = 0xFFFF;
    // The most classes an entry carries: the list counts them in a byte.
    static constexpr std::size_t kMaxClasses = 0xFF;

    struct ClassLevel {
        std::int32_t classId = -1;
        std::uint8_t level = 0;
    };

    CExoLocText firstName;
    CExoLocText lastName;
    CResName resName;
    std::uint8_t kind = 0;
    std::uint16_t portraitId = kNamedPortrait;
    CResName portraitName;
    std::vector<ClassLevel> classes;
};

// Appends the entry unless the list already holds one of the same first and
// last names in the language: a character found twice is listed once, where
// it was first found.
void AddCharacterListEntry(std::vector<CQVCharacterListEntry>& list, CQVCharacterListEntry entry,
                           std::int32_t language);
