// The game's rule book: the one rules object, shared by client and server
// through the rules pointer (GetRules). The client makes it when its session
// objects are made. This form reads the class and racial-type tables, whose
// entries creature statistics and the talk table's tokens name, and rolls
// dice for combat, skills and scripts.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"

class CQVClass;
class CQVRace;

class CQVRules {
public:
    // The class id that stands for no class.
    static constexpr std::uint8_t kNoClass = 255;

    // Reads "CLASSES" and "RacialTypes"; a table that does not load gives no
    // entries.
    CQVRules();
    virtual ~CQVRules();
    CQVRules(const CQVRules&) = delete;
    CQVRules& operator=(const CQVRules&) = delete;

    // The sum of count rolls of (Zel::rand() mod sides) + 1, as a 16-bit
    // value that wraps past 65,535. No dice, or dice without sides, give 0.
    static std::uint16_t RollDice(std::uint32_t count, std::int32_t sides);

    // Null for an id or index outside its table.
    const CQVClass* GetClass(std::uint32_t classId) const;
    const CQVRace* GetRace(std::uint32_t raceIndex) const;
    std::uint8_t GetClassCount() const { return m_classCount; }
    std::uint8_t GetRacialTypeCount() const { return m_racialTypeCount; }

private:
    void LoadClassTable();
    void LoadRacialTypeTable();

    // The counts are the tables' row counts cut to 8 bits.
    std::uint8_t m_classCount = 0;
    std::uint8_t m_racialTypeCount = 0;
    std::unique_ptr<CQVClass[]> m_classes;
    std::unique_ptr<CQVRace[]> m_racialTypes;
};

// The rules pointer: null until the client makes the rules.
CQVRules* GetRules();
void SetRules(CQVRules* rules);

// The main-variant text of a string reference in the engine's talk table,
// as the rules' entries show their names; empty when there is no talk table.
CExoText GetRulesText(std::int32_t stringRef);
