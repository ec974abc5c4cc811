// The client's answers to the game's talk table when it resolves a token:
// the client's cache of fetched texts, key names and mouse-button option,
// and what the client holds of creatures, the module's clock and players.
// The client installs one on its talk table at start-up and removes it at
// shutdown.
#pragma once

#include "resources/CQVTlkTableHooks.h"

class CClientExoApp;

class ClientTalkTableHooks final : public CQVTlkTableHooks {
public:
    explicit ClientTalkTableHooks(CClientExoApp& app) : m_app(app) {}

    CreatureLookup FindCreature(CGameObject& object, const CTlkCreature*& creature) override;
    CExoText GetTlkString(std::uint32_t stringRef) override;
    bool GetModuleTime(CTlkModuleTime& time) override;
    bool GetPlayerFirstName(std::uint32_t playerId, CExoText& firstName) override;
    CExoText GetKeyName(std::int32_t keyCode) override;
    bool AreMouseButtonsReversed() override;

private:
    CClientExoApp& m_app;
};
