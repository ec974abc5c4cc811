// The host's one load or save request, shared by client and server: the
// client fills it, the server performs it one stage per tick and records the
// result. The application host owns it and publishes it with
// SetAppLoadRequest.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

struct CAppLoadRequest {
    enum Kind : std::int32_t { kLoadModule = 1, kSaveGame = 2, kLoadSavedModule = 3 };

    std::int32_t active = 0;
    std::int32_t kind = 0;
    std::int32_t stepsDone = 0;
    std::int32_t stepsTotal = 0;
    std::int32_t started = 0;
    std::int32_t finished = 0;
    CExoText name;
    CExoText archivePath;
    CExoText currentGamePath;
    std::uint16_t resourceType = 0;
    std::int32_t result = 0;
    // Read by the client frame while a load runs: two one-shot flags it
    // clears (the second also ends the request) and the stage at which
    // the player's input is read during the load (4).
    std::int32_t firstOneShot = 0;
    std::int32_t secondOneShot = 0;
    std::int32_t loadStage = 0;
};

// Null when no host publishes one.
CAppLoadRequest* GetAppLoadRequest();
void SetAppLoadRequest(CAppLoadRequest* request);
