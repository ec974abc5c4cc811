// The first screen of a new game: six ready characters side by side, three
// classes in two genders, each a live model framed by a button. A first tap
// on a character selects it (its button grows and its class and description
// show); a second opens character generation with it. When character
// generation is finished the hub calls StartNewGame, which starts the
// server, writes the new character and asks the server for the first module.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class C2DA;
class CQVCCreature;

// One of the six ready characters.
struct ClassChoiceEntry {
    std::uint8_t classId = 0;
    // 0 male, 1 female.
    std::uint8_t gender = 0;
    std::uint8_t soundSet = 0;
    std::uint32_t descriptionStrRef = 0;
};

class CQVGuiClassSelection : public CQVGuiPanel {
public:
    static constexpr std::int32_t kSlots = 6;
    // The class buttons' top edge at rest, and grown while selected.
    static constexpr std::int32_t kRestTop = 209;
    static constexpr std::int32_t kSelectedTop = 193;
    static constexpr float kGrowSeconds = 0.25f;
    static constexpr float kIdle = -1.0f;
    static constexpr std::uint32_t kMaleStrRef = 646;
    static constexpr std::uint32_t kFemaleStrRef = 647;

    static const std::array<ClassChoiceEntry, kSlots>& GetClassChoices();
    // The "PORTRAITS" column of the class's body appearance and the class's
    // name string.
    static const char* GetAppearanceColumn(std::uint8_t classId);
    static std::uint32_t GetClassNameStrRef(std::uint8_t classId);

    // Builds the whole panel behind the load screen, moving its bar on.
    CQVGuiClassSelection(CQVGuiDirector* director, const CExoText& moduleName);
    // The six preview creatures go with it.
    ~CQVGuiClassSelection() override;

    void Draw(float timeStep) override;
    // Back (40, 46) returns to the main menu; 53 and 54 are taken as 47
    // and 48.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    // Events 39 and 45 of a class button: a press selects its character, a
    // press on the selected one opens character generation.
    void OnClassButtonActivated(CQVGuiControl* control);
    // Event 0: the same, while a game controller is connected.
    void OnClassButtonHighlighted(CQVGuiControl* control);

    // Called by character generation once it has closed its panels: the
    // server starts, then the chosen character is written as "TEMP:temp",
    // the player connects and the server is asked for the first module.
    void StartNewGame();

    CQVCCreature* GetChosenCreature() const { return m_chosen; }
    CQVCCreature* GetSlotCreature(std::int32_t slot) const;
    CQVGuiButton& GetClassButton(std::int32_t slot) { return m_slots[static_cast<std::size_t>(slot)].button; }
    CQVGui3DSceneView& GetModelView(std::int32_t slot) { return m_slots[static_cast<std::size_t>(slot)].view; }
    bool IsSlotSelected(std::int32_t slot) const { return m_slots[static_cast<std::size_t>(slot)].selected != 0; }
    // The "PORTRAITS" row each slot took.
    std::int32_t GetSlotPortraitRow(std::int32_t slot) const
    {
        return m_slots[static_cast<std::size_t>(slot)].portraitRow;
    }
    CQVGuiLabel& GetClassLabel() { return m_classLabel; }
    CQVGuiLabel& GetDescriptionLabel() { return m_descriptionLabel; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    const CExoText& GetModuleName() const { return m_moduleName; }

private:
    struct Slot {
        CQVGuiButton button;
        CQVGui3DSceneView view;
        std::unique_ptr<CQVCCreature> creature;
        float timer = kIdle;
        std::int32_t selected = 0;
        std::int32_t portraitRow = -1;
    };

    void ShowProgress(std::int32_t position);
    void BuildSlot(std::int32_t slot, std::vector<std::int32_t>& rows, const C2DA* portraits);
    void MakePreviewCreature(Slot& slot, const ClassChoiceEntry& choice, std::vector<std::int32_t>& rows,
                             const C2DA* portraits);
    Slot* FindSlot(const CQVGuiControl* control);
    void Animate(Slot& slot, float timeStep);

    std::array<Slot, kSlots> m_slots;
    CQVGuiLabel m_instructionLabel;
    CQVGuiLabel m_titleLabel;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiLabel m_classLabel;
    CQVGuiButton m_backButton;
    // Never laid out nor drawn: the focus rests on it without a controller.
    CQVGuiButton m_restingFocus;
    CExoText m_moduleName;
    CQVCCreature* m_chosen = nullptr;
    bool m_imageSourceAdded = false;
};
