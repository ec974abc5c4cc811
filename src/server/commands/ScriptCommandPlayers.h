// The connected players the engine commands tell of a change: those whose
// controlled object exists, or only those whose controlled object is a
// creature.
#pragma once

#include <vector>

class CQVSPlayer;

enum class ControlledObjectKind { Any, Creature };

// The running server's players, in connection order, whose controlled
// object is of the kind; empty without a server.
std::vector<CQVSPlayer*> PlayersControlling(ControlledObjectKind kind);
