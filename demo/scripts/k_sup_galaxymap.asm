; The chart's Travel: the traveller books the ferry to the harbour picked
; on the chart, which the game remembers, and the demo's tale ends there:
; the end credits roll over the harbour's song, once a game.
CALL_COMMAND 744 0       ; GetSelectedPlanet
CONSTANT string "Ferry_Harbour"
CALL_COMMAND 581 2       ; SetGlobalNumber
CONSTANT string "ziv_izize_diri"
CONSTANT int 1
CALL_COMMAND 518 2       ; ShowEndGameCredits(TRUE, the song)
RETURN
