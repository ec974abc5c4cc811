// The gamepad menu: a small modal panel the controller's menu button opens
// over the paused game, with six rows (map, party, solo mode, stealth,
// quick save, help). Up and down move between the rows, left and right
// hand the lead on the party row, accept runs the row and cancel closes.
// The game stays paused while it is up unless the player had paused it
// before. Its captions come from "data/gamepad.txt" in the player's
// language.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/TextTable.h"
#include "gui/CQVGuiButton.h"
#include "gui/hud/IosLabel.h"
#include "gui/ingame/CQVGuiMainInterface.h"

class CQVGuiMainInterface::CQVGamepadMenuIos : public CQVGuiPanel {
public:
    static constexpr std::int32_t kRows = 6;
    static constexpr std::int32_t kMapRow = 0;
    static constexpr std::int32_t kPartyRow = 1;
    static constexpr std::int32_t kSoloRow = 2;
    static constexpr std::int32_t kStealthRow = 3;
    static constexpr std::int32_t kQuickSaveRow = 4;
    static constexpr std::int32_t kHelpRow = 5;
    static constexpr std::int32_t kPortraits = 3;
    // The HUD opens the in-game map page this many updates after the map
    // row runs.
    static constexpr std::int32_t kMapPageDelay = 2;
    static constexpr const char* kCaptionFile = "data/gamepad.txt";

    CQVGamepadMenuIos(CQVGuiDirector* director, CQVGuiMainInterface& hud);
    ~CQVGamepadMenuIos() override;

    // Refreshes the stealth row.
    void Update(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Places and highlights the rows; first also gives them their fills and
    // captions and adds the controls.
    void Layout(bool first);
    // Called right after the panel is added: pauses the game unless it was
    // paused, selects the map row and shows the party's portraits.
    void Open();
    void RefreshStealthRow();

    // Caption k (0-5) of the table: entry k + 6 x L for the device's
    // language L 1-4, else entry k; empty past the table's end.
    static CExoText CaptionOf(const TextTable& table, std::int32_t row);
    // The same from "data/gamepad.txt", read at the first request.
    static CExoText GetCaption(std::int32_t row);

    std::int32_t SelectedRow = -1;
    std::int32_t PartyIndex = 0;
    std::int32_t LastPartyIndex = 0;
    std::int32_t PausedBefore = 0;
    std::uint8_t StealthAllowed = 0;

    CQVGuiButton& GetRowButton(std::int32_t row) { return m_rows[static_cast<std::size_t>(row)]; }
    CQVGuiButton& GetCaptionButton(std::int32_t row) { return m_captions[static_cast<std::size_t>(row)]; }
    CQVGuiButton& GetPortrait(std::int32_t index) { return m_portraits[static_cast<std::size_t>(index)]; }
    CQVGuiButton& GetFrame(std::int32_t index) { return m_frames[static_cast<std::size_t>(index)]; }
    CQVGuiButton& GetBackgroundButton() { return m_background; }

private:
    void Close();
    void SetSoloFills(bool solo);
    void MoveRow(std::int32_t direction);
    void MovePartyIndex(std::int32_t direction);

    CQVGuiMainInterface& m_hud;
    CQVGuiButton m_background;
    std::array<CQVGuiButton, kRows> m_rows;
    std::array<CQVGuiButton, kRows> m_captions;
    std::array<IosLabel, kRows> m_captionLabels;
    std::array<CQVGuiButton, kPortraits> m_portraits;
    std::array<CQVGuiButton, kPortraits> m_frames;
};
