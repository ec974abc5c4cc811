/*
 * Stretches the layout's panel to the director's screen and centres the return label near its
 * lower edge; without a director the layout's own size is used.
 */
#include "gui/hud/CQVGuiDialogComputerCamera.h"

#include "gui/CQVGuiDirector.h"

CQVGuiDialogComputerCamera::CQVGuiDialogComputerCamera(CQVGuiDirector* director) : CQVGuiDialog(director)
{
    LoadLayout(CExoText(kLayoutName));
    const std::int32_t width = director != nullptr ? director->GetScreenWidth() : GetExtent().width;
    const std::int32_t height = director != nullptr ? director->GetScreenHeight() : GetExtent().height;
    SetExtent({GetExtent().left, GetExtent().top, width, height});
    BindControl(&m_return, CExoText("LBL_RETURN"), false);
    const CQVGuiExtent& label = m_return.GetExtent();
    // A label 200 wide on a 1024 by 768 screen lands at left 412, top 693.
    m_return.SetExtent({(width - label.width) / 2, height - kReturnFromBottom, label.width, label.height});
    AddFlags(CQVGuiPanelFlags::kPositioned);
    ReleaseLayout();
    AddControl(&m_return);
}

CQVGuiDialogComputerCamera::~CQVGuiDialogComputerCamera() = default;
