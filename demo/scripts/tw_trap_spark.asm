; The spark trap's script: runs as the trap goes off.
CONSTANT string "tw_trap_spark: sparks crackle from the trap"
CALL_COMMAND 1 1         ; PrintString
RETURN
