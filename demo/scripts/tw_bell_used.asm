; The mooring bell's use script: the bell rings out over the water, and the
; quay's gulls and frogs fall quiet after it.
CONSTANT int 0           ; talk volume
CONSTANT string "The mooring bell rings out across the river."
CALL_COMMAND 221 2       ; SpeakString
CONSTANT object 0        ; the bell
CALL_COMMAND 24 1        ; GetArea
CALL_COMMAND 434 1       ; AmbientSoundStop
RETURN
