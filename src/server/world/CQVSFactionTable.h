// The server's factions and the reputations between them. The server core
// makes one at start-up and deletes it at tear-down; the faction and
// reputation queries of creatures and scripts read it.
#pragma once

class CQVSFactionTable {};
