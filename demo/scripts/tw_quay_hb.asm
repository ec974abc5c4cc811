; The quay's heartbeat: runs every six seconds of game time while the demo
; module runs. It has nothing to do yet but show that it runs.
CONSTANT string "tw_quay_hb: the quay's heartbeat"
CALL_COMMAND 1 1         ; PrintString
RETURN
