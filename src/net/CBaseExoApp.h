// What the loopback transport needs of the application that owns a side of
// it: the client application and the server application derive from this, and
// each side's CNetLayer hands its messages and player-connection notices to
// its owner through it.
#pragma once

#include <cstdint>

class CExoLocText;
class CNetLayer;

class CBaseExoApp {
public:
    // The event of HandlePlayerConnection when the server accepts a player.
    static constexpr std::int32_t kPlayerJoined = 1;

    virtual ~CBaseExoApp();

    // This side's transport.
    virtual CNetLayer* GetNetLayer() const = 0;
    // One game message from the player; the payload is the whole message,
    // header included, and is valid only during the call. A non-zero session
    // flag marks a message the application ignores.
    virtual std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload, std::uint32_t length,
                                       std::int32_t sessionFlag) = 0;
    // A player joined (kPlayerJoined) or, for any other event, left.
    virtual void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event) = 0;

    // What each side answers of itself; the defaults answer for a side that
    // has none of it. The updates a second the side runs at.
    virtual float GetUpdateRate() const;
    // Whether the side is ready for its work.
    virtual bool IsReady() const;
    // The game ends on this side.
    virtual void EndGame();
    virtual void* GetAuxiliaryObject() const;
    // The running module's description; null without one.
    virtual const CExoLocText* GetModuleDescription() const;
    // The program host's start time in milliseconds.
    virtual std::uint32_t GetStartTicks() const;
    // A value the program hands the client.
    virtual void SetClientFlag(std::uint32_t flag);
};
