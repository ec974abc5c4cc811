// The question before solo mode is switched on or off: a message box whose
// answer toggles solo mode through the client and whose closing is the
// in-game director's. It takes itself away once it no longer applies (the
// player's creature is down, a module loads, the area forbids it).
#pragma once

#include "gui/ingame/CQVGuiMessageBox.h"

class CClientExoApp;

class CQVGuiInGameSoloModeQuery : public CQVGuiMessageBox {
public:
    // Flag 1: the companions cannot follow (37890). Flag 0: call them back
    // while solo mode is on (37892 when the player's creature has flag A,
    // bit 0 of its state word, else 37891), go on alone while it is off (37889).
    static constexpr std::uint32_t kCannotFollowStrRef = 37890;
    static constexpr std::uint32_t kGoAloneStrRef = 37889;
    static constexpr std::uint32_t kCallBackStrRef = 37891;
    static constexpr std::uint32_t kCallBackFlaggedStrRef = 37892;
    // The input the player's creature sends with flag 1.
    static constexpr std::uint8_t kSoloInputAction = 2;

    explicit CQVGuiInGameSoloModeQuery(CQVGuiDirector* director) : CQVGuiMessageBox(director) {}

    void Setup(std::int32_t queryFlag);
    std::int32_t GetQueryFlag() const { return m_queryFlag; }

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void Draw(float timeStep) override;
    // Whether the query may be up: the in-game director neither blocks it
    // nor runs a conversation, no module loads, the player's creature stands
    // in an area that allows it and is neither dead nor a downed member.
    static bool Applies(CClientExoApp* client);

private:
    std::int32_t m_queryFlag = 0;
};
