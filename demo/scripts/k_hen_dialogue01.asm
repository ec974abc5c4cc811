; The dialogue script of every creature that names none of its own: whoever
; asked to talk with the creature gets its conversation.
CALL_COMMAND 255 0       ; BeginConversation("", the last speaker)
MOVE_SP -4               ; whether it began
RETURN
