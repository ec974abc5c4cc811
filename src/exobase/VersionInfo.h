// The program's identity texts: build number, version, product title and a
// notice. The entry fills them when it creates the render window, adds the
// renderer's version to the build number and takes the window title from the
// product title.
#pragma once

#include "exobase/CExoText.h"

struct VersionInfo {
    CExoText buildNumber;
    CExoText version;
    CExoText productTitle;
    CExoText notice;
};

// The program-wide texts; empty until SetVersionInfo.
VersionInfo& GetVersionInfo();
void SetVersionInfo();
