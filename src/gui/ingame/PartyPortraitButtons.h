// The item pages' two portrait buttons in normal play: they show the party's
// second and third members, whom a press makes the leader.
#pragma once

#include <cstdint>

class CClientExoApp;
class CQVGuiButton;

// The first button shows member 1's portrait (the fill of both its borders)
// and is visible with two members or more; the second shows member 2's with
// three or more. Answers the party's member count, 0 without a client.
std::int32_t ShowPartyPortraits(CClientExoApp* client, CQVGuiButton& first, CQVGuiButton& second);
