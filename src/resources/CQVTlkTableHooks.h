// What the game's talk table asks of the layers above the resources when it
// resolves a token: the creature the text is about, the client's cached
// texts, the module's clock, the players and the input names. The talk table
// lives below the client and server, so it reaches them only through these
// interfaces: the client implements them and installs them on its
// CQVTlkTable at start-up, and its creature statistics answer for a
// creature.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CGameObject;

// A creature as the creature tokens read it.
class CTlkCreature {
public:
    virtual ~CTlkCreature() = default;

    virtual CExoText GetFullName() const = 0;
    virtual CExoText GetFirstName() const = 0;
    virtual CExoText GetLastName() const = 0;
    // The subrace when set, else the race's name.
    virtual CExoText GetRaceText() const = 0;
    virtual CExoText GetRaceConverNameText() const = 0;
    virtual CExoText GetRaceConverNameLowerText() const = 0;
    // The name and lower-case name of the class in the slot.
    virtual CExoText GetClassNameText(std::uint8_t slot) const = 0;
    virtual CExoText GetClassLowerText(std::uint8_t slot) const = 0;
    virtual std::uint8_t GetClassLevel(std::uint8_t slot) const = 0;
    virtual CExoText GetDefaultTokenText(std::uint8_t slot) const = 0;
    // 0-100, good high.
    virtual std::int16_t GetGoodEvil() const = 0;
    // 0 and 1 select the main and the "F" variant; up to 3 index a token's
    // string references.
    virtual std::uint8_t GetGender() const = 0;
};

// The game's date and time as the client module last heard it.
struct CTlkModuleTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    // 0-23.
    std::int32_t hour = 0;
    std::uint8_t dawnHour = 0;
    std::uint8_t duskHour = 0;
};

class CQVTlkTableHooks {
public:
    // Why an attached object gives no creature.
    enum class CreatureLookup { Found, NotClientObject, NotClientCreature, NoStatistics };

    virtual ~CQVTlkTableHooks() = default;

    // The statistics of the object's client creature.
    virtual CreatureLookup FindCreature(CGameObject& object, const CTlkCreature*& creature) = 0;
    // The text of a string reference through the client's cache of fetched
    // texts, with its own tokens expanded.
    virtual CExoText GetTlkString(std::uint32_t stringRef) = 0;
    // False when no module is loaded.
    virtual bool GetModuleTime(CTlkModuleTime& time) = 0;
    // False when the client has no player of the id.
    virtual bool GetPlayerFirstName(std::uint32_t playerId, CExoText& firstName) = 0;
    // The client's name for a key code.
    virtual CExoText GetKeyName(std::int32_t keyCode) = 0;
    // The "Reverse Mouse Buttons" game option.
    virtual bool AreMouseButtonsReversed() = 0;
};
