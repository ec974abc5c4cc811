// The class selection of a new game: the player picks one of the ready
// characters, which opens the character-generation hub with a creature of
// that class; when the hub finishes, this panel starts the game with the
// character.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiClassSelection : public CQVGuiPanel {
public:
    explicit CQVGuiClassSelection(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // Starts the server and the first module with the character the hub
    // built.
    virtual void StartNewGame() {}
};
