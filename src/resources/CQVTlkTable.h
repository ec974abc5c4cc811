// The game's talk table: the talk table with the token resolver that knows
// the game's objects. The client makes one at start-up, installs its hooks
// on it and publishes it as the engine's talk table. Before expanding a
// text, callers set the creature the text is about, the variant from that
// creature's gender and the condition bit that conditional tokens copy.
#pragma once

#include <cstdint>

#include "resources/CQVTlkTableHooks.h"
#include "resources/CTlkTable.h"

class CGameObject;

class CQVTlkTable : public CTlkTable {
public:
    // Token kinds of the "StringTokens" table.
    enum TokenKind : std::int32_t {
        kTokenString = 0,
        kTokenStringByVariant = 1,
        kTokenFullName = 2,
        kTokenFirstName = 3,
        kTokenLastName = 4,
        kTokenRaceConverName = 5,
        kTokenRaceConverNameLower = 6,
        kTokenRace = 7,
        kTokenClassName = 8,
        kTokenClassLower = 9,
        kTokenClassLevel = 10,
        kTokenDefaultText = 11,
        kTokenDefaultTextAlternative = 12,
        kTokenAlignment = 14,
        kTokenYear = 15,
        kTokenHour = 16,
        kTokenMonth = 17,
        kTokenTimeOfDay = 18,
        kTokenConditionStart = 19,
        kTokenConditionStartAlternative = 20,
        kTokenEmpty = 21,
        kTokenConditionEnd = 22,
        kTokenPlayerFirstName = 23,
        kTokenCharacter = 24,
        kTokenKeyName = 25,
        kTokenMouseButton = 26,
    };

    CQVTlkTable() = default;

    // The attached creature's gender; 0 when there is none or it cannot be
    // found.
    std::uint8_t GetAttachedCreatureGender();
    // Before a text about the attached creature is fetched: the variant
    // follows the creature's gender and the condition bit is cleared.
    void ResetVariant()
    {
        SetSelectedVariant(GetAttachedCreatureGender());
        m_condition &= static_cast<std::uint8_t>(~1u);
    }

    // The text's tokens expanded with the object as the table's attached
    // creature, its gender choosing the forms; the attached object is given
    // back after.
    void ExpandTokensAbout(CExoText& text, CGameObject* object);

    void SetHooks(CQVTlkTableHooks* hooks) { m_hooks = hooks; }
    void SetAttachedObject(CGameObject* object) { m_attachedObject = object; }
    CGameObject* GetAttachedObject() const { return m_attachedObject; }
    void SetConditionByte(std::uint8_t condition) { m_condition = condition; }
    void SetPlayerId(std::uint32_t playerId) { m_playerId = playerId; }

protected:
    void ResolveToken(const CTlkToken& token, CExoText& value) override;

private:
    // The text of a string reference as token values take it: through the
    // client's cache when hooks are installed, else fetched and expanded
    // here.
    CExoText GetTokenString(std::int32_t stringRef);
    void ResolveCreatureToken(const CTlkToken& token, CExoText& value);
    void ResolveModuleToken(const CTlkToken& token, CExoText& value);
    void ResolveKeyName(const CTlkToken& token, CExoText& value);
    CExoText GetMouseButtonName(std::int32_t button);

    CQVTlkTableHooks* m_hooks = nullptr;
    CGameObject* m_attachedObject = nullptr;
    // Bit 0 is what the conditional tokens copy into the suppress flag.
    std::uint8_t m_condition = 0;
    std::uint32_t m_playerId = 0;
};
