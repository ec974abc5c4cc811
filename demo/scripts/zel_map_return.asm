; The area map's return: the script that takes the party back to its base.
; The demo's party has no base yet, so it only tells the log.
CONSTANT string "zel_map_return: the party has no base to go back to"
CALL_COMMAND 1 1         ; PrintString
RETURN
