; The customs cutter's creation script: runs as the race is loaded, after the
; skiff's, and says how much the cutter takes.
CONSTANT string "tw_race_rival: the customs cutter is ahead with "
CONSTANT object 0        ; the cutter
CALL_COMMAND 616 1       ; GetMGFollowerHitPoints
CALL_COMMAND 92 1        ; IntToString
ADD ss
CONSTANT string " hit points"
ADD ss
CALL_COMMAND 1 1         ; PrintString
RETURN
