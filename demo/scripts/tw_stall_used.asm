; The chandler's stall's use script: whoever uses the stall trades at the
; chandler's store, at its own mark-up and mark-down.
CALL_COMMAND 330 0       ; GetLastUsedBy
CONSTANT int 0           ; the first object with the tag
CONSTANT string "tw_chandler"
CALL_COMMAND 200 2       ; GetObjectByTag
CALL_COMMAND 378 2       ; OpenStore
RETURN
