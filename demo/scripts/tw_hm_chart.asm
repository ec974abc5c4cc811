; The harbourmaster unrolls his chart of the delta: the ferries call at
; Tidewater and Orrin Bay, and the Far Shore shows on the chart though no
; ferry goes there. The chart opens on Tidewater once the talk is over.
CONSTANT int 1
CONSTANT int 0
CALL_COMMAND 742 2       ; SetPlanetAvailable(0, TRUE)
CONSTANT int 1
CONSTANT int 0
CALL_COMMAND 740 2       ; SetPlanetSelectable(0, TRUE)
CONSTANT int 1
CONSTANT int 1
CALL_COMMAND 742 2       ; SetPlanetAvailable(1, TRUE)
CONSTANT int 1
CONSTANT int 1
CALL_COMMAND 740 2       ; SetPlanetSelectable(1, TRUE)
CONSTANT int 1
CONSTANT int 2
CALL_COMMAND 742 2       ; SetPlanetAvailable(2, TRUE)
SAVE_STATE_WHOLE chart
CONSTANT float 1.0
CALL_COMMAND 7 2         ; DelayCommand(1.0, the chart)
RETURN
chart:
CONSTANT int 0
CALL_COMMAND 739 1       ; ShowGalaxyMap
RETURN
