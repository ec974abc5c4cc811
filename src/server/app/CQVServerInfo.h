// The server information and option record that client and server share:
// the running module's name, the difficulty level and the session options
// the server sets at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "exobase/CExoText.h"

class CQVServerInfo {
public:
    static constexpr std::int32_t kMaxDifficulty = 4;

    // Held to 0-4.
    void SetDifficultyLevel(std::int32_t level);
    std::int32_t GetDifficultyLevel() const { return m_difficulty; }

    CExoText moduleName;
    std::int32_t maxPlayers = 0;
    // The game pauses while the player chooses; on for a new record.
    std::int32_t pauseAndPlay = 1;
    // The "AutoSave" category's options.
    std::int32_t autoSaveAtIntervals = 0;
    std::int32_t autoSaveInterval = 0;
    // Players are told of a shutdown before it happens.
    std::int32_t shutdownNotice = 0;
    // Set by start-up; read by the client.
    std::int32_t sessionFlag = 0;
    // Nonzero: player characters below an item's required level cannot use
    // it.
    std::int32_t itemLevelRestriction = 0;
    // The module flag byte. Bit 0: the module lets the equipment panel
    // show any party member, whose equipment the server then sends in place
    // of the controlled creature's; SetModuleName sets it for the modules
    // the optional table "browsemodules" lists in its "ModuleName" column.
    static constexpr std::uint8_t kModuleShowsPartyMembers = 0x1;
    std::uint8_t moduleFlags = 0;

    // The option table: rows 1-49 of (category, option, kind) that the
    // administrator's option lines set. Row 0 is never found.
    static constexpr std::int32_t kOptionRows = 50;
    static constexpr std::int32_t kKindNone = 0;
    static constexpr std::int32_t kKindSwitch = 1;
    static constexpr std::int32_t kKindNumber = 2;
    // Bits of the flag word, one meaning each: the server's state is known
    // (a status line arrived), an option changed (an administrator's line
    // or the server's option text).
    static constexpr std::uint32_t kStatusArrived = 0x1;
    static constexpr std::uint32_t kOptionsChanged = 0x2;
    // The first row 1-49 whose category and option equal the texts
    // (case-sensitive); 0 when none.
    static std::int32_t FindOption(const CExoText& category, const CExoText& option);
    static std::int32_t GetOptionKind(std::int32_t row);
    // The value of the row; null for row 0, a row past the table or a row
    // of no kind.
    std::int32_t* GetOptionValue(std::int32_t row);
    // Stores an option line's value text in the row: a switch is on when
    // the text starts with '1', a number is the text's leading decimal
    // digits; rows of no kind keep what they hold.
    void SetOptionFromText(std::int32_t row, const std::string& value);
    std::uint32_t flags = 0;

    // The client's copy, kept from the server's status lines: the game
    // state (0 idle, 1 a module loaded, 2 running), and the lists the
    // administrator's commands ask for. The flag word collects what has
    // arrived.
    static constexpr std::uint32_t kModuleListArrived = 0x10;
    static constexpr std::uint32_t kPlayerListArrived = 0x20;
    static constexpr std::uint32_t kSaveGameListArrived = 0x80;
    static constexpr std::uint32_t kVaultListArrived = 0x100;
    // Stores the name and sets module flag bit 0 when "browsemodules" lists
    // it (in any case), clearing it otherwise; without the table it clears.
    void SetModuleName(const CExoText& name);
    std::int16_t serverState = 0;
    CExoText moduleList;
    CExoText playerList;
    CExoText saveGameList;
    CExoText characterVaultList;

private:
    // A new game's difficulty, the middle of 0-4.
    std::int32_t m_difficulty = 2;
    // The values of the rows no named member above holds; the levels a
    // character may join with start at 1 and 20.
    std::array<std::int32_t, kOptionRows> m_optionValues = MakeDefaultOptionValues();
    static constexpr std::array<std::int32_t, kOptionRows> MakeDefaultOptionValues()
    {
        std::array<std::int32_t, kOptionRows> values{};
        values[27] = 1;
        values[28] = 20;
        return values;
    }
};
