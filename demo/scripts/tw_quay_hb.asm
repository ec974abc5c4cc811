; The quay's heartbeat: runs every six seconds of game time while the demo
; module runs. It finds the harbourmaster by his tag, walks the creatures
; standing on the quay and, when he is among them, tells the log that he
; keeps watch.
CONSTANT int 0
CONSTANT string "tw_harbourmaster"
CALL_COMMAND 200 2       ; GetObjectByTag("tw_harbourmaster", 0)
CONSTANT int 1           ; creatures only
CONSTANT object 0        ; the quay itself
CALL_COMMAND 93 2        ; GetFirstObjectInArea: harbourmaster, creature
loop:
COPY_TOP_SP -4 4
CONSTANT object 1        ; no object: the walk is over
EQUAL oo
JUMP_IF_NOT_ZERO absent
COPY_TOP_SP -8 8
EQUAL oo                 ; this creature is the harbourmaster
JUMP_IF_NOT_ZERO present
MOVE_SP -4
CONSTANT int 1
CONSTANT object 0
CALL_COMMAND 94 2        ; GetNextObjectInArea
JUMP loop
present:
MOVE_SP -4               ; the harbourmaster
CONSTANT string "tw_quay_hb: "
COPY_TOP_SP -8 4
CALL_COMMAND 253 1       ; GetName
ADD ss
CONSTANT string " keeps watch over the quay"
ADD ss
CALL_COMMAND 1 1         ; PrintString
MOVE_SP -4
RETURN
absent:
MOVE_SP -8
RETURN
