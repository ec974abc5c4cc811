// The full-screen hub of character generation: it shows the character being
// built (name, class, the six base abilities, vitality, defence, the three
// saves, the portrait and the model standing in a small room) and hosts one
// of its three sub-panels at a time: the quick-or-custom choice, the quick
// steps and the custom steps. The class selection makes it with a client
// creature of the chosen class; every step writes into that creature's
// statistics and calls back here to refresh what the hub shows.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVCCreature;
class CQVGuiClassSelection;
class CQVGuiCustomPanel;
class CQVGuiQuickOrCustomPanel;
class CQVGuiQuickPanel;

class CQVGuiMainCharGen : public CQVGuiPanel {
public:
    // The sub-panels by number; kNoSubPanel once the hub let its sub-panel
    // go.
    static constexpr std::int32_t kQuickOrCustom = 1;
    static constexpr std::int32_t kQuick = 2;
    static constexpr std::int32_t kCustom = 3;
    static constexpr std::int32_t kNoSubPanel = 4;
    // The layouts are made for this width; a wider drawing area moves the
    // sub-panels right by half the difference.
    static constexpr std::int32_t kLayoutWidth = 1024;

    CQVGuiMainCharGen(CQVGuiDirector* director, CQVCCreature* creature, CQVGuiClassSelection* owner);
    // The sub-panels go with Close or Finish, not here.
    ~CQVGuiMainCharGen() override;

    void Draw(float timeStep) override;
    // Shows the quick-or-custom choice above the hub.
    void OnActivate() override;

    void SetActiveSubPanel(std::int32_t subPanel);
    void SetCharacterName(const CExoText& name);
    void RefreshPortraitAndModel();
    void RefreshStatistics();
    // Undoes the abilities (all 8), skills and feats; the ability points
    // are the custom panel's to set back.
    void ResetCharacter();
    // Ends character generation without a game: the hub and its three
    // sub-panels go.
    void Close();
    // Close, then the class selection starts the game with the character.
    void Finish();

    CQVCCreature* GetCreature() const { return m_creature; }
    CQVGuiClassSelection* GetOwner() const { return m_owner; }
    std::int32_t GetActiveSubPanel() const { return m_activeSubPanel; }
    const CExoText& GetCharacterName() const { return m_characterName; }
    const CExoText& GetClassText() const { return m_classText; }
    CQVGuiQuickOrCustomPanel* GetQuickOrCustomPanel() const { return m_quickOrCustomPanel; }
    CQVGuiQuickPanel* GetQuickPanel() const { return m_quickPanel; }
    CQVGuiCustomPanel* GetCustomPanel() const { return m_customPanel; }
    CQVGui3DSceneView& GetModelView() { return m_modelView; }

    // The labels by their layout tags, in this order.
    enum Label : std::int32_t {
        kTitle, kName, kClass,
        kStrCaption, kDexCaption, kConCaption, kIntCaption, kWisCaption, kChaCaption,
        kStrValue, kDexValue, kConValue, kIntValue, kWisValue, kChaValue,
        kVitality, kDefence, kWill, kReflex, kFortitude,
        kBevelLeft, kBevelMiddle, kBevelRight,
        kFortitudeCaption, kReflexCaption, kWillCaption,
        kPortrait,
        kLabelCount
    };
    CQVGuiLabel& GetLabel(Label label) { return m_labels[static_cast<std::size_t>(label)]; }
    // The label's layout tag ("MAIN_TITLE_LBL", ...); the level-up summary
    // binds the same ones.
    static const char* GetLabelTag(Label label);

private:
    CQVGuiPanel* SubPanel(std::int32_t subPanel) const;
    void SetLabelText(Label label, const CExoText& text);
    void ShowPortrait();
    // The creature's model into the hub's room, with the camera aimed at
    // the model's camera hook.
    void PlaceModel();
    // Marks the sub-panel for removal and deletion when the director holds
    // it, else deletes it at once.
    void ReleaseSubPanel(CQVGuiPanel* panel);
    void RecomputeSaves();

    CQVCCreature* m_creature = nullptr;
    CQVGuiClassSelection* m_owner = nullptr;
    CQVGuiQuickOrCustomPanel* m_quickOrCustomPanel = nullptr;
    CQVGuiQuickPanel* m_quickPanel = nullptr;
    CQVGuiCustomPanel* m_customPanel = nullptr;
    std::array<CQVGuiLabel, kLabelCount> m_labels;
    CQVGui3DSceneView m_modelView;
    std::int32_t m_activeSubPanel = kQuickOrCustom;
    CExoText m_classText;
    CExoText m_characterName;
};
