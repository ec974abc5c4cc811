#include "gui/frontend/CQVGuiMainMenu.h"

#include "platform/DisplayMetrics.h"

namespace {

constexpr const char* kLayoutName = "mainmenu";
// The width the layout is made for; a wider drawing area widens the panel.
constexpr std::int32_t kLayoutWidth = 1024;

} // namespace

CQVGuiMainMenu::CQVGuiMainMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    ApplyLayout();
}

void CQVGuiMainMenu::ApplyLayout()
{
    LoadLayout(CExoText(kLayoutName));
    AddFlags(CQVGuiPanelFlags::kPositioned);
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    if (width > kLayoutWidth) {
        CQVGuiExtent extent = GetExtent();
        extent.width = width;
        SetExtent(extent);
    }
    ReleaseLayout();
}
