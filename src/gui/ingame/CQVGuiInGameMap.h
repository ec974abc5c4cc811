// The map page of the in-game menu (page 6): the current area's map picture
// with the map hider over it (fog, notes, party), the area's name, the
// current note's text, the notes' up and down buttons, and two actions,
// each refused with a message when the situation does not allow it: the
// party selection and the return to the party's base (the return script).
// The in-game director makes it with the in-game panels and owns it.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiImage.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiMapHider.h"

class CQVGuiMessageBox;

class CQVGuiInGameMap : public CQVGuiPanel {
public:
    // Flags byte.
    static constexpr std::uint8_t kPartySelectionAllowed = 0x01;
    static constexpr std::uint8_t kReturnAllowed = 0x02;
    // LBL_Map's rectangle moves by this after loading, and the viewport is
    // drawn this much narrower than it.
    static constexpr std::int32_t kMapShiftX = 132;
    static constexpr std::int32_t kMapShiftY = 77;
    static constexpr std::int32_t kViewportNarrowing = 264;
    static constexpr std::int32_t kTutorial = 13;
    static constexpr std::int32_t kReturnTutorial = 39;
    // Talk-table strings.
    static constexpr std::uint32_t kNoteCaptionStrRef = 349;
    static constexpr std::uint32_t kUnescapableStrRef = 38451;
    static constexpr std::uint32_t kNotGatheredStrRef = 38452;
    static constexpr std::uint32_t kEnemySeesStrRef = 38462;
    // A creature of this reputation toward a member, or less, is hostile.
    static constexpr std::int32_t kHostileReputation = 10;
    // The script that takes the party back to its base.
    static constexpr const char* kReturnScript = "zel_map_return";
    // The picture of an area without a map.
    static constexpr const char* kNoMapPicture = "lbl_map_none";

    explicit CQVGuiInGameMap(CQVGuiDirector* director);
    ~CQVGuiInGameMap() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // LBL_MapNote shows text(349) + ": " + the text, or nothing for none.
    void SetMapNoteText(const CExoText& text);
    // Asks whether to return, or says why the party may not.
    void ConfirmReturn();
    void OnReturnConfirmed(CQVGuiMessageBox& box, void* user);
    void OnNoteMarker(CQVGuiControl* control);
    void OnUpButton(CQVGuiControl* control);
    void OnDownButton(CQVGuiControl* control);

    CQVGuiMapHider& GetHider() { return m_hider; }
    CQVGuiImage& GetPicture() { return m_picture; }
    CQVGuiLabel& GetMapLabel() { return m_map; }
    CQVGuiLabel& GetAreaLabel() { return m_area; }
    CQVGuiLabel& GetNoteLabel() { return m_note; }
    CQVGuiButton& GetReturnButton() { return m_return; }
    CQVGuiButton& GetPartyButton() { return m_party; }
    CQVGuiButton& GetExitButton() { return m_exit; }
    CQVGuiButton& GetUpButton() { return m_up; }
    CQVGuiButton& GetDownButton() { return m_down; }
    std::uint8_t GetActionFlags() const { return m_actions; }
    std::uint32_t GetRefusal() const { return m_refusal; }
    // The map viewport on the screen: LBL_Map's place, narrowed.
    CQVGuiExtent GetViewport() const;

private:
    // Works out whether the party may be chosen and may return.
    void CheckActions();
    void ShowActionLooks();
    void ShowBox(std::uint32_t stringRef, bool withQuestion);

    CQVGuiLabel m_map;
    CQVGuiLabel m_area;
    CQVGuiLabel m_note;
    CQVGuiLabel m_compass;
    CQVGuiButton m_return;
    CQVGuiButton m_party;
    CQVGuiButton m_exit;
    CQVGuiButton m_up;
    CQVGuiButton m_down;
    CQVGuiMapHider m_hider;
    CQVGuiImage m_picture;
    std::uint32_t m_refusal = 0;
    std::uint8_t m_actions = kPartySelectionAllowed | kReturnAllowed;
};
