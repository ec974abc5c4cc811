// What the module holds while it writes its state into the game in
// progress: the archive, the information file being built and the ids of
// the players' creatures the area left out of its instance state.
#pragma once

#include <memory>
#include <vector>

#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSModule.h"

struct CQVSModule::SaveState {
    CExoText archiveName;
    CExoEncapsulatedFileWriter writer;
    CResGFF ifo;
    CResGFFStruct root;
    std::vector<ObjectId> playerCreatures;
    // Set by the first part that could not be written: the archive is then
    // never put in place.
    bool failed = false;
};
