; The landing steps' enter script: runs as a creature steps onto them.
CONSTANT string "tw_steps_enter: someone is on the landing steps"
CALL_COMMAND 1 1         ; PrintString
RETURN
