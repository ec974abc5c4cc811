// What the server asks of the program that hosts it: a picture of the game
// view for a save, and the frames a save draws between its stages so that
// the display stays alive while the save holds the frame loop. The host lies
// above the server's layer, so it installs an implementation of this when
// it is made and the server reaches it through GetServerHostLink. Without
// one installed (a server without a program around it) no picture is taken
// and no frame is drawn.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CServerHostLink {
public:
    virtual ~CServerHostLink() = default;

    // Writes a 256 x 256 24-bit TGA thumbnail of the scene under the path
    // (".tga" added); nothing where there is no scene camera or GL view to
    // take it from.
    virtual void SaveScreenshot(const CExoText& path) = 0;
    // Draws the GUI once with the frame time in seconds.
    virtual void DrawGui(float timeStep) = 0;
    // Runs one loading frame with the frame time in seconds.
    virtual void PumpLoadingFrame(float timeStep) = 0;
    // The program's start time in milliseconds; 0 where no program tells.
    virtual std::uint32_t GetStartTicks() const { return 0; }
};

CServerHostLink* GetServerHostLink();
void SetServerHostLink(CServerHostLink* link);
