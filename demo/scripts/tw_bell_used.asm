; The mooring bell's use script: the bell rings out over the water.
CONSTANT int 0           ; talk volume
CONSTANT string "The mooring bell rings out across the river."
CALL_COMMAND 221 2       ; SpeakString
RETURN
