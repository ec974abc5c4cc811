// The client application's core: the state behind CClientExoApp that the
// client frame, the entry and the lifecycle handlers read.
#pragma once

#include <cstdint>
#include <memory>

#include "client/CQVClientOptions.h"

class CExoResourceManager;
class CQVCModule;
class CQVGuiDirector;
class CQVGuiInGameDirector;
class CNetLayer;

class CClientAppCore {
public:
    CClientAppCore();
    ~CClientAppCore();

    // Makes and publishes the program's resource manager, unless one is
    // published already, and adds the sources every session reads from: the
    // loose-file folders, the key file "HD0:CHITIN", the patch and texture
    // archives and the global resource image. A source that is absent is
    // left out.
    void AddResourceSources();
    // Removes those sources again and deletes the manager when it made it.
    void RemoveResourceSources();

    // Set while the movie ".\movies\55.bik" is queued; display changes then
    // use 640 x 480 x 32.
    std::int32_t specialMovie = 0;
    // The loaded client module, null when none is loaded.
    CQVCModule* loadedModule = nullptr;
    // Set while the ending plays its own music, so that movies play silent.
    std::int32_t endMovieMusic = 0;

    std::uint8_t pauseBits = 0;
    std::uint32_t inputLockReasons = 0;
    bool inputActive = false;
    bool textEntryActive = false;
    bool moviePlaying = false;
    bool inputMappingsLoaded = false;
    bool quitRequested = false;
    std::int32_t loadBarShares[5] = {0, 0, 0, 0, 0};

    std::unique_ptr<CQVClientOptions> options;
    // The GUI directors belong to the GUI layer, which sets them when it
    // makes them.
    CQVGuiDirector* guiDirector = nullptr;
    CQVGuiInGameDirector* inGameGuiDirector = nullptr;
    std::unique_ptr<CNetLayer> netLayer;
    // The resource manager the core made; null when it found one published.
    std::unique_ptr<CExoResourceManager> resourceManager;
};
