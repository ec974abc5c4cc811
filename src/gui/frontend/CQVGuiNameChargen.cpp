/*
 * Fills, edits and hands on a character's name for one step of character generation. SetOwner has
 * to come before activation, because the owner and its mode decide both which name OnActivate
 * shows and who is told at the end. The accept button and the edit box's own accept event both
 * lead to AcceptName, which writes the creature, leaves the step and then reports to the owner.
 * Cancel and back go through HandleInputEvent, which leaves without writing the name.
 */
#include "gui/frontend/CQVGuiNameChargen.h"

#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiQuickPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

constexpr const char* kLayoutName = "NAME";
// Also played for event 42 and the second accept, not just on closing.
constexpr std::int32_t kCloseSound = 0;
constexpr std::uint8_t kFemale = 1;

} // namespace

CQVGuiNameChargen::CQVGuiNameChargen(CQVGuiDirector* director, CQVCCreature* creature)
    : CQVGuiPanel(director), m_creature(creature)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_accept, "END_BTN", true);
    BindControl(&m_edit, "NAME_BOX_EDIT", true);
    BindControl(&m_title, "MAIN_TITLE_LBL", true);
    BindControl(&m_subtitle, "SUB_TITLE_LBL", true);
    BindControl(&m_random, "BTN_RANDOM", true);
    BindControl(&m_back, "BTN_BACK", true);
    SwapButtonPlaces(m_accept, m_back);
    ReleaseLayout();
    m_accept.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiNameChargen::OnAcceptControl);
    m_accept.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiNameChargen::OnAcceptControl);
    m_random.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlEvent42);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_edit.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiNameChargen::OnAcceptControl);
    // None of the three buttons takes the focus, which leaves it to the edit box that OnActivate
    // focuses.
    for (CQVGuiButton* button : {&m_accept, &m_random, &m_back})
        button->SetFocusable(false);
    m_edit.GetText().SetMaxLength(kMaxNameLength);
    AddGamepadGlyphToCaption(m_random, 'y');
}

void CQVGuiNameChargen::SetOwner(CQVGuiPanel* owner, std::uint8_t mode)
{
    m_owner = owner;
    m_mode = mode;
}

// The mode picks the class and the cast confirms it. Mode 0, a null owner or an owner of the other
// class all give an empty name, which OnActivate answers with a generated one.
CExoText CQVGuiNameChargen::OwnerName() const
{
    if (m_mode == kModeCustom) {
        if (const auto* custom = dynamic_cast<const CQVGuiCustomPanel*>(m_owner))
            return custom->GetCharacterName();
    } else if (m_mode == kModeQuick) {
        if (const auto* quick = dynamic_cast<const CQVGuiQuickPanel*>(m_owner))
            return quick->GetCharacterName();
    }
    return CExoText();
}

void CQVGuiNameChargen::OnActivate()
{
    m_edit.SetFocus(true);
    CQVGuiPanel::OnActivate();
    const CExoText name = OwnerName();
    if (!name.IsEmpty())
        m_edit.GetText().SetText(name);
    else
        GenerateRandomName();
}

void CQVGuiNameChargen::GenerateRandomName()
{
    // Without a creature the name is a male one.
    const bool female = m_creature != nullptr && m_creature->GetStats().GetGender() == kFemale;
    // The kind is a set of bits, so one call asks for a first name of the right gender and a last
    // name together.
    const std::uint8_t kind = static_cast<std::uint8_t>(
        (female ? CQVNameGen::kKindFemaleFirstName : CQVNameGen::kKindMaleFirstName) | CQVNameGen::kKindLastName);
    m_edit.GetText().SetText(m_nameGen.GenerateRandomName(kNameRace, kind, kGeneratedLength));
}

void CQVGuiNameChargen::OnAcceptControl(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        AcceptName();
}

// AcceptName and HandleInputEvent still use m_owner and m_mode after this call, so neither may be
// cleared here.
void CQVGuiNameChargen::Leave()
{
    m_edit.SetFocus(false);
    LeaveStepPanel(*this, m_owner);
}

void CQVGuiNameChargen::AcceptName()
{
    std::string name = m_edit.GetText().GetBuffer().GetChars();
    if (name.empty()) {
        if (m_director == nullptr)
            return;
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        box.SetAllowCancel(false);
        // The box belongs to the director, so a callback left from an earlier use is cleared
        // before it is shown.
        box.SetCallback<CQVGuiPanel>(nullptr, nullptr, nullptr);
        box.SetMessageStrRef(kEmptyNameMessage);
        m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
        return;
    }
    // Only trailing spaces go: "Ann Lee  " becomes "Ann Lee".
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // The whole text goes into the first argument; it is not split at the space between first and
    // last name.
    if (m_creature != nullptr)
        m_creature->SetNames(CExoText(name.c_str()), CExoText());
    Leave();
    if (m_mode == kModeCustom) {
        if (auto* custom = dynamic_cast<CQVGuiCustomPanel*>(m_owner))
            custom->OnNameDone();
    } else if (m_mode == kModeQuick) {
        if (auto* quick = dynamic_cast<CQVGuiQuickPanel*>(m_owner))
            quick->OnNameChosen();
    }
}

void CQVGuiNameChargen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            // Without an owner the step stays open and only the sound is played.
            if (m_owner != nullptr) {
                Leave();
                if (auto* custom = dynamic_cast<CQVGuiCustomPanel*>(m_owner); custom && m_mode == kModeCustom)
                    custom->RemarkCurrentStep();
                else if (auto* quick = dynamic_cast<CQVGuiQuickPanel*>(m_owner); quick && m_mode == kModeQuick)
                    quick->RelightCurrentStep();
            }
            break;
        case GuiEvent::kEvent42:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            GenerateRandomName();
            break;
        case GuiEvent::kSecondAccept:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            break;
        default:
            break;
        }
    }
    // The base class gets the event even after Leave, so leaving must not destroy this panel.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
