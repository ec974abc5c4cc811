; The chart's Travel: the traveller books the ferry to the harbour picked
; on the chart, which the game remembers.
CALL_COMMAND 744 0       ; GetSelectedPlanet
CONSTANT string "Ferry_Harbour"
CALL_COMMAND 581 2       ; SetGlobalNumber
RETURN
