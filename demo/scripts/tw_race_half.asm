; The skiff's lane event script: the lane reports its halfway mark, whose
; name (after "custom_") the skiff heard last.
CONSTANT string "tw_race_half: halfway up the channel ("
CALL_COMMAND 583 0       ; GetMGLastAnimEvent
ADD ss
CONSTANT string ")"
ADD ss
CALL_COMMAND 1 1         ; PrintString
RETURN
