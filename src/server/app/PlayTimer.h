// The start of the played-time count is the program's: a new game or a
// loaded save resets it before its server exists, and the party state
// counts played seconds from it.
#pragma once

void ResetPlayTimeStart();
