// What the module-entry autosave keeps to resume the game at the entry of
// the new module: the load screen's music, the entry waypoint, the queued
// movies, the calendar and clock, and the in-game GUI director's status
// summary. The autosave writes them into its save information as the struct
// "AUTOSAVEPARAMS".
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"

class CResGFF;
struct CResGFFStruct;

// The in-game GUI director's status summary: a flag word, the light and dark
// shift bytes and four counts.
struct CQVStatusSummary {
    static constexpr std::uint16_t kDisplayPending = 1 << 0;
    static constexpr std::uint16_t kSoundPending = 1 << 1;
    static constexpr std::uint16_t kItemReceived = 1 << 2;
    static constexpr std::uint16_t kItemLost = 1 << 3;
    static constexpr std::uint16_t kJournal = 1 << 4;
    static constexpr std::uint16_t kLevelUpSound = 1 << 5;
    static constexpr std::uint16_t kNewQuestSound = 1 << 6;
    static constexpr std::uint16_t kCompleteSound = 1 << 7;
    static constexpr std::uint16_t kCreditsNet = 1 << 8;

    std::uint16_t flags = 0;
    std::uint8_t lightShift = 0;
    std::uint8_t darkShift = 0;
    std::int32_t credits = 0;
    std::int32_t experience = 0;
    std::int32_t stealthExperience = 0;
    std::int32_t suppressed = 0;

    // The struct "STATUSSUMMARY" in the fields' order; false when a field
    // could not be written.
    bool WriteGff(CResGFF& file, const CResGFFStruct& parent) const;
    // The fields of the struct; each one absent keeps the record's value.
    void Read(const CResGFF& file, const CResGFFStruct& summary);
    void Reset() { *this = CQVStatusSummary{}; }
};

// A moment of a module's calendar with the main clock's time of day, which
// the next module goes on from.
struct CQVModuleDate {
    std::uint32_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

struct CQVAutoSaveParams {
    static constexpr std::size_t kMovieSlots = 6;

    CExoText loadMusic;
    CExoText startWaypoint;
    std::array<CExoText, kMovieSlots> movies;
    CQVModuleDate date;
    std::uint32_t pauseDay = 0;
    std::uint32_t pauseTime = 0;
    CQVStatusSummary statusSummary;

    // The struct "AUTOSAVEPARAMS" under parent; false when a field could not
    // be written.
    bool WriteGff(CResGFF& file, const CResGFFStruct& parent) const;
    // The fields of the struct "AUTOSAVEPARAMS"; an absent text reads empty,
    // an absent number 0, and the status summary keeps what it lacks.
    void Read(const CResGFF& file, const CResGFFStruct& params);
    // Empty texts, the time fields and the status summary zeroed.
    void Reset() { *this = CQVAutoSaveParams{}; }
};
