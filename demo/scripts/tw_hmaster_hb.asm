; The harbourmaster's heartbeat: runs every three to four seconds of game
; time while he stands on the quay. He calls out to whoever is near and
; shows that his watch goes on.
CONSTANT int 0           ; talk volume
CONSTANT string "Mind the ropes, the tide is turning."
CALL_COMMAND 221 2       ; SpeakString
CONSTANT string "tw_hmaster_hb: the harbourmaster keeps watch over the quay"
CALL_COMMAND 1 1         ; PrintString
RETURN
