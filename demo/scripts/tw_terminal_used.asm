; The harbour terminal's use script: whoever used it reads the tide clerk's
; machine, a terminal's conversation.
CONSTANT string "tw_terminal"
CALL_COMMAND 330 0       ; GetLastUsedBy
CALL_COMMAND 204 2       ; ActionStartConversation
RETURN
