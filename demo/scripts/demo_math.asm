; The demo's arithmetic: whether sides 3, 4 and 5 make a right triangle,
; from the math commands: SquareRoot(Power(3, 2) + Power(4, 2)) == 5.
; Returns 1 when they do and prints so; 0 otherwise.
; A command's arguments are pushed last first.
CONSTANT float 2.0
CONSTANT float 3.0
CALL_COMMAND 75 2        ; Power(3.0, 2.0)
CONSTANT float 2.0
CONSTANT float 4.0
CALL_COMMAND 75 2        ; Power(4.0, 2.0)
ADD ff
CALL_COMMAND 76 1        ; SquareRoot
CONSTANT float 5.0
EQUAL ff                 ; the result, left on the stack
COPY_TOP_SP -4 4
JUMP_IF_ZERO done
CONSTANT string "demo_math: 3, 4 and 5 make a right triangle"
CALL_COMMAND 1 1         ; PrintString
done:
RETURN
