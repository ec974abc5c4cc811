// The character page of the in-game menu (page 2): the sheet of one party
// member with its name, classes and levels, vitality, defence, force points,
// abilities with their modifiers, saving throws, experience, the icons of
// the effects on it, an alignment slider and a turnable 3D model. From it
// the player levels the leader up by hand or automatically, switches the
// controlled member and chooses the leader's AI behaviour. The in-game
// director makes it with the in-game panels and owns it; every value is
// read again each time the page draws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSlider.h"
#include "gui/CQVGuiSpeedButton.h"
#include "gui/hud/CQVGuiBlackenedLabel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/PartyPortraitButtons.h"

class CQVCCreature;
class CQVGuiLevelUpCharGen;
class CQVGuiMessageBox;
class CQVGuiScriptSelect;
class CQVSCreature;

class CQVGuiInGameCharacter : public CQVGuiPanel {
public:
    static constexpr std::int32_t kEffectIcons = 10;
    static constexpr std::uint32_t kAutoLevelUpStrRef = 36811;
    static constexpr std::uint32_t kChangeHelpStrRef = 38693;
    static constexpr std::int32_t kNextLeaderAction = 206;
    // Each step of the model's turn, in degrees.
    static constexpr float kTurnStep = 10.0f;
    static constexpr float kTurnRepeat = 0.1f;

    // The abilities in the order the sheet fills them.
    enum Ability { kStrength, kWisdom, kCharisma, kIntelligence, kConstitution, kDexterity, kAbilityCount };
    enum Save { kFortitude, kReflex, kWill, kSaveCount };

    explicit CQVGuiInGameCharacter(CQVGuiDirector* director);
    ~CQVGuiInGameCharacter() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Opens the level-up summary over the sheet, for the player's creature
    // and with the sheet's preview as its model: 0 without a level-up
    // waiting or right after the leader changed. fromScript 0 is the
    // sheet's own button, whose level-up hands the input back to the GUI;
    // a script's hands it back to the game.
    std::int32_t OpenLevelUp(std::int32_t fromScript);
    // The preview back in the view's scene, the camera on its hook.
    void RestoreModelView();
    // Every value label from the shown creature, the model when it changed.
    void RefreshStatistics();
    void RefreshMemberButtons();
    // "+n" for a positive n, else n.
    static void SetModifierText(CQVGuiLabel& label, std::int32_t value);
    // The question of the automatic level-up: from the leader's level to
    // the level its experience reaches.
    void AskAutoLevelUp();
    // The creature the sheet shows: the shown NPC slot's in NPC-browse, else
    // the party leader.
    CQVCCreature* GetShownCreature() const;
    // The level the experience reaches from the level: the first the XP
    // table asks more for, stopping past its last row.
    static std::int32_t GetLevelReached(std::int32_t level, std::uint32_t experience);

    // What the tests and the program read.
    CQVGuiLabel& GetNameLabel() { return m_name; }
    CQVGuiLabel& GetClassLabel(std::int32_t line) { return line == 0 ? m_class1 : m_class2; }
    CQVGuiLabel& GetLevelLabel(std::int32_t line) { return line == 0 ? m_level1 : m_level2; }
    CQVGuiLabel& GetVitalityStat() { return m_vitalityStat; }
    CQVGuiLabel& GetDefenseStat() { return m_defenseStat; }
    CQVGuiLabel& GetForceCaption() { return m_forceCaption; }
    CQVGuiLabel& GetForceStat() { return m_forceStat; }
    CQVGuiLabel& GetAbilityScore(Ability ability) { return m_scores[ability]; }
    CQVGuiLabel& GetAbilityModifier(Ability ability) { return m_modifiers[ability]; }
    CQVGuiLabel& GetSaveStat(Save save) { return m_saves[save]; }
    CQVGuiLabel& GetExperienceStat() { return m_experienceStat; }
    CQVGuiLabel& GetNextLevelCaption() { return m_nextLevel; }
    CQVGuiLabel& GetNeededXp() { return m_neededXp; }
    CQVGuiLabel& GetEffectIcon(std::int32_t index) { return m_effectIcons[static_cast<std::size_t>(index)]; }
    CQVGuiLabel& GetMoreLabel() { return m_more; }
    CQVGuiSliderReadOnly& GetAlignmentSlider() { return m_alignment; }
    CQVGui3DSceneView& GetModelView() { return m_modelView; }
    CQVGuiSpeedButton& GetTurnButton() { return m_turn; }
    CQVGuiButton& GetAutoButton() { return m_auto; }
    CQVGuiButton& GetLevelUpButton() { return m_levelUp; }
    CQVGuiButton& GetChangeButton(std::size_t which) { return which == 0 ? m_change1 : m_change2; }
    CQVGuiButton& GetScriptsButton() { return m_scripts; }
    CQVGuiButton& GetExitButton() { return m_exit; }
    const IosFloatingButtonIcon& GetLeaderGlyph() const { return m_leaderGlyph; }
    CQVGuiScriptSelect& GetScriptSelect() { return *m_scriptSelect; }
    CQVGuiLevelUpCharGen* GetLevelUpPanel() const { return m_levelUpPanel.get(); }
    CQVCCreature& GetPreviewCreature() { return *m_preview; }
    const CQVCCreature* GetPosedCreature() const { return m_posed; }
    std::uint8_t GetShownSlot() const { return m_switcher.GetShown(); }

private:
    CQVSCreature* GetShownServerCreature() const;
    bool CanStartLevelUp() const;
    void ShowClasses(CQVCCreature& creature);
    void ShowAbilities(CQVSCreature& creature);
    void ShowSaves(CQVSCreature& creature);
    void ShowEffectIcons(const CQVSCreature& creature);
    void PoseModel(CQVCCreature& creature, std::int16_t alignment);
    void TurnModel(float degrees);
    void OnAutoLevelButton(CQVGuiControl* control);
    void OnAutoLevelConfirmed(CQVGuiMessageBox& box, void* user);
    void OnLevelUpButton(CQVGuiControl* control);
    void OnChangeMemberButton(CQVGuiControl* control);
    void OnCharLeftButton(CQVGuiControl* control);
    void OnCharRightButton(CQVGuiControl* control);
    void OnTurnLeft(CQVGuiControl* control);
    void OnTurnRight(CQVGuiControl* control);
    void ShowNextMember();

    CQVGuiLabel m_name;
    CQVGuiLabel m_classCaption;
    CQVGuiLabel m_levelCaption;
    CQVGuiLabel m_class1;
    CQVGuiLabel m_level1;
    CQVGuiLabel m_class2;
    CQVGuiLabel m_level2;
    CQVGuiLabel m_vitalityCaption;
    CQVGuiLabel m_defenseCaption;
    CQVGuiLabel m_forceCaption;
    CQVGuiLabel m_vitalityStat;
    CQVGuiLabel m_defenseStat;
    CQVGuiLabel m_forceStat;
    std::array<CQVGuiLabel, kAbilityCount> m_scores;
    std::array<CQVGuiLabel, kAbilityCount> m_abilityCaptions;
    std::array<CQVGuiLabel, kAbilityCount> m_modifiers;
    std::array<CQVGuiLabel, kSaveCount> m_saveCaptions;
    std::array<CQVGuiLabel, kSaveCount> m_saves;
    CQVGuiLabel m_experienceCaption;
    CQVGuiLabel m_experienceStat;
    CQVGuiLabel m_nextLevel;
    CQVGuiLabel m_neededXp;
    std::array<CQVGuiLabel, kEffectIcons> m_effectIcons;
    CQVGuiLabel m_more;
    CQVGuiLabel m_bevel;
    CQVGuiLabel m_bevel2;
    CQVGuiLabel m_adorn;
    CQVGuiSliderReadOnly m_alignment;
    CQVGuiBlackenedLabel m_light;
    CQVGuiBlackenedLabel m_dark;
    CQVGui3DSceneView m_modelView;
    CQVGuiSpeedButton m_turn;
    CQVGuiButton m_auto;
    CQVGuiButton m_levelUp;
    CQVGuiButton m_change1;
    CQVGuiButton m_change2;
    CQVGuiButton m_charLeft;
    CQVGuiButton m_charRight;
    CQVGuiButton m_exit;
    CQVGuiButton m_scripts;
    IosFloatingButtonIcon m_leaderGlyph;
    PartyMemberSwitcher m_switcher{*this, m_change1, m_change2, m_charLeft, m_charRight, m_leaderGlyph};

    std::unique_ptr<CQVCCreature> m_preview;
    CQVCCreature* m_posed = nullptr;
    std::int32_t m_posedAlignment = -1;
    std::unique_ptr<CQVGuiScriptSelect> m_scriptSelect;
    std::unique_ptr<CQVGuiLevelUpCharGen> m_levelUpPanel;
};
