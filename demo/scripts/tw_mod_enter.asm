; The demo module's enter script: runs as the player's traveller enters the
; game. Wenna the deckhand, waiting on the quay, joins his party in
; companion slot 0; once she is in it, entering again (a loaded game) changes
; nothing. Hobb the rope-maker becomes available in slot 1, from his
; template: the player can pick him on the map's party selection.
CONSTANT int 0           ; the first object with the tag
CONSTANT string "tw_deckhand"
CALL_COMMAND 200 2       ; GetObjectByTag
COPY_TOP_SP -4 4         ; the deckhand, once for each command
CONSTANT int 0           ; her companion slot
CALL_COMMAND 694 2       ; AddAvailableNPCByObject
MOVE_SP -4               ; whether she became available
CONSTANT int 0
CALL_COMMAND 574 2       ; AddPartyMember
MOVE_SP -4               ; whether she joined
CONSTANT string "tw_ropemaker"
CONSTANT int 1           ; his companion slot
CALL_COMMAND 697 2       ; AddAvailableNPCByTemplate
MOVE_SP -4               ; whether he became available
RETURN
