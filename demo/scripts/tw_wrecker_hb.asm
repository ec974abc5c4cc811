; The wrecker's heartbeat: runs every few seconds of game time while he
; lurks by the ferry gate. He growls a warning at whoever is near.
CONSTANT int 0           ; talk volume
CONSTANT string "Keep off the north quay, stranger."
CALL_COMMAND 221 2       ; SpeakString
RETURN
