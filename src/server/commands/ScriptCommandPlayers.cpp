/*
 * Filters the server's player list by what each player controls, looking the object up afresh on
 * every call.
 */
#include "server/commands/ScriptCommandPlayers.h"

#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"

std::vector<CQVSPlayer*> PlayersControlling(ControlledObjectKind kind)
{
    std::vector<CQVSPlayer*> players;
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return players;
    }
    for (const auto& player : server->GetPlayers()) {
        const ObjectId controlled = player->GetControlledObject();
        const bool matches = kind == ControlledObjectKind::Creature ? server->FindCreature(controlled) != nullptr
                                                                    : server->FindGameObject(controlled) != nullptr;
        if (matches) {
            // The server's list keeps ownership; these are borrowed pointers, so use the result at
            // once instead of storing it.
            players.push_back(player.get());
        }
    }
    return players;
}
