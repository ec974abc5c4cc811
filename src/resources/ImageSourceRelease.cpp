/*
 * Remembers, in two process-wide flags, which of two image sources should be dropped, and removes
 * the flagged ones from the resource manager when ReleasePendingImageSources is called.
 */
#include "resources/ImageSourceRelease.h"

#include "exobase/CExoText.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr const char* kMainMenuImage = "RIMS:MAINMENU";
constexpr const char* kCharGenImage = "RIMS:CHARGEN";

bool g_mainMenuReleasePending = false;
bool g_charGenReleasePending = false;

} // namespace

void SetMainMenuReleasePending(bool pending)
{
    g_mainMenuReleasePending = pending;
}

void SetCharGenReleasePending(bool pending)
{
    g_charGenReleasePending = pending;
}

bool IsMainMenuReleasePending()
{
    return g_mainMenuReleasePending;
}

bool IsCharGenReleasePending()
{
    return g_charGenReleasePending;
}

void ReleasePendingImageSources(CExoResourceManager* resources)
{
    // Without a manager the flags stay set, so a later call can still do the removal.
    if (resources == nullptr) {
        return;
    }
    if (g_mainMenuReleasePending) {
        resources->RemoveImageSource(CExoText(kMainMenuImage));
        // Cleared so that one request leads to one removal.
        g_mainMenuReleasePending = false;
    }
    if (g_charGenReleasePending) {
        resources->RemoveImageSource(CExoText(kCharGenImage));
        g_charGenReleasePending = false;
    }
}
