// What the client asks of the program that hosts it: a new game starts a
// server, the end of a game stops the game's server, a module that goes frees the client's entry of the
// host's slot table, and the host tells when it started. The host lies above the client's layer, so it installs
// an implementation of this when it is made and the client reaches it
// through GetClientHostLink. Without one installed (a client without a
// program around it) there is no server to stop and no slot to free.
#pragma once

#include <cstdint>

class CClientHostLink {
public:
    virtual ~CClientHostLink() = default;

    // Stops a running server, then makes and starts a new one; a host that
    // runs no servers starts none.
    virtual void StartServer() {}
    // Shuts the running server down and deletes it; nothing without one.
    virtual void StopServer() = 0;
    // Frees the entry of the host's client slot table.
    virtual void ReleaseClientSlot(std::int32_t index) = 0;
    // The host's start time in milliseconds.
    virtual std::uint32_t GetStartTicks() const = 0;
    // Whether the program's window is the one the user works in; a client
    // without a program around it counts as in front.
    virtual bool IsAppActive() const { return true; }
};

CClientHostLink* GetClientHostLink();
void SetClientHostLink(CClientHostLink* link);
