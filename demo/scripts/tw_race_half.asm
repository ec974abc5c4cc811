; The skiff's lane event script: the lane reports its halfway mark.
CONSTANT string "tw_race_half: halfway up the channel"
CALL_COMMAND 1 1         ; PrintString
RETURN
