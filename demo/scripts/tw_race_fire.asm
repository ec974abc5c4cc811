; The skiff's fire script: runs as its bow gun fires.
CONSTANT string "tw_race_fire: the bow gun fires"
CALL_COMMAND 1 1         ; PrintString
RETURN
