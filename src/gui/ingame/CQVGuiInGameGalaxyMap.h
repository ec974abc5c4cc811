// The galaxy map: the full-screen panel on which the player picks the planet
// to travel to, a button per planet of the "Planetary" table over a view of
// the galaxy, and the selected planet's name, description and turning model.
// Scripts decide through the party state which planets show and which can be
// chosen; accepting runs "k_sup_galaxymap", which travels. The in-game
// director makes it with the in-game panels, opens and closes it.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "resources/CResName.h"

class CQVSPartyState;

class CQVGuiInGameGalaxyMap : public CQVGuiPanel {
public:
    static constexpr std::int32_t kPlanets = 16;
    static constexpr std::int32_t kNoPlanet = -1;
    // The script that travels, run with this caller.
    static constexpr const char* kTravelScript = "k_sup_galaxymap";
    static constexpr std::uint32_t kTravelCaller = 0x7F000000;
    static constexpr float kFieldOfView = 22.726f;

    explicit CQVGuiInGameGalaxyMap(CQVGuiDirector* director);
    ~CQVGuiInGameGalaxyMap() override;

    // The selected planet's button lights again (a refused tap put it out).
    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnPlanetButton(CQVGuiControl* control);
    void SelectPreviousPlanet();
    void SelectNextPlanet();
    // The planet's texts and model; nothing for no planet or the one shown.
    void ShowPlanet(std::int32_t planet, bool animate);

    std::int32_t GetShownPlanet() const { return m_shown; }
    // Null for a row without a "GUITag".
    CQVGuiButton* GetPlanetButton(std::int32_t planet);
    const CQVGuiLabel& GetNameLabel() const { return m_name; }
    const CQVGuiLabel& GetDescriptionLabel() const { return m_description; }
    CQVGuiButton& GetAcceptButton() { return m_accept; }
    CQVGuiButton& GetBackButton() { return m_back; }
    const CQVGui3DSceneView& GetPlanetView() const { return m_planetView; }

private:
    struct Planet {
        std::uint32_t nameStrRef = 0;
        std::uint32_t descriptionStrRef = 0;
        CResName model;
        bool hasButton = false;
    };
    // The party state of the server in this process; null without one.
    static CQVSPartyState* PartyState();
    static bool Qualifies(const CQVSPartyState& party, std::int32_t planet);
    void HighlightPlanet(std::int32_t planet, bool highlighted);
    // From the selected planet one way round (wrapping), the first other
    // planet that qualifies is selected; none keeps the selection.
    void StepPlanet(std::int32_t step);

    std::array<CQVGuiButton, kPlanets> m_planetButtons;
    CQVGuiLabel m_name;
    CQVGuiLabel m_description;
    CQVGuiButton m_accept;
    CQVGuiButton m_back;
    CQVGui3DSceneView m_galaxyView;
    CQVGui3DSceneView m_planetView;
    std::array<Planet, kPlanets> m_planets{};
    std::int32_t m_shown = kNoPlanet;
};
