/*
 * Fills six character slots during construction, each with a button, a 3D view and a creature made
 * from a random portrait row, while a load bar moves on. A press changes the selected flag and
 * timer of the slots and the two text labels; Draw then passes each slot to Animate, which moves
 * the button and view frame by frame. m_chosen points to a creature its slot owns: a press sets
 * it, character generation receives it and StartNewGame saves it. The constructor brings the load
 * screen up and OnActivate takes it down, so activation must follow construction.
 */
#include "gui/frontend/CQVGuiClassSelection.h"

#include <cmath>
#include <cstdio>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/DeviceServices.h"
#include "platform/WinRuntime.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "resources/ImageSourceRelease.h"
#include "server/app/CServerHostLink.h"

namespace {

constexpr const char* kLayoutName = "classsel";
constexpr const char* kLoadScreenName = "classsel";
constexpr const char* kCharGenImage = "CHARGEN";
constexpr const char* kCharGenImageSource = "RIMS:CHARGEN";
constexpr std::uint16_t kTypeRim = 3002;
constexpr const char* kPortraitsTable = "PORTRAITS";
constexpr const char* kNewCharacter = "temp";
constexpr float kLoadingFrameSeconds = 1.0f / 30.0f;
constexpr float kModelFieldOfView = 22.726f;
// The share of the load bar each slot's two steps take.
constexpr float kSlotProgressStep = 6.25f;
constexpr std::int32_t kBackDelayMilliseconds = 500;
constexpr std::int32_t kEventStickLeft = 53;
constexpr std::int32_t kEventStickRight = 54;
constexpr std::uint32_t kBodyAndHead = 3;

const Vector kNormalBorderColour{0.0f, 0.66f, 0.98f};
const Vector kHighlightBorderColour{0.98f, 1.0f, 0.0f};

// Gives null for a missing director as well as for a missing client, so callers need a single
// test.
CClientExoApp* ClientOf(const CQVGuiDirector* director)
{
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

// The index is the slot number, so entry 0 belongs to "BTN_SEL1". BuildSlot, the portrait choice
// and the label texts all read this table by that index, and its order therefore decides which
// character stands behind which button.
const std::array<ClassChoiceEntry, CQVGuiClassSelection::kSlots>& CQVGuiClassSelection::GetClassChoices()
{
    static const std::array<ClassChoiceEntry, kSlots> choices{{
        {2, 0, 85, 32109},
        {1, 0, 85, 32110},
        {0, 0, 85, 32111},
        {0, 1, 83, 32111},
        {1, 1, 83, 32110},
        {2, 1, 83, 32109},
    }};
    return choices;
}

const char* CQVGuiClassSelection::GetAppearanceColumn(std::uint8_t classId)
{
    switch (classId) {
    case 0:
        return "Appearance_L";
    case 2:
        return "Appearance_S";
    // Class 1 comes here, as does any value other than 0 and 2.
    default:
        return "AppearanceNumber";
    }
}

std::uint32_t CQVGuiClassSelection::GetClassNameStrRef(std::uint8_t classId)
{
    switch (classId) {
    case 1:
        return 133;
    case 2:
        return 135;
    // Class 0 comes here. The string numbers do not follow the class numbers: 1 has 133, 0 has 134
    // and 2 has 135.
    default:
        return 134;
    }
}

CQVGuiClassSelection::CQVGuiClassSelection(CQVGuiDirector* director, const CExoText& moduleName)
    : CQVGuiPanel(director)
{
    if (CClientExoApp* const client = ClientOf(director)) {
        client->SetLoadScreenImage(CExoText(kLoadScreenName));
        client->SetLoadScreenHint(0);
        client->ShowLoadScreen(0, 0, 0);
    }
    if (CServerHostLink* const host = GetServerHostLink())
        host->PumpLoadingFrame(kLoadingFrameSeconds);
    CExoResourceManager* const manager = GetExoResourceManager();
    // The result is kept because the destructor asks for the release only when the source was
    // really added.
    if (manager != nullptr && manager->HasResource(CResName(kCharGenImage), kTypeRim))
        m_imageSourceAdded = manager->AddImageSource(CExoText(kCharGenImageSource));
    ShowProgress(6);
    ShowProgress(12);
    // The layout must be loaded before the first BindControl, in BuildSlot, and is released only
    // after the last one below.
    LoadLayout(CExoText(kLayoutName));

    // The player rows of each gender, in table order.
    C2DA portraits(CResName(kPortraitsTable), false);
    // Without the table both row lists stay empty. The slots are still built, but with no portrait
    // row and with the appearance the creature already has.
    const bool loaded = portraits.LoadTable();
    std::vector<std::int32_t> rows[2];
    for (std::int32_t row = 0; loaded && row < portraits.GetRowCount(); ++row) {
        std::int32_t forPlayer = 0;
        std::int32_t sex = -1;
        if (!portraits.GetInt(row, CExoText("ForPC"), forPlayer) || forPlayer == 0 ||
            !portraits.GetInt(row, CExoText("Sex"), sex))
            continue;
        // The value is used as an index into two lists, so rows with another "Sex" are left out.
        if (sex == 0 || sex == 1)
            rows[sex].push_back(row);
    }
    ShowProgress(18);
    // BuildSlot removes rows from these copies; the full lists in rows stay whole for a refill.
    // With two rows of gender 0, slots 0 and 1 use them up and slot 2 picks from both again.
    std::vector<std::int32_t> available[2] = {rows[0], rows[1]};
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        const std::uint8_t gender = GetClassChoices()[static_cast<std::size_t>(slot)].gender;
        // A table with fewer player rows of a gender than slots gives its
        // rows again once each has been taken.
        if (available[gender].empty())
            available[gender] = rows[gender];
        BuildSlot(slot, available[gender], loaded ? &portraits : nullptr);
    }
    BindControl(&m_instructionLabel, CExoText("LBL_INSTRUCTION"), true);
    BindControl(&m_titleLabel, CExoText("LBL_CHAR_GEN"), true);
    BindControl(&m_descriptionLabel, CExoText("LBL_DESC"), true);
    BindControl(&m_classLabel, CExoText("LBL_CLASS"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    ReleaseLayout();
    m_backButton.SetFocusable(false);
    m_backButton.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    // This button is not bound to the layout like the others, so its owner is set by hand.
    m_restingFocus.SetOwner(this);
    m_moduleName = moduleName;
    ShowProgress(100);
}

CQVGuiClassSelection::~CQVGuiClassSelection()
{
    // The body of a destructor runs before the members go, so all creatures are gone while every
    // view and its scene still exist.
    for (Slot& slot : m_slots)
        slot.creature.reset();
    if (m_imageSourceAdded)
        SetCharGenReleasePending(true);
}

// Moves the bar, then lets the server host run one loading frame of a thirtieth of a second. The
// constructor calls it between its long steps; a missing client or host is passed over.
void CQVGuiClassSelection::ShowProgress(std::int32_t position)
{
    if (CClientExoApp* const client = ClientOf(m_director))
        client->SetLoadBarPosition(position, 0);
    if (CServerHostLink* const host = GetServerHostLink())
        host->PumpLoadingFrame(kLoadingFrameSeconds);
}

// Binds, styles and fills one slot. The control tags count from 1, so index 0 takes "BTN_SEL1" and
// "3D_MODEL1". The picked row is removed from rows, which the caller shares among slots of one
// gender.
void CQVGuiClassSelection::BuildSlot(std::int32_t index, std::vector<std::int32_t>& rows, const C2DA* portraits)
{
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    char tag[32];
    std::snprintf(tag, sizeof tag, "BTN_SEL%d", index + 1);
    BindControl(&slot.button, CExoText(tag), true);
    std::snprintf(tag, sizeof tag, "3D_MODEL%d", index + 1);
    BindControl(&slot.view, CExoText(tag), true);
    // The model stands inside its button: a tap on it is the button's.
    slot.view.SetPointerTransparent(true);
    slot.button.GetBorder().GetStyle().SetColour(kNormalBorderColour);
    slot.button.GetHilightBorder().GetStyle().SetColour(kHighlightBorderColour);
    slot.button.GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    slot.button.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiClassSelection::OnClassButtonHighlighted);
    slot.button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiClassSelection::OnClassButtonActivated);
    slot.button.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiClassSelection::OnClassButtonActivated);
    slot.selected = 0;

    // The scene gets its room and camera first, because MakePreviewCreature places the creature by
    // both. Without the body model the camera keeps the position and field of view it has.
    CQVGuiScene& scene = slot.view.GetScene();
    if (Scene* const world = scene.GetScene())
        world->BuildRooms("gui3D_room", Vector{0.0f, 0.0f, 0.0f}, Quaternion{});
    if (Gob* const body = scene.AddModel("cgbody_light", -1)) {
        if (Camera* const camera = scene.GetCamera()) {
            camera->AttachToPart(body, "camerahook", Gob::kAttach);
            camera->SetFieldOfView(kModelFieldOfView);
        }
    }
    // Slot 0 gives 4 * 6.25 = 25 and slot 5 gives 14 * 6.25 = 87.5, cut to 87. The bar thus goes
    // on from the constructor's 18.
    ShowProgress(static_cast<std::int32_t>(static_cast<float>(4 + 2 * index) * kSlotProgressStep));
    MakePreviewCreature(slot, GetClassChoices()[static_cast<std::size_t>(index)], rows, portraits);
    slot.timer = kIdle;
    // From 31 for slot 0 to 93 for slot 5, which leaves the rest to the constructor's final 100.
    ShowProgress(static_cast<std::int32_t>(static_cast<float>(5 + 2 * index) * kSlotProgressStep));
}

// Sets gender, class and sounds, picks a portrait row, then dresses the creature and puts it into
// the slot's scene. With no rows, portraitRow stays -1 and no portrait is set.
void CQVGuiClassSelection::MakePreviewCreature(Slot& slot, const ClassChoiceEntry& choice,
                                               std::vector<std::int32_t>& rows, const C2DA* portraits)
{
    slot.creature = std::make_unique<CQVCCreature>();
    CQVCCreature& creature = *slot.creature;
    creature.GetStats().SetGender(choice.gender);
    creature.GetStats().SetClassId(0, choice.classId);
    CClientExoApp* const client = ClientOf(m_director);
    const CQVCMessage* const message = client != nullptr ? client->GetMessage() : nullptr;
    creature.SetSoundSet(choice.soundSet, message != nullptr ? message->SoundSetFile(choice.soundSet) : CResName());
    // No two slots of a gender share a row while the table has rows enough.
    std::int32_t appearance = -1;
    if (!rows.empty()) {
        // The list is not empty here, so the remainder is a valid index. From rows 4, 9 and 12 a
        // pick of 1 takes row 9 and leaves 4 and 12 for the next slot of this gender.
        const std::size_t pick = static_cast<std::size_t>(Zel::rand()) % rows.size();
        slot.portraitRow = rows[pick];
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(pick));
        if (portraits == nullptr ||
            !portraits->GetInt(slot.portraitRow, CExoText(GetAppearanceColumn(choice.classId)), appearance))
            appearance = -1;
        creature.GetStats().SetPortraitId(static_cast<std::uint16_t>(slot.portraitRow));
        creature.SetPortraitId(static_cast<std::uint16_t>(slot.portraitRow));
    }
    // The record is a copy, so the changes count only once SetAppearanceRecord has put it back.
    CQVCCreature::AppearanceRecord record = creature.GetAppearanceRecord();
    // Without this range test the -1 of an unread column would become 65535 in the cast. In that
    // case the record keeps its present appearance.
    if (appearance >= 0 && appearance <= 0xFFFF)
        record.appearance = static_cast<std::uint16_t>(appearance);
    record.body = 2;
    record.texture1 = 1;
    record.bodyArmour = true;
    creature.SetAppearanceRecord(record);
    creature.AttachToScene(slot.view.GetScene().GetScene());
    creature.ApplyAppearanceChange(kBodyAndHead);
    // At the origin, in the screens' even light.
    creature.PlaceInGuiScene(slot.view.GetScene().GetScene(), slot.view.GetScene().GetCamera(), CQVCCreature::kGuiBodyView);
    creature.UpdateGuiIdleAnimation(0.0f);
}

CQVCCreature* CQVGuiClassSelection::GetSlotCreature(std::int32_t slot) const
{
    return slot >= 0 && slot < kSlots ? m_slots[static_cast<std::size_t>(slot)].creature.get() : nullptr;
}

// Compares addresses, so a control that is not one of the six class buttons gives null.
CQVGuiClassSelection::Slot* CQVGuiClassSelection::FindSlot(const CQVGuiControl* control)
{
    for (Slot& slot : m_slots) {
        if (&slot.button == control)
            return &slot;
    }
    return nullptr;
}

// With a controller, moving the highlight to a button goes through the same steps as a press.
// Otherwise a highlight changes nothing here.
void CQVGuiClassSelection::OnClassButtonHighlighted(CQVGuiControl* control)
{
    if (Zel::IsGameControllerConnected())
        OnClassButtonActivated(control);
}

// The first press on a slot selects it and clears the others; a press on the selected slot opens
// character generation. Releases and controls that are not class buttons are ignored.
void CQVGuiClassSelection::OnClassButtonActivated(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    if (control->GetLastEvent() == static_cast<std::uint32_t>(GuiEvent::kSecondAccept) && m_director != nullptr)
        m_director->PlayGuiSound(control->GetClickSound());
    Slot* const slot = FindSlot(control);
    if (slot == nullptr)
        return;
    // Only borrowed: the slot goes on owning the creature, so the pointer is good as long as this
    // panel lives.
    m_chosen = slot->creature.get();
    CClientExoApp* const client = ClientOf(m_director);
    if (slot->selected != 0) {
        // The selection is dropped before character generation opens, so the button shrinks back
        // and the next press on it selects again.
        slot->selected = 0;
        slot->timer = kIdle;
        m_descriptionLabel.GetText().GetStyle().SetText(CExoText());
        m_classLabel.GetText().GetStyle().SetText(CExoText());
        auto* const hub = new CQVGuiMainCharGen(m_director, m_chosen, this);
        // The flag gives the hub to the director; this panel keeps no pointer to it.
        hub->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
        if (m_director != nullptr)
            m_director->AddPanel(hub, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
        return;
    }
    // A button whose selection changes on its way starts again from where
    // it is, so that it goes straight to its new place.
    for (Slot& other : m_slots) {
        if (other.selected != 0)
            other.timer = kIdle;
        other.selected = 0;
    }
    slot->timer = kIdle;
    const ClassChoiceEntry& choice = GetClassChoices()[static_cast<std::size_t>(slot - m_slots.data())];
    if (client != nullptr) {
        // Slot 0, gender 0 and class 2, shows string 646, a space and string 135.
        m_classLabel.GetText().GetStyle().SetText(
            client->GetTlkString(choice.gender == 0 ? kMaleStrRef : kFemaleStrRef) + CExoText(" ") +
            client->GetTlkString(GetClassNameStrRef(choice.classId)));
        m_descriptionLabel.GetText().GetStyle().SetText(client->GetTlkString(choice.descriptionStrRef));
    }
    // Set after the loop, which clears the flag of every slot, this one included.
    slot->selected = 1;
}

// Moves a button between tops 209 and 193 by its timer. kIdle means no move is running; a timer
// that falls to zero or below is put back to kIdle in the same call, so a running one is not
// mistaken for it.
void CQVGuiClassSelection::Animate(Slot& slot, float timeStep)
{
    const CQVGuiExtent extent = slot.button.GetExtent();
    const std::int32_t top = extent.top;
    const bool growing = slot.selected != 0;
    const std::int32_t rest = growing ? kSelectedTop : kRestTop;
    if (top == rest) {
        slot.timer = kIdle;
        return;
    }
    if (slot.timer == kIdle) {
        // A full move takes the whole time; from in between it is at once.
        slot.timer = kGrowSeconds * std::trunc(static_cast<float>(std::abs(top - rest)) / 16.0f);
        return;
    }
    slot.timer -= timeStep;
    // 64 pixels a second cover the 16 pixels in 0.25 seconds; after 0.125 seconds the step is 8
    // and a growing button's top is 201. Counting from the fixed end keeps rounding from adding up
    // over frames.
    const auto step = static_cast<std::int32_t>(std::trunc((kGrowSeconds - slot.timer) * 64.0f));
    std::int32_t newTop = 0;
    if (growing) {
        newTop = kRestTop - step;
        if (slot.timer <= 0.0f || newTop <= kSelectedTop) {
            newTop = kSelectedTop;
            slot.timer = kIdle;
        }
    } else {
        newTop = kSelectedTop + step;
        if (slot.timer <= 0.0f || step >= kRestTop - kSelectedTop) {
            newTop = kRestTop;
            slot.timer = kIdle;
        }
    }
    // Positive while growing. A change of 8 moves left and top by 8 and adds 16 to width and
    // height, so the centre stays put. The view takes the same change to stay framed by its
    // button.
    const std::int32_t change = top - newTop;
    slot.button.SetExtent(CQVGuiExtent{extent.left - change, extent.top - change, extent.width + 2 * change,
                                       extent.height + 2 * change});
    const CQVGuiExtent view = slot.view.GetExtent();
    slot.view.SetExtent(
        CQVGuiExtent{view.left - change, view.top - change, view.width + 2 * change, view.height + 2 * change});
}

void CQVGuiClassSelection::Draw(float timeStep)
{
    for (Slot& slot : m_slots) {
        // While the panel is not shown, a creature is left in whatever scene it is in.
        if (IsShown() && slot.creature != nullptr) {
            // Character generation takes the chosen creature into its own
            // scene; it comes back here.
            Scene* const scene = slot.view.GetScene().GetScene();
            if (slot.creature->GetScene() != scene)
                slot.creature->AttachToScene(scene);
            slot.creature->UpdateGuiIdleAnimation(timeStep);
        }
        Animate(slot, timeStep);
    }
    // Comes last, so that the controls are drawn with this frame's extents.
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiClassSelection::OnActivate()
{
    if (const CExoResourceManager* const manager = GetExoResourceManager())
        manager->EmptyDirectory(CExoText("GAMEINPROGRESS:"), false, false);
    if (CExoInput* const input = GetExoInput()) {
        input->SetEventDelay(GuiEvent::kCancel, kBackDelayMilliseconds);
        input->SetEventDelay(GuiEvent::kBack, kBackDelayMilliseconds);
    }
    CClientExoApp* const client = ClientOf(m_director);
    if (client != nullptr)
        client->HideLoadScreen(0, 0);
    CQVGuiPanel::OnActivate();
    if (client != nullptr)
        client->PlayTitleMusic(0, 127, 2);
    m_descriptionLabel.GetText().GetStyle().SetText(CExoText());
    m_classLabel.GetText().GetStyle().SetText(CExoText());
    // Without a controller the focus goes to a button outside the layout, so no class button
    // starts out focused.
    SetFocusedControl(Zel::IsGameControllerConnected() ? static_cast<CQVGuiControl*>(&m_slots[0].button)
                                                       : static_cast<CQVGuiControl*>(&m_restingFocus),
                      false);
}

void CQVGuiClassSelection::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kCancel || event == GuiEvent::kBack) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(0);
            // The panel is still used after this call, by the menu change and the base handler
            // below, so the deletion has to be a deferred one.
            DeleteLater();
            if (CClientExoApp* const client = ClientOf(m_director))
                client->ShowMainMenu();
        } else if (event == kEventStickLeft) {
            // The inner call takes the translated event to the base handler; the original event
            // reaches it too, at the end of this method.
            HandleInputEvent(GuiEvent::kLeft, pressed);
        } else if (event == kEventStickRight) {
            HandleInputEvent(GuiEvent::kRight, pressed);
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// Does nothing until a press has chosen a character. The steps depend on their order: the force
// points are cleared before the save so that the file holds the zero, and the character is written
// before the client starts the game with its name.
void CQVGuiClassSelection::StartNewGame()
{
    CClientExoApp* const client = ClientOf(m_director);
    if (client == nullptr || m_chosen == nullptr)
        return;
    client->StopTitleMusic();
    if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
        inGame->AdjustBusyCount(1);
    m_chosen->GetStats().CurrentForcePoints = 0;
    client->StartServer();
    // A failed write is only reported; the start goes on.
    if (!m_chosen->SaveToTempCharacterFile())
        ReportExoWarning(__LINE__, __FILE_NAME__, "CQVGuiClassSelection: the new character could not be written");
    client->StartNewGame(m_moduleName, CExoText(kNewCharacter));
    // m_moduleName is still read below, which works because the panel is not deleted at once.
    DeleteLater();
    // The input stays the GUI's until the module is handed to the player:
    // entering the game's input mode then brings the heads-up display up.
    client->SetLoadScreenImage(m_moduleName);
    client->ShowLoadScreen(1, 1, 0);
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(m_moduleName, 0));
}
