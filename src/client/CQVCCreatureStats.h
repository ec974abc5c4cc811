// The client's statistics of a creature: its names, race, gender, alignment
// and classes as the server last sent them. The client creature owns them;
// the character sheet, the party panels and the talk table's creature tokens
// read them.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/CQVTlkTableHooks.h"
#include "server/rules/CQVRules.h"

class CQVCCreatureStats : public CTlkCreature {
public:
    // A creature has two class slots.
    static constexpr std::uint8_t kClassSlotCount = 2;

    // First and last name joined by one space, or whichever of the two is
    // set.
    CExoText GetFullName() const override;
    CExoText GetFirstName() const override { return m_firstName; }
    CExoText GetLastName() const override { return m_lastName; }
    // The subrace when it is not empty, else the name of the race.
    CExoText GetRaceText() const override;
    CExoText GetRaceConverNameText() const override;
    CExoText GetRaceConverNameLowerText() const override;
    // The class in slot 0 or 1; the rules' no-class id for any other slot
    // or an empty one.
    std::uint8_t GetClassId(std::uint8_t slot) const;
    // The level in slot 0 or 1; 0 for any other slot.
    std::uint8_t GetClassLevel(std::uint8_t slot) const override;
    CExoText GetClassNameText(std::uint8_t slot) const override;
    CExoText GetClassLowerText(std::uint8_t slot) const override;
    // The main-variant text of string reference 0, whatever the slot.
    CExoText GetDefaultTokenText(std::uint8_t slot) const override;
    std::int16_t GetGoodEvil() const override { return m_goodEvil; }
    std::uint8_t GetGender() const override { return m_gender; }

    std::uint16_t GetRace() const { return m_race; }
    const CExoText& GetSubrace() const { return m_subrace; }

    void SetFirstName(const CExoText& name) { m_firstName = name; }
    void SetLastName(const CExoText& name) { m_lastName = name; }
    void SetSubrace(const CExoText& subrace) { m_subrace = subrace; }
    void SetRace(std::uint16_t race) { m_race = race; }
    void SetGender(std::uint8_t gender) { m_gender = gender; }
    void SetGoodEvil(std::int16_t goodEvil) { m_goodEvil = goodEvil; }
    // Ignored for a slot other than 0 or 1.
    void SetClass(std::uint8_t slot, std::uint8_t classId, std::uint8_t level);

private:
    struct ClassSlot {
        std::uint8_t classId;
        std::uint8_t level;
    };

    CExoText m_firstName;
    CExoText m_lastName;
    CExoText m_subrace;
    std::uint16_t m_race = 0;
    std::uint8_t m_gender = 0;
    std::int16_t m_goodEvil = 50;
    std::array<ClassSlot, kClassSlotCount> m_classes = {
        {{CQVRules::kNoClass, 0}, {CQVRules::kNoClass, 0}}};
};
