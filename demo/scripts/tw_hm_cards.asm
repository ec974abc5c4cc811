; The harbourmaster deals a hand of Vossic at the quay: the traveller
; stakes up to 50 credits against his side deck, without the table's hints.
CONSTANT int 50          ; wager
CONSTANT string ""       ; no end script
CONSTANT int 0           ; his deck
CALL_COMMAND 364 3       ; PlayVossic
RETURN
