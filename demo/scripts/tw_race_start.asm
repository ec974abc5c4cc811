; The skiff's creation script: runs as the race is loaded.
CONSTANT string "tw_race_start: the skiff is on the water"
CALL_COMMAND 1 1         ; PrintString
RETURN
