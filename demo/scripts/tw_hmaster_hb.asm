; The harbourmaster's heartbeat: runs every three to four seconds of game
; time while he stands on the quay. It has nothing to do yet but show that
; it runs.
CONSTANT string "tw_hmaster_hb: the harbourmaster keeps watch over the quay"
CALL_COMMAND 1 1         ; PrintString
RETURN
