// The main menu's and character generation's resource images
// ("RIMS:MAINMENU", "RIMS:CHARGEN") are let go only once the GUI has left
// them: a screen marks its image for release, and the GUI removes each
// marked image from the resource manager (clearing its mark) after its
// input dispatch and whenever one of its 3D scenes goes.
#pragma once

class CExoResourceManager;

void SetMainMenuReleasePending(bool pending);
void SetCharGenReleasePending(bool pending);
bool IsMainMenuReleasePending();
bool IsCharGenReleasePending();
// Removes the marked images from the manager; nothing without one.
void ReleasePendingImageSources(CExoResourceManager* resources);
