/*
 * Lists entries that are members of the panel, so showing abilities creates no new ones:
 * SetAbilities fills the first few and hands the list pointers to them. The constructor has
 * already styled them after the list's prototype. HandleInputEvent takes the closing events for
 * the box as a whole, and the removal it asks for is deferred rather than done inside the handler.
 */
#include "gui/ingame/CQVGuiSkillInfoBox.h"

#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

constexpr const char* kLayoutName = "skillinfo";
constexpr std::int8_t kListSound = 1;
constexpr std::int32_t kCloseSound = 0;

} // namespace

CQVGuiSkillInfoBox::CQVGuiSkillInfoBox(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(kLayoutName);
    BindControl(&m_list, "LB_SKILLS", true);
    BindControl(&m_message, "LBL_MESSAGE", true);
    BindControl(&m_ok, "BTN_OK", true);
    ReleaseLayout();
    // Up and down move the view: nothing here is chosen.
    m_list.SetListFlag(CQVGuiListBox::kScrollOnly, true);
    m_list.SetListSound(kListSound);
    m_list.SetEnabled(false);
    CQVGuiControl* const prototype = m_list.GetPrototype();
    const CQVGuiLabelHilight* const style = prototype != nullptr ? prototype->AsLabelHilight() : nullptr;
    // The frame takes its thickness from both sides: a list 300 wide with a frame of 4 leaves 292
    // for an entry.
    const std::int32_t width = m_list.GetExtent().width - 2 * m_list.GetFrame().GetStyle().GetDimension();
    for (CQVGuiInGameSkillEntry& entry : m_entries) {
        // Without a highlight label as prototype the entries keep the style they were built with.
        if (style != nullptr)
            entry.ApplyListStyle(style->GetText().GetStyle(), style->GetBorder().GetStyle(),
                                 style->GetHilightBorder().GetStyle(), width);
    }
    m_ok.SetFocusable(false);
    m_ok.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlAccept);
    CenterOnScreen();
}

CQVGuiSkillInfoBox::~CQVGuiSkillInfoBox()
{
    // m_entries is declared after m_list and so is destroyed first; the list must drop its
    // pointers before that.
    m_list.ClearItems();
}

void CQVGuiSkillInfoBox::SetAbilities(const std::vector<std::int32_t>& ids, std::int32_t kind)
{
    std::vector<CQVGuiControl*> items;
    // Ids past the tenth are dropped, and an empty vector gives an empty list.
    for (std::size_t index = 0; index < ids.size() && index < kEntries; ++index) {
        m_entries[index].SetAbility(ids[index], kind);
        items.push_back(&m_entries[index]);
    }
    m_list.SetItems(items, false, true, false);
    SetFocusedControl(&m_list, false);
}

void CQVGuiSkillInfoBox::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kAccept || event == GuiEvent::kCancel || event == GuiEvent::kSecondAccept ||
                    event == GuiEvent::kBack)) {
        if (CQVGuiDirector* const director = GetDirector())
            director->PlayGuiSound(kCloseSound);
        // A removal with deletion already asked for goes ahead.
        if (!HasFlags(CQVGuiPanelFlags::kDeletePending))
            RemoveLater();
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
