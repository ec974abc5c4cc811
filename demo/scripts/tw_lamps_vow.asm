; The traveller offers to relight the lamps over the bay: the harbourmaster,
; who keeps them, is pleased, and the game remembers it.
CONSTANT int 2
CONSTANT string "Lamplighter_Mood"
CALL_COMMAND 581 2       ; SetGlobalNumber
RETURN
