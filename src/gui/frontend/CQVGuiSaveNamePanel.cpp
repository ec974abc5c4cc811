/*
 * Runs the modal dialog for a save's name: it filters typed keys, manages focus and pointer, and
 * passes the text to the save screen. Buttons and input events meet in the same two methods, Save
 * and Close. Saving closes the dialog first and then calls the owner, and a panel already waiting
 * for deletion ignores both.
 */
#include "gui/frontend/CQVGuiSaveNamePanel.h"

#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/CursorPreference.h"

namespace {

constexpr const char* kLayoutName = "savename";
// The arrow keys' codes run from 28 to 31.
constexpr std::int32_t kFirstArrow = 28;
constexpr std::int32_t kFirstPrintable = 32;

} // namespace

void CQVGuiSaveGameEditBox::OnCharacter(std::int32_t character)
{
    // Deletion, Enter and Escape as every box takes them; no other control
    // code (the arrows included) reaches a name, and the text holds at most
    // 16 characters.
    if (character >= kFirstArrow && character < kFirstPrintable)
        return;
    CQVGuiEditbox::HandleKey(character);
}

CQVGuiSaveNamePanel::CQVGuiSaveNamePanel(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_okButton, CExoText("BTN_OK"), true);
    BindControl(&m_cancelButton, CExoText("BTN_CANCEL"), true);
    BindControl(&m_nameBox, CExoText("EDITBOX"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    // Neither button can take the focus, so typing keeps going to the name box that OnActivate
    // focuses.
    m_okButton.SetFocusable(false);
    m_cancelButton.SetFocusable(false);
    ReleaseLayout();
    CenterOnScreen();
    m_okButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiSaveNamePanel::OnOk);
    m_cancelButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiSaveNamePanel::OnCancel);
    m_nameBox.GetText().SetMaxLength(CQVGuiSaveGameEditBox::kMaxNameLength);
}

CQVGuiSaveNamePanel::~CQVGuiSaveNamePanel() = default;

void CQVGuiSaveNamePanel::OnActivate()
{
    m_nameBox.SetFocus(true);
    CQVGuiPanel::OnActivate();
    if (!DontMoveCursor && m_director != nullptr) {
        // The position is saved before the pointer is warped to the panel's corner, and
        // m_pointerSaved records that there is something to restore.
        m_director->SavePointerPosition();
        m_pointerSaved = true;
        const CQVGuiExtent place = GetScreenRect();
        m_director->WarpPointer(place.left, place.top);
    }
}

void CQVGuiSaveNamePanel::OnDeactivate()
{
    CQVGuiPanel::OnDeactivate();
    // Restores only what OnActivate saved. Clearing the flag afterwards keeps a second
    // deactivation from moving the pointer again.
    if (m_pointerSaved && m_director != nullptr)
        m_director->RestorePointerPosition();
    m_pointerSaved = false;
}

void CQVGuiSaveNamePanel::Close()
{
    if (HasFlags(CQVGuiPanelFlags::kDeletePending))
        return;
    m_nameBox.SetFocus(false);
    DeleteLater();
    // Pops the stack only when this panel is on top; otherwise another dialog would be removed in
    // its place.
    if (m_director != nullptr && m_director->GetTopModalPanel() == this)
        m_director->PopModalPanel();
}

void CQVGuiSaveNamePanel::Save()
{
    if (HasFlags(CQVGuiPanelFlags::kDeletePending))
        return;
    // The text and the owner are taken into locals before Close puts the panel up for deletion.
    const CExoText name = m_nameBox.GetText().GetBuffer();
    CQVGuiSaveLoad* const owner = m_owner;
    Close();
    if (owner != nullptr)
        owner->SaveWithName(name);
}

void CQVGuiSaveNamePanel::OnOk(CQVGuiControl*)
{
    Save();
}

void CQVGuiSaveNamePanel::OnCancel(CQVGuiControl*)
{
    Close();
}

void CQVGuiSaveNamePanel::HandleInputEvent(std::int32_t event, bool)
{
    if (event == GuiEvent::kAccept || event == GuiEvent::kSecondAccept)
        Save();
    else if (event == GuiEvent::kCancel || event == GuiEvent::kBack)
        Close();
}
