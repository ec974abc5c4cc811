/*
 * Two parallel lists, one of portrait rows and one of the head that goes with each row, share one
 * index, and browsing moves that index. ApplyCurrentChoice carries the indexed pair onto the
 * creature, so the creature itself is the preview and the opening face has to be remembered for
 * backing out. Buttons, keys and sticks all end in HandleInputEvent, which leads to Browse, Accept
 * or Back. Accept and Back leave the panel first and then report to the owner given through
 * SetOwner. Draw keeps the creature in this panel's scene and times its idle gestures.
 */
#include "gui/frontend/CQVGuiPortraitCharGen.h"

#include <algorithm>

#include "client/CQVCCreature.h"
#include "exobase/Quaternion.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiQuickPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/WinRuntime.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/C2DA.h"

namespace {

constexpr const char* kLayoutName = "PORTCUST";
constexpr const char* kTable = "PORTRAITS";
constexpr const char* kRoomModel = "gui3D_room";
constexpr const char* kLightModel = "cghead_light";
// Each tag is bound to the m_bevels entry of the same index, and the loop runs for as many tags as
// stand here. m_bevels holds five labels, so a further tag needs a larger array too.
constexpr const char* kBevelTags[] = {"LBL_BEVEL_L", "LBL_BEVEL_M", "LBL_BEVEL_R", "LBL_BEVEL_T", "LBL_BEVEL_B"};
constexpr float kPortraitBorderAlpha = 0.7f;
constexpr float kBevelBorderAlpha = 0.3f;
constexpr std::int32_t kCloseSound = 0;
constexpr std::int32_t kBrowseSound = 1;
// The head turns to an idle animation every 1.00 to 3.99 seconds.
constexpr std::int32_t kIdleSpreadHundredths = 300;
constexpr float kLeastIdleSeconds = 1.0f;
constexpr std::int32_t kNoValue = -1;
// A chosen face holds still until the next idle gesture.
constexpr int kHoldFlags = 2;
// The shoulder buttons browse too.
constexpr std::int32_t kShoulderLeft = 53;
constexpr std::int32_t kShoulderRight = 54;

// The appearance column a class's heads are listed in.
const char* AppearanceColumnOf(std::uint8_t classId)
{
    switch (classId) {
    case 0:
        return "Appearance_L";
    case 2:
        return "Appearance_S";
    default:
        return "AppearanceNumber";
    }
}

// The fallback stands in whenever GetInt reports failure, even if the call wrote something into
// value.
std::int32_t IntOr(const C2DA& table, int row, const char* column, std::int32_t fallback)
{
    std::int32_t value = fallback;
    return table.GetInt(row, CExoText(column), value) ? value : fallback;
}

} // namespace

// The order matters. The opening portrait and appearance are noted before ApplyCurrentChoice can
// change them, the choices are built before one is applied, and the scene and its camera are set
// up before the head is placed in front of that camera. If the creature's portrait is not among
// the choices, the index stays 0 and the first offered face is put on right away.
CQVGuiPortraitCharGen::CQVGuiPortraitCharGen(CQVGuiDirector* director, CQVCCreature* creature)
    : CQVGuiPanel(director), m_creature(creature)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, "MAIN_TITLE_LBL", true);
    BindControl(&m_subtitle, "SUB_TITLE_LBL", true);
    BindControl(&m_portrait, "LBL_PORTRAIT", true);
    BindControl(&m_head, "LBL_HEAD", true);
    for (std::size_t index = 0; index < std::size(kBevelTags); ++index) {
        BindControl(&m_bevels[index], kBevelTags[index], true);
        m_bevels[index].GetBorder().GetStyle().SetAlpha(kBevelBorderAlpha);
    }
    BindControl(&m_back, "BTN_BACK", true);
    BindControl(&m_accept, "BTN_ACCEPT", true);
    BindControl(&m_previous, "BTN_ARRL", true);
    BindControl(&m_next, "BTN_ARRR", true);
    m_portrait.GetBorder().GetStyle().SetAlpha(kPortraitBorderAlpha);
    SwapButtonPlaces(m_back, m_accept);
    ReleaseLayout();

    if (m_creature != nullptr) {
        const CQVCCreatureStats& stats = m_creature->GetStats();
        m_openingPortraitId = stats.PortraitId;
        m_openingAppearance = stats.AppearanceType;
        BuildChoices(stats.GetGender());
    }
    m_currentIndex = std::max(m_currentIndex, 0);

    CQVGuiScene& scene = m_head.GetScene();
    if (Scene* const world = scene.GetScene())
        world->BuildRooms(kRoomModel, Vector{0.0f, 0.0f, 0.0f}, Quaternion{});
    // The camera hangs on a hook of the light model, so without that model it gets neither its
    // place nor its field of view. Gender 0 uses the male hook and any other value the female one.
    if (Gob* light = scene.AddModel(kLightModel, -1)) {
        light->PlayAnimation("default", 0, 1.0f, 0.0f);
        const bool female = m_creature != nullptr && m_creature->GetStats().GetGender() != 0;
        if (Camera* camera = scene.GetCamera()) {
            camera->AttachToPart(light, female ? "camerahookf" : "camerahookm", Gob::kAttachTranslate);
            camera->SetFieldOfView(kHeadFieldOfView);
        }
    }
    for (CQVGuiButton* button : {&m_back, &m_accept, &m_previous, &m_next})
        button->SetFocusable(false);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_accept.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlAccept);
    m_next.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiPortraitCharGen::OnNext);
    m_previous.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiPortraitCharGen::OnPrevious);
    ApplyCurrentChoice();
    // Left at zero, the timer would fire in the first Draw; OnActivate arms it with a real delay.
    m_idleTimer = 0.0f;
    AddGamepadGlyphToCaption(m_back, 'b');
    AddGamepadGlyphToCaption(m_accept, 'a');
}

// The scene belongs to m_head and goes with this panel, so the creature is taken out of it first.
// If another view has already taken the creature, it is left where it is.
CQVGuiPortraitCharGen::~CQVGuiPortraitCharGen()
{
    // The hub takes the model back in its next frame.
    if (m_creature != nullptr && m_creature->GetScene() == m_head.GetScene().GetScene())
        m_creature->AttachToScene(nullptr);
}

// The mode has to fit the owner's type. Accept and Back pick a dynamic_cast by the mode, and on a
// mismatch the cast gives null and the owner hears nothing. Back does nothing at all until an
// owner is set.
void CQVGuiPortraitCharGen::SetOwner(CQVGuiPanel* owner, std::uint8_t mode)
{
    m_owner = owner;
    m_mode = mode;
}

// Both lists are filled in step, so one index serves both. The head column is picked by the class
// in slot 0.
void CQVGuiPortraitCharGen::BuildChoices(std::uint8_t gender)
{
    m_portraitRows.clear();
    m_appearanceNumbers.clear();
    C2DA table(CResName(kTable), false);
    if (!table.LoadTable() || m_creature == nullptr)
        return;
    const CQVCCreatureStats& stats = m_creature->GetStats();
    const char* column = AppearanceColumnOf(stats.GetClassId(0));
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (IntOr(table, row, "Sex", kNoValue) != gender || IntOr(table, row, "ForPC", 0) != 1)
            continue;
        // The index counts offered rows, not table rows. If rows 2, 5 and 9 are offered and the
        // creature has portrait 9, the list holds two entries at this point and the index becomes
        // 2.
        if (row == stats.PortraitId)
            m_currentIndex = static_cast<std::int32_t>(m_portraitRows.size());
        m_portraitRows.push_back(row);
        m_appearanceNumbers.push_back(IntOr(table, row, column, kNoValue));
    }
}

void CQVGuiPortraitCharGen::ApplyCurrentChoice()
{
    if (m_creature == nullptr)
        return;
    CQVCCreatureStats& stats = m_creature->GetStats();
    // Without a matching row the creature keeps the face it has.
    const auto index = static_cast<std::size_t>(m_currentIndex);
    // The head is rebuilt only when the portrait really changes. The portrait picture and the
    // placing below run either way, which is how the first call from the constructor shows an
    // unchanged face.
    if (index < m_portraitRows.size() && m_portraitRows[index] != stats.PortraitId) {
        stats.SetPortraitId(static_cast<std::uint16_t>(m_portraitRows[index]));
        CQVCCreature::AppearanceRecord record = m_creature->GetAppearanceRecord();
        record.appearance = static_cast<std::uint16_t>(m_appearanceNumbers[index]);
        m_creature->SetAppearanceRecord(record);
        m_creature->ApplyAppearanceChange(CQVCCreature::kRebuildHead);
        m_creature->PlayGuiAnimation("pause1", kHoldFlags);
    }
    m_portrait.GetBorder().GetStyle().SetFill(stats.GetPortraitResName(0), false);
    PlaceHead();
}

// Reads m_creature without a test; both callers have checked it for null.
void CQVGuiPortraitCharGen::PlaceHead()
{
    CQVGuiScene& scene = m_head.GetScene();
    m_creature->PlaceInGuiScene(scene.GetScene(), scene.GetCamera(), CQVCCreature::kGuiHeadView);
}

// Moves the index by one place, going round at both ends.
void CQVGuiPortraitCharGen::Browse(std::int32_t step)
{
    if (m_director != nullptr)
        m_director->PlayGuiSound(kBrowseSound);
    const auto count = static_cast<std::int32_t>(m_portraitRows.size());
    if (count == 0)
        return;
    // Adding count keeps the sum from going negative, since % would keep the sign. With 5 faces, a
    // step of -1 from 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from 4 gives 10 % 5 = 0. A
    // count of zero must have returned before this division.
    m_currentIndex = (m_currentIndex + step + count) % count;
    ApplyCurrentChoice();
}

// The arrow button is turned into the matching key event, so it gets the same sound and the same
// path as the keyboard. The release of the button is ignored.
void CQVGuiPortraitCharGen::OnPrevious(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        HandleInputEvent(GuiEvent::kLeft, true);
}

void CQVGuiPortraitCharGen::OnNext(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        HandleInputEvent(GuiEvent::kRight, true);
}

void CQVGuiPortraitCharGen::Leave()
{
    LeaveStepPanel(*this, nullptr);
}

// Writes the indexed pair into the stats for good, then leaves and tells the owner.
void CQVGuiPortraitCharGen::Accept()
{
    if (m_creature != nullptr) {
        CQVCCreatureStats& stats = m_creature->GetStats();
        stats.Portrait = CResName();
        const auto index = static_cast<std::size_t>(m_currentIndex);
        if (index < m_portraitRows.size()) {
            stats.SetPortraitId(static_cast<std::uint16_t>(m_portraitRows[index]));
            stats.AppearanceType = static_cast<std::uint16_t>(m_appearanceNumbers[index]);
        } else {
            // No choice was offered: the name follows the id the character has.
            stats.SetPortraitId(stats.PortraitId);
        }
    }
    // m_mode and m_owner are read after this call, and HandleInputEvent still calls the base class
    // after that, so leaving must not destroy the panel on the spot.
    Leave();
    if (m_mode == kModeCustom) {
        if (auto* custom = dynamic_cast<CQVGuiCustomPanel*>(m_owner))
            custom->OnPortraitDone();
    } else if (m_mode == kModeQuick) {
        if (auto* quick = dynamic_cast<CQVGuiQuickPanel*>(m_owner))
            quick->OnPortraitChosen();
    }
}

// Needs a creature, which Back checks. If the portrait never changed there is nothing to undo and
// the head is not rebuilt.
void CQVGuiPortraitCharGen::RestoreOpeningFace()
{
    CQVCCreatureStats& stats = m_creature->GetStats();
    if (stats.PortraitId == m_openingPortraitId)
        return;
    stats.SetPortraitId(static_cast<std::uint16_t>(m_openingPortraitId));
    CQVCCreature::AppearanceRecord record = m_creature->GetAppearanceRecord();
    record.appearance = m_openingAppearance;
    m_creature->SetAppearanceRecord(record);
    m_creature->ApplyAppearanceChange(CQVCCreature::kRebuildHead);
    m_portrait.GetBorder().GetStyle().SetFill(stats.GetPortraitResName(0), false);
}

void CQVGuiPortraitCharGen::Back()
{
    if (m_owner == nullptr)
        return;
    if (m_creature != nullptr) {
        // When the opening face is one of the choices, going back is just browsing to it.
        // Otherwise no index stands for it, and the noted id and appearance are put back directly.
        const auto opening = std::find(m_portraitRows.begin(), m_portraitRows.end(), m_openingPortraitId);
        if (opening != m_portraitRows.end()) {
            m_currentIndex = static_cast<std::int32_t>(opening - m_portraitRows.begin());
            ApplyCurrentChoice();
        } else {
            RestoreOpeningFace();
        }
    }
    Leave();
    if (m_mode == kModeCustom) {
        if (auto* custom = dynamic_cast<CQVGuiCustomPanel*>(m_owner))
            custom->RemarkCurrentStep();
    } else if (m_mode == kModeQuick) {
        if (auto* quick = dynamic_cast<CQVGuiQuickPanel*>(m_owner))
            quick->RelightCurrentStep();
    }
}

void CQVGuiPortraitCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kAccept:
        case GuiEvent::kSecondAccept:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            Accept();
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            Back();
            break;
        case GuiEvent::kLeft:
        case kShoulderLeft:
        case GuiEvent::kStickLeft:
            Browse(-1);
            break;
        case GuiEvent::kRight:
        case kShoulderRight:
        case GuiEvent::kStickRight:
            Browse(1);
            break;
        default:
            break;
        }
    }
    // The base class gets the event even after Accept or Back has left the panel.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiPortraitCharGen::ArmIdleTimer()
{
    // A draw of 250, for example, gives 2.50 + 1.00 = 3.5 seconds.
    m_idleTimer = static_cast<float>(Zel::rand() % kIdleSpreadHundredths) / 100.0f + kLeastIdleSeconds;
}

void CQVGuiPortraitCharGen::OnActivate()
{
    ArmIdleTimer();
}

void CQVGuiPortraitCharGen::Draw(float timeStep)
{
    if (m_creature != nullptr) {
        // The creature can stand in one scene at a time, and another view may have taken it since
        // the last frame, so it is fetched back before drawing.
        if (m_creature->GetScene() != m_head.GetScene().GetScene())
            PlaceHead();
        m_idleTimer -= timeStep;
        if (m_idleTimer <= 0.0f) {
            m_creature->PlayGuiIdleGesture((Zel::rand() & 1) == 0 ? "pause2" : "listen");
            ArmIdleTimer();
        }
    }
    CQVGuiPanel::Draw(timeStep);
}
