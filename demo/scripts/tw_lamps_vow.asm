; The traveller offers to relight the lamps over the bay: the harbourmaster,
; who keeps them, is pleased, and the game remembers it. The talk turns to
; the south quay's camera, and the screen comes back out of a lamp's gold.
CONSTANT int 2
CONSTANT string "Lamplighter_Mood"
CALL_COMMAND 581 2       ; SetGlobalNumber
CONSTANT int 6
CALL_COMMAND 461 1       ; SetConversationCamera(the south quay)
CONSTANT float 0.2       ; blue
CONSTANT float 0.75      ; green
CONSTANT float 1.0       ; red
CONSTANT float 3.0       ; duration
CONSTANT float 0.0       ; delay
CALL_COMMAND 719 5       ; FadeIn
RETURN
