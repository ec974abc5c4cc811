#include "client/CClientAppCore.h"

#include "client/CClientGuiLink.h"
#include "platform/DisplayMetrics.h"

namespace {

GuiDirectorMaker g_guiDirectorMaker = nullptr;

} // namespace

void SetGuiDirectorMaker(GuiDirectorMaker maker)
{
    g_guiDirectorMaker = maker;
}

GuiDirectorMaker GetGuiDirectorMaker()
{
    return g_guiDirectorMaker;
}

void CClientAppCore::StartGuiDirector(CClientExoApp& client)
{
    if (g_guiDirectorMaker == nullptr || ownGuiDirector != nullptr)
        return;
    ownGuiDirector = g_guiDirectorMaker(client);
    guiDirector = ownGuiDirector.get();
    if (guiDirector == nullptr)
        return;
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    guiDirector->SetScreenSize(width, height);
    guiDirector->WarpPointer(width / 2, height / 2);
    // The cursor's model is made with the display it is drawn on (the
    // display change makes it); here it gets its picture.
    guiDirector->SetCursor(guiDirector->GetCursorIndex(), false, false);
    guiDirector->LoadGuiSounds();
}

void CClientAppCore::DeleteGuiDirector()
{
    guiDirector = nullptr;
    ownGuiDirector.reset();
}
