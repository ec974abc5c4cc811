/*
 * Runs the planet picker on top of the server's party state, which holds the selection, while the
 * panel itself remembers only which planet its texts and model show. The constructor binds the
 * buttons and copies the planet table into records, so later calls need no table. Buttons and
 * direction events both change the selection in the party state, then read it back and pass it to
 * ShowPlanet, which ignores a planet already shown. Activation picks a first planet if none is
 * selected, and deactivation forgets the shown one so that the next opening builds it afresh.
 */
#include "gui/ingame/CQVGuiInGameGalaxyMap.h"

#include "client/CClientExoApp.h"
#include "exobase/Quaternion.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/C2DA.h"
#include "resources/CTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kLayoutName = "galaxymap";
constexpr const char* kRoomModel = "gui3D_room";
constexpr const char* kGalaxyModel = "galaxy";
constexpr const char* kCameraHook = "camerahook";
// The background index of the map's backdrop.
constexpr std::uint8_t kMapBackground = 3;
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kSoundMove = 1;
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kEventMenuBack = 223;
// Animation flags: the zoom plays once, the turn loops after it.
constexpr int kPlayOnce = 1;
constexpr int kQueueLooping = 32;

// Null if any link from panel to director to client is absent, so callers test the result before
// use.
CQVGuiInGameDirector* InGameOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

void BuildRoom(CQVGuiScene& scene)
{
    if (Scene* const world = scene.GetScene())
        world->BuildRooms(kRoomModel, Vector{0.0f, 0.0f, 0.0f}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
}

// The camera hangs on the model's own hook, so each model decides how it is viewed. A newly added
// model has to be framed again, as ShowPlanet does.
void FrameModel(CQVGuiScene& scene, Gob* model)
{
    if (Camera* const camera = scene.GetCamera()) {
        camera->AttachToPart(model, kCameraHook, Gob::kAttach);
        camera->SetFieldOfView(CQVGuiInGameGalaxyMap::kFieldOfView);
    }
}

// A reference of 0, which a record keeps when the table gives no value, yields an empty text, as
// does an absent talk table.
CExoText TlkText(std::uint32_t stringRef)
{
    CTlkTable* const talk = GetTlkTable();
    return talk != nullptr && stringRef != 0 ? talk->GetText(stringRef) : CExoText();
}

} // namespace

CQVGuiInGameGalaxyMap::CQVGuiInGameGalaxyMap(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(kLayoutName);
    BindControl(&m_description, "LBL_DESC", true);
    BindControl(&m_name, "LBL_PLANETNAME", true);
    BindControl(&m_planetView, "3D_PlanetModel", true);
    BindControl(&m_galaxyView, "3D_PlanetDisplay", true);
    BindControl(&m_accept, "BTN_ACCEPT", true);
    BindControl(&m_back, "BTN_BACK", true);
    // The table may be null: then no planet button is bound and the records keep empty models and
    // zero references.
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Slot::Planetary);
    for (std::int32_t planet = 0; planet < kPlanets; ++planet) {
        CExoText tag;
        // A row without a tag leaves its button unbound and hasButton false, which makes
        // GetPlanetButton return null for it.
        if (table == nullptr || !table->GetString(planet, CExoText("GUITag"), tag) || tag.IsEmpty())
            continue;
        CQVGuiButton& button = m_planetButtons[static_cast<std::size_t>(planet)];
        BindControl(&button, tag, true);
        button.SetFocusable(false);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameGalaxyMap::OnPlanetButton);
        // OnPlanetButton reads the planet's row number back from this value, so one handler serves
        // all the planet buttons.
        button.SetUserValue(planet);
        m_planets[static_cast<std::size_t>(planet)].hasButton = true;
    }
    // Every BindControl call comes before this point; the second loop below needs only the table.
    ReleaseLayout();
    m_back.SetFocusable(false);
    m_accept.SetFocusable(false);
    m_accept.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlAccept);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);

    CQVGuiScene& galaxy = m_galaxyView.GetScene();
    BuildRoom(galaxy);
    if (Gob* const model = galaxy.AddModel(kGalaxyModel, -1)) {
        model->PlayAnimation("default", 0, 1.0f, 0.0f);
        FrameModel(galaxy, model);
    }
    BuildRoom(m_planetView.GetScene());

    // Covers all 16 rows, including those without a button, so a planet can be shown even if it
    // can't be pressed.
    for (std::int32_t planet = 0; planet < kPlanets; ++planet) {
        Planet& record = m_planets[static_cast<std::size_t>(planet)];
        CExoText icon;
        CExoText model;
        std::int32_t name = 0;
        std::int32_t description = 0;
        if (table != nullptr) {
            table->GetString(planet, CExoText("Icon"), icon);
            table->GetString(planet, CExoText("Model"), model);
            table->GetInt(planet, CExoText("Name"), name);
            table->GetInt(planet, CExoText("Description"), description);
        }
        CQVGuiButton& button = m_planetButtons[static_cast<std::size_t>(planet)];
        // Both borders get the same icon, so the picture stays when the button switches between
        // plain and highlighted.
        button.GetBorder().GetStyle().SetFill(CResName(icon), false);
        button.GetHilightBorder().GetStyle().SetFill(CResName(icon), false);
        button.SetHighlighted(false);
        record.nameStrRef = static_cast<std::uint32_t>(name);
        record.descriptionStrRef = static_cast<std::uint32_t>(description);
        record.model = CResName(model);
    }
    SetBackgroundIndex(kMapBackground);
}

CQVGuiInGameGalaxyMap::~CQVGuiInGameGalaxyMap() = default;

CQVSPartyState* CQVGuiInGameGalaxyMap::PartyState()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? &server->GetPartyState() : nullptr;
}

// Both flags are needed to be picked by default or by stepping. Being available is enough for a
// button to be visible, so a planet can be seen yet passed over.
bool CQVGuiInGameGalaxyMap::Qualifies(const CQVSPartyState& party, std::int32_t planet)
{
    return party.GetPlanetAvailable(planet) != 0 && party.GetPlanetSelectable(planet) != 0;
}

CQVGuiButton* CQVGuiInGameGalaxyMap::GetPlanetButton(std::int32_t planet)
{
    if (planet < 0 || planet >= kPlanets || !m_planets[static_cast<std::size_t>(planet)].hasButton)
        return nullptr;
    return &m_planetButtons[static_cast<std::size_t>(planet)];
}

// Out-of-range numbers are ignored, which lets callers pass kNoPlanet without a test.
void CQVGuiInGameGalaxyMap::HighlightPlanet(std::int32_t planet, bool highlighted)
{
    if (planet >= 0 && planet < kPlanets)
        m_planetButtons[static_cast<std::size_t>(planet)].SetHighlighted(highlighted);
}

void CQVGuiInGameGalaxyMap::OnActivate()
{
    CQVSPartyState* const party = PartyState();
    // With nothing selected, the lowest qualifying row is chosen: if only 3 and 5 qualify, 3 is.
    // If none does, the selection stays as it was.
    if (party != nullptr && party->GetSelectedPlanet() == kNoPlanet) {
        for (std::int32_t planet = 0; planet < kPlanets; ++planet) {
            if (Qualifies(*party, planet)) {
                party->SelectGalaxyMapPlanet(planet);
                break;
            }
        }
    }
    // Read only after the default pick, so that a planet chosen just above is the one lit and
    // shown.
    const std::int32_t selected = party != nullptr ? party->GetSelectedPlanet() : kNoPlanet;
    HighlightPlanet(selected, true);
    ShowPlanet(selected, true);
    for (std::int32_t planet = 0; planet < kPlanets; ++planet)
        m_planetButtons[static_cast<std::size_t>(planet)].SetVisible(party != nullptr &&
                                                                    party->GetPlanetAvailable(planet) != 0);
    CQVGuiPanel::OnActivate();
}

void CQVGuiInGameGalaxyMap::OnDeactivate()
{
    for (CQVGuiButton& button : m_planetButtons)
        button.SetHighlighted(false);
    // Without this reset, ShowPlanet would return early when the map reopens on the same planet,
    // and the zoom would not play again.
    m_shown = kNoPlanet;
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiInGameGalaxyMap::ShowPlanet(std::int32_t planet, bool animate)
{
    if (planet < 0 || planet >= kPlanets || planet == m_shown)
        return;
    const Planet& record = m_planets[static_cast<std::size_t>(planet)];
    m_name.GetText().GetStyle().SetText(TlkText(record.nameStrRef));
    m_description.GetText().GetStyle().SetText(TlkText(record.descriptionStrRef));
    CQVGuiScene& scene = m_planetView.GetScene();
    // The view holds one planet model at a time, so the old one goes before the new one is added.
    if (scene.GetModelCount() > 0)
        scene.RemoveModel(0, true);
    if (record.model.IsSet()) {
        if (Gob* const model = scene.AddModel(record.model.GetCString(), -1)) {
            if (animate) {
                // The order counts: the zoom starts at once and the looping turn is queued behind
                // it.
                model->PlayAnimation("zoomin", kPlayOnce, 1.0f, 0.0f);
                model->PlayAnimation("rotate", kQueueLooping, 1.0f, 0.0f);
            }
            FrameModel(scene, model);
        }
    }
    // Recorded even when the planet has no model or it failed to load, so the same planet isn't
    // tried again until another is shown or the panel closes.
    m_shown = planet;
}

void CQVGuiInGameGalaxyMap::OnPlanetButton(CQVGuiControl* control)
{
    CQVSPartyState* const party = PartyState();
    if (control == nullptr || !control->GetLastPressed() || party == nullptr)
        return;
    const auto planet = static_cast<std::int32_t>(control->GetUserValue());
    const std::int32_t selected = party->GetSelectedPlanet();
    if (selected != kNoPlanet) {
        // Pressing the planet already selected changes nothing and leaves its highlight on.
        if (selected == planet)
            return;
        HighlightPlanet(selected, false);
    }
    party->SelectGalaxyMapPlanet(planet);
    // Shows what the party state now holds, not what was pressed. If the choice was refused, that
    // is still the planet on show and the call does nothing.
    ShowPlanet(party->GetSelectedPlanet(), true);
}

// Expects a step of 1 or -1. With no planet selected it does nothing, so stepping can't make a
// first choice.
void CQVGuiInGameGalaxyMap::StepPlanet(std::int32_t step)
{
    CQVSPartyState* const party = PartyState();
    const std::int32_t selected = party != nullptr ? party->GetSelectedPlanet() : kNoPlanet;
    if (selected == kNoPlanet)
        return;
    HighlightPlanet(selected, false);
    // Stops at 15 steps, since a sixteenth would come back to the starting planet.
    for (std::int32_t count = 1; count < kPlanets; ++count) {
        // The remainder of a negative number is negative in C++, hence the added kPlanets: from 0
        // with step -1, -1 becomes 15; from 15 with step 1, 16 becomes 0.
        const std::int32_t planet = ((selected + step * count) % kPlanets + kPlanets) % kPlanets;
        if (Qualifies(*party, planet)) {
            party->SelectGalaxyMapPlanet(planet);
            break;
        }
    }
    // Runs whether or not a planet was found, so the old one lights again if the search came up
    // empty.
    HighlightPlanet(party->GetSelectedPlanet(), true);
    ShowPlanet(party->GetSelectedPlanet(), true);
}

void CQVGuiInGameGalaxyMap::SelectPreviousPlanet()
{
    StepPlanet(-1);
}

void CQVGuiInGameGalaxyMap::SelectNextPlanet()
{
    StepPlanet(1);
}

void CQVGuiInGameGalaxyMap::Draw(float timeStep)
{
    // Repeated each frame ahead of the base drawing, so the selected button is lit in the frame
    // about to be drawn.
    if (const CQVSPartyState* const party = PartyState())
        HighlightPlanet(party->GetSelectedPlanet(), true);
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiInGameGalaxyMap::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The base panel gets both presses and releases; the map's own actions below follow presses
    // only.
    CQVGuiPanel::HandleInputEvent(event, pressed);
    if (!pressed)
        return;
    CQVGuiDirector* const director = GetDirector();
    CQVGuiInGameDirector* const inGame = InGameOf(*this);
    switch (event) {
    case GuiEvent::kAccept:
    case kEventSecondAccept:
        if (director != nullptr)
            director->PlayGuiSound(kSoundAccept);
        if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
            // The flag is raised just for the length of the script call, so the two settings must
            // stay paired around it.
            if (inGame != nullptr)
                inGame->SetGuiScriptRunning(true);
            machine->RunNamedScript(CExoText(kTravelScript), kTravelCaller, 0);
            if (inGame != nullptr)
                inGame->SetGuiScriptRunning(false);
        }
        // Closing comes after the script call and happens even if there was no script machine to
        // run it.
        if (inGame != nullptr)
            inGame->CloseGalaxyMap();
        break;
    // Leaves the map without running the travel script; the planet last selected stays selected in
    // the party state.
    case GuiEvent::kCancel:
    case kEventClose:
    case kEventMenuBack:
        if (director != nullptr)
            director->PlayGuiSound(kSoundAccept);
        if (inGame != nullptr)
            inGame->CloseGalaxyMap();
        break;
    // The planets form a single ring by row number, so up does the same as left, and down the same
    // as right.
    case GuiEvent::kLeft:
    case GuiEvent::kUp:
    case GuiEvent::kStickUp:
    case GuiEvent::kStickLeft:
        if (director != nullptr)
            director->PlayGuiSound(kSoundMove);
        SelectPreviousPlanet();
        break;
    case GuiEvent::kRight:
    case GuiEvent::kDown:
    case GuiEvent::kStickDown:
    case GuiEvent::kStickRight:
        if (director != nullptr)
            director->PlayGuiSound(kSoundMove);
        SelectNextPlanet();
        break;
    default:
        break;
    }
}
