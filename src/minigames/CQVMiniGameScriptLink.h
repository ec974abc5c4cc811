// The mini-game as the server's mini-game commands see it: the values of
// the mini-game of the client's current area, its player, its objects,
// their gun banks and sound slots, read and set through the objects' own
// rules, and their built-in reactions. The client makes one over its own
// mini-game and installs it for the commands.
#pragma once

#include <functional>

#include "server/commands/CServerMiniGameLink.h"

class CQVMiniGame;
class CQVMiniGameObject;
class CQVMGGunBank;
class CQVMGTargettingGunBank;
class CQVMiniPlayer;
class CQVTrackFollower;

class CQVMiniGameScriptLink : public CServerMiniGameLink {
public:
    // The finder gives the mini-game of the moment, or null.
    explicit CQVMiniGameScriptLink(std::function<CQVMiniGame*()> findMiniGame);

    bool ReadInt(Value value, const Target& target, std::int32_t& result) override;
    bool ReadFloat(Value value, const Target& target, float& result) override;
    bool ReadVector(Value value, const Target& target, Vector& result) override;
    bool ReadText(Value value, const Target& target, CExoText& result) override;
    void Write(Value value, const Target& target, const Data& data) override;
    void SetClipPlanes(float first, float second) override;
    void React(Reaction reaction, std::int32_t object) override;
    void TakeDamage(std::int32_t follower, std::int32_t amount) override;
    void PlayAnimation(std::int32_t object, const CExoText& name, std::int32_t flags) override;
    std::int32_t FindObjectByModelName(const CExoText& name) override;

private:
    CQVMiniPlayer* GetPlayer() const;
    void WritePlayer(Value value, const Data& data) const;
    static void WriteFollower(Value value, CQVTrackFollower& follower, const Data& data);
    static void WriteBank(Value value, CQVMGGunBank& bank, const Data& data);

    std::function<CQVMiniGame*()> m_findMiniGame;
};
