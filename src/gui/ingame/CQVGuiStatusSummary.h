// The status summary: what happened to the party since it was last shown
// (journal updates, credits won or lost, experience, stealth experience,
// alignment shifts, items received or lost), a small centred modal panel
// with a row per kind of news. It keeps the record the in-game director's
// status-summary events fill; with the summary switched off the news only
// raises the heads-up display's notices. The in-game director makes it with
// the in-game panels and owns it.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "server/app/CQVAutoSaveParams.h"

class CQVGuiStatusSummary : public CQVGuiPanel {
public:
    static constexpr std::int32_t kRows = 9;
    // The rows, in the order the panel stacks them.
    enum Row : std::int32_t {
        kJournalRow = 0,
        kCreditsRow = 1,
        kExperienceRow = 2,
        kStealthRow = 3,
        kDarkRow = 4,
        kLightRow = 5,
        kNetShiftRow = 6,
        kReceivedRow = 7,
        kLostRow = 8,
    };
    // Talk-table texts of the computed descriptions.
    static constexpr std::uint32_t kCreditsGainedStrRef = 42437;
    static constexpr std::uint32_t kCreditsLostStrRef = 42627;
    static constexpr std::uint32_t kCreditsMixedStrRef = 47933;
    static constexpr std::uint32_t kExperienceStrRef = 42438;
    static constexpr std::uint32_t kStealthStrRef = 42439;
    static constexpr std::uint32_t kNetDarkStrRef = 47934;
    static constexpr std::uint32_t kNetLightStrRef = 47935;
    static constexpr std::int32_t kJournalTutorial = 14;
    // The rows stand this far apart; descriptions widen by steps of 20
    // pixels while they wrap to more than two lines, up to 450.
    static constexpr std::int32_t kRowStep = 47;
    static constexpr std::int32_t kDescriptionWidth = 150;
    static constexpr std::int32_t kWidthStep = 20;
    static constexpr std::int32_t kWidestBelow = 440;

    explicit CQVGuiStatusSummary(CQVGuiDirector* director);
    ~CQVGuiStatusSummary() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    CQVStatusSummary& GetRecord() { return m_record; }

    // The panel can come up once its layout ("statussummary") is read: one
    // without it has nothing to show and nothing that closes it, and its
    // notices go to the heads-up display instead.
    bool CanShow() const { return HasFlags(CQVGuiPanelFlags::kPositioned); }
    // Whether the game was paused before the panel paused it to come up.
    void SetWasPaused(bool paused) { m_wasPaused = paused; }
    bool WasPaused() const { return m_wasPaused; }
    // The panel stays hidden: the record's sounds play, the heads-up
    // display raises the notices of its rows, and the record starts again,
    // its suppress count kept.
    void RaiseHudNotices();

    const CQVGuiLabel& GetCaption(std::int32_t row) const { return m_captions[static_cast<std::size_t>(row)]; }
    const CQVGuiLabel& GetDescription(std::int32_t row) const
    {
        return m_descriptions[static_cast<std::size_t>(row)];
    }
    CQVGuiButton& GetOkButton() { return m_ok; }

private:
    bool IsRowShown(std::int32_t row) const;
    bool HasRowNotice(std::int32_t row) const;
    void PlayRecordSounds();
    void ClearRecord();
    // The description the record gives the row; false for a row that keeps
    // the layout's.
    bool ComputeDescription(std::int32_t row, CExoText& text) const;
    void RaiseHudNotice(std::int32_t row);

    CQVStatusSummary m_record;
    bool m_wasPaused = false;
    bool m_pointerSaved = false;
    std::array<CQVGuiLabel, kRows> m_captions;
    std::array<CQVGuiLabel, kRows> m_descriptions;
    std::array<CQVGuiExtent, kRows> m_captionExtents{};
    std::array<CQVGuiExtent, kRows> m_descriptionExtents{};
    CQVGuiButton m_ok;
    CQVGuiExtent m_okExtent{};
};
