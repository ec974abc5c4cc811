#include "client/ClientTalkTableHooks.h"

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "game/CGameObject.h"

CQVTlkTableHooks::CreatureLookup ClientTalkTableHooks::FindCreature(CGameObject& object,
                                                                     const CTlkCreature*&)
{
    if (object.AsClientObject() == nullptr) {
        return CreatureLookup::NotClientObject;
    }
    if (object.AsClientCreature() == nullptr) {
        return CreatureLookup::NotClientCreature;
    }
    // The client's creatures do not carry statistics yet: the creature
    // tokens read such a creature as one without them.
    return CreatureLookup::NoStatistics;
}

CExoText ClientTalkTableHooks::GetTlkString(std::uint32_t stringRef)
{
    return m_app.GetTlkString(stringRef);
}

bool ClientTalkTableHooks::GetModuleTime(CTlkModuleTime&)
{
    // The module's clock arrives with the client module; until the client
    // loads one, the date and time tokens read as with no module loaded.
    return false;
}

bool ClientTalkTableHooks::GetPlayerFirstName(std::uint32_t, CExoText&)
{
    // The client keeps no player records until the game protocol brings
    // them, so no id names a player.
    return false;
}

CExoText ClientTalkTableHooks::GetKeyName(std::int32_t keyCode)
{
    return m_app.GetKeyName(keyCode);
}

bool ClientTalkTableHooks::AreMouseButtonsReversed()
{
    const CQVClientOptions* const options = m_app.GetOptions();
    return options != nullptr && options->reverseMouseButtons != 0;
}
