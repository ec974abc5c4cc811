; The harbour terminal's use script: whoever used it reads the tide clerk's
; machine, a terminal's conversation the terminal holds with them.
CALL_COMMAND 330 0       ; GetLastUsedBy
CONSTANT string "tw_terminal"
CALL_COMMAND 255 2       ; BeginConversation
MOVE_SP -4               ; whether it began
RETURN
