; The venom needle's trap script: runs as the trap goes off, and poisons
; whoever set it off with the quay venom (row 0 of the "poison" table) for
; good; the poison itself ends after its own duration.
; A command's arguments are pushed last first.
CONSTANT float 0.0
CALL_COMMAND 25 0        ; GetEnteringObject: who set the trap off
CONSTANT int 0
CALL_COMMAND 250 1       ; EffectPoison(0)
CONSTANT int 2
CALL_COMMAND 220 4       ; ApplyEffectToObject(permanent, poison, springer, 0.0)
RETURN
