; The demo module's load script: runs once as the module finishes loading,
; before the game starts.
CONSTANT string "tw_mod_load: Tidewater Quay is loaded"
CALL_COMMAND 1 1         ; PrintString
RETURN
