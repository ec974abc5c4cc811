; The workbench's use script: the upgrade screens open on the party's own
; choice of item.
CONSTANT object 1        ; no item given
CALL_COMMAND 354 1       ; ShowUpgradeSelection
RETURN
