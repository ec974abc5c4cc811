; The skiff's creation script: runs as the race is loaded. The skiff gets a
; moment's grace after each knock, and says how sound it is.
CONSTANT float 0.5
CONSTANT object 0        ; the skiff
CALL_COMMAND 648 2       ; SetMGFollowerInvincibilityPeriod
CONSTANT string "tw_race_start: the skiff is on the water with "
CONSTANT object 0
CALL_COMMAND 616 1       ; GetMGFollowerHitPoints
CALL_COMMAND 92 1        ; IntToString
ADD ss
CONSTANT string " hit points"
ADD ss
CALL_COMMAND 1 1         ; PrintString
RETURN
