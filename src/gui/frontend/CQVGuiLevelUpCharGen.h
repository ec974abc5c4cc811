// The level-up summary: the character being levelled on the character
// generation's layout (name, class, the new level, the six base abilities,
// vitality, defence, the three saves, the portrait and the model in a small
// room). It keeps a copy of the character's statistics from before the
// level, raises the level of its last class, and opens the step panel above
// itself; each step writes into the live creature's client statistics and
// is reset from the copy. Finishing sends the request to the server, which
// applies the level when its answer comes: until then the copy is kept, so
// that a refusal puts the character back as it was.
//
// The character sheet or a script's request opens it (the sheet keeps it);
// the step panel is the director's to delete once the level-up ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiMainCharGen.h"

class CQVCCreature;
class CQVGuiInGameCharacter;
class CQVGuiLevelUpPanel;

class CQVGuiLevelUpCharGen : public CQVGuiPanel {
public:
    static constexpr std::uint32_t kTitleStrRef = 1071;
    // The input modes the level-up hands back: the sheet's GUI, or the
    // game when a script asked for it.
    static constexpr std::int32_t kReturnToSheet = 2;
    static constexpr std::int32_t kReturnToGame = 0;
    // The creature's notice bit the main interface turns into the
    // level-up notice.
    static constexpr std::uint8_t kLevelUpNotice = 0x02;

    // The model creature is the sheet's display creature, shown here in
    // the summary's own room until the level-up ends.
    CQVGuiLevelUpCharGen(CQVGuiDirector* director, ObjectId creature, CQVCCreature* model);
    ~CQVGuiLevelUpCharGen() override;

    void OnActivate() override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Every statistic through its setter, so that what derives from it is
    // recomputed as for a freshly built creature.
    static void CopyCreatureStats(const CQVCCreature& source, CQVCCreature& destination);

    // The saves, the abilities and the gains of hit points (and force
    // points for a power-using class) of the level, from the copy.
    void RefreshStatistics();
    void RestoreAbilities();
    void RestoreSkills();
    void RestoreFeats();
    void RestorePowers();
    void SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence, std::uint8_t wisdom,
                      std::uint8_t constitution, std::uint8_t dexterity, std::int32_t pointsLeft);
    // Sends the level-up and closes both panels.
    void Finish();

    CQVCCreature* GetCreature() const;
    ObjectId GetCreatureId() const { return m_creatureId; }
    const CQVCCreature* GetBackup() const { return m_backup.get(); }
    // The step panel until it is deleted (it tells the summary then).
    CQVGuiLevelUpPanel* GetStepPanel() const { return m_stepPanel; }
    void ForgetStepPanel(const CQVGuiLevelUpPanel* panel);
    CQVGuiInGameCharacter* GetOpener() const { return m_opener; }
    void SetOpener(CQVGuiInGameCharacter* opener) { m_opener = opener; }
    std::int32_t GetReturnInputMode() const { return m_returnInputMode; }
    void SetReturnInputMode(std::int32_t mode) { m_returnInputMode = mode; }
    const CExoText& GetClassText() const { return m_classText; }
    CQVGui3DSceneView& GetModelView() { return m_modelView; }

    // The character generation's labels, and the level's two.
    using Label = CQVGuiMainCharGen::Label;
    CQVGuiLabel& GetLabel(Label label) { return m_labels[static_cast<std::size_t>(label)]; }
    CQVGuiLabel& GetLevelCaption() { return m_levelCaption; }
    CQVGuiLabel& GetLevelValue() { return m_levelValue; }

private:
    void InitClassText();
    void ShowIdentity();
    void ShowPortrait();
    void PlaceModel();
    void SetLabelText(Label label, std::int32_t value);
    // Both panels off the stack and marked to go; the sheet has its model
    // back.
    void Close();

    std::unique_ptr<CQVCCreature> m_backup;
    CQVGuiInGameCharacter* m_opener = nullptr;
    CQVGuiLevelUpPanel* m_stepPanel = nullptr;
    CQVCCreature* m_model = nullptr;
    std::array<CQVGuiLabel, CQVGuiMainCharGen::kLabelCount> m_labels;
    CQVGuiLabel m_levelCaption;
    CQVGuiLabel m_levelValue;
    CQVGui3DSceneView m_modelView;
    CExoText m_classText;
    CExoText m_nameText;
    std::int32_t m_returnInputMode = 0;
    ObjectId m_creatureId = kInvalidObjectId;
};
