; The customs cutter's creation script: runs as the race is loaded, after the skiff's.
CONSTANT string "tw_race_rival: the customs cutter is ahead"
CALL_COMMAND 1 1         ; PrintString
RETURN
