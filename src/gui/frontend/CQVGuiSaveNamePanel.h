// The small modal dialog in which the player types the name of a save: the
// save screen opens it for the chosen slot with the slot's name (empty for
// a new save), OK, Enter or the accept keys hand the typed text to the save
// screen, which sends the save request; Cancel or Escape close it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiSaveLoad;

// The name box: editing, Enter and Escape, and at most 16 characters of
// text; control codes are never typed into it.
class CQVGuiSaveGameEditBox : public CQVGuiEditbox {
public:
    static constexpr std::int16_t kMaxNameLength = 16;

    void HandleKey(std::int32_t character) override { OnCharacter(character); }
    virtual void OnCharacter(std::int32_t character);
};

class CQVGuiSaveNamePanel : public CQVGuiPanel {
public:
    explicit CQVGuiSaveNamePanel(CQVGuiDirector* director);
    ~CQVGuiSaveNamePanel() override;

    // 39 and 45 save, 40 and 46 close; nothing reaches the panel base.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    void SetOwner(CQVGuiSaveLoad* owner) { m_owner = owner; }
    CQVGuiSaveLoad* GetOwner() const { return m_owner; }
    CQVGuiSaveGameEditBox& GetNameBox() { return m_nameBox; }
    CQVGuiButton& GetOkButton() { return m_okButton; }
    CQVGuiButton& GetCancelButton() { return m_cancelButton; }

private:
    void OnOk(CQVGuiControl* control);
    void OnCancel(CQVGuiControl* control);
    void Save();
    void Close();

    CQVGuiSaveLoad* m_owner = nullptr;
    CQVGuiButton m_okButton;
    CQVGuiButton m_cancelButton;
    CQVGuiSaveGameEditBox m_nameBox;
    CQVGuiLabel m_titleLabel;
    bool m_pointerSaved = false;
};
