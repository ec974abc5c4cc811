; The skiff's lap script: the skiff has reached the channel's end, and the
; race is over: back to the quay's start.
CONSTANT string "tw_race_end: the race is over"
CALL_COMMAND 1 1         ; PrintString
CONSTANT string ""       ; second movie
CONSTANT string ""       ; first movie
CONSTANT string "wp_tw_start"
CONSTANT string "zel_tidewater"
CALL_COMMAND 509 4       ; StartNewModule
RETURN
