/*
 * Steps a message box through a list of pages. ShowPages starts through ShowMessage, which resets
 * the list, index and anchor, so SetAnchor has to come after either of them. OK and Cancel events
 * turn pages while there is one in that direction; other events, and OK on the last page, go to
 * the base box.
 */
#include "minigames/CQVGuiTutorial.h"

#include "gui/CQVGuiDirector.h"

namespace {

constexpr std::int32_t kPageSound = 0;

} // namespace

CQVGuiTutorial::CQVGuiTutorial(CQVGuiDirector* director, bool enabled) : CQVGuiMessageBox(director), m_enabled(enabled)
{
}

std::uint32_t CQVGuiTutorial::GetCurrentPageStrRef() const
{
    return m_current < m_pages.size() ? m_pages[m_current] : 0;
}

void CQVGuiTutorial::ShowMessage(std::uint32_t page, std::int32_t okCaption, std::int32_t cancelCaption)
{
    m_pages.clear();
    m_current = 0;
    m_anchor = nullptr;
    // A box still on its way out of an earlier hint goes now, so that it
    // can come up again at once.
    if ((GetFlags() & CQVGuiPanelFlags::kRemovalBits) != 0) {
        ClearFlags(CQVGuiPanelFlags::kRemovalBits | CQVGuiPanelFlags::kRemoveAfterDraw);
        if (m_director != nullptr)
            m_director->RemovePanel(this);
    }
    // The reset above runs for a disabled box too, so after this call it has no pages and its
    // current page string is 0.
    if (!m_enabled)
        return;
    m_pages.push_back(page);
    if (okCaption == kKeepCaption && cancelCaption == kNoCancelStrRef) {
        SetAllowCancel(false);
        SetOkButtonStrRef(kNextStrRef);
    } else {
        SetAllowCancel(true);
        if (okCaption != kKeepCaption)
            SetOkButtonStrRef(static_cast<std::uint32_t>(okCaption));
        SetCancelButtonStrRef(static_cast<std::uint32_t>(cancelCaption));
    }
    SetMessageStrRef(page);
    if (m_director != nullptr)
        m_director->AddPanel(this, CQVGuiDirector::kAddModal, true);
}

void CQVGuiTutorial::ShowPages(const std::uint32_t* pages, std::size_t count)
{
    if (!m_enabled || pages == nullptr || count == 0)
        return;
    ShowMessage(pages[0], kKeepCaption, kNoCancelStrRef);
    // ShowMessage has already stored the first page, so the rest are added from the second on.
    m_pages.insert(m_pages.end(), pages + 1, pages + count);
    // Set while Cancel is still off, ready for the second page, which turns it on.
    SetCancelButtonStrRef(kBackStrRef);
}

void CQVGuiTutorial::ShowCurrentPage()
{
    SetMessageStrRef(m_pages[m_current]);
    // The box hangs by its bottom edge, so it is placed again in case the new text changed its
    // height.
    Reanchor();
}

void CQVGuiTutorial::Reanchor()
{
    if (m_anchor == nullptr)
        return;
    CQVGuiExtent anchor = m_anchor->GetExtent();
    if (const CQVGuiPanel* panel = m_anchor->GetOwnerPanel()) {
        const CQVGuiExtent screen = panel->GetScreenRect();
        anchor.left += screen.left;
        anchor.top += screen.top;
    }
    // An anchor at (100, 300) in a panel at (20, 10) lies at (120, 310) on screen; a box 80 high
    // then goes to left 120, top 230.
    CQVGuiExtent box = GetExtent();
    box.left = anchor.left;
    box.top = anchor.top - box.height;
    SetExtent(box);
}

void CQVGuiTutorial::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The test adds 1 to the index because size() - 1 is unsigned and would wrap round on an empty
    // list.
    if (pressed && (event == GuiEvent::kAccept || event == GuiEvent::kMessageOk) && m_current + 1 < m_pages.size()) {
        if (m_director != nullptr)
            m_director->PlayGuiSound(kPageSound);
        ++m_current;
        SetAllowCancel(true);
        ShowCurrentPage();
        return;
    }
    if (pressed &&
        (event == GuiEvent::kCancel || event == GuiEvent::kBack || event == GuiEvent::kMessageCancel) &&
        m_current > 0 && m_current < m_pages.size()) {
        if (m_director != nullptr)
            m_director->PlayGuiSound(kPageSound);
        --m_current;
        if (m_current == 0)
            SetAllowCancel(false);
        ShowCurrentPage();
        return;
    }
    CQVGuiMessageBox::HandleInputEvent(event, pressed);
}
