// The credits: every row of the "credits" table but the last shown as a page
// that fades in, stays and fades out, then the last row as one long text
// scrolling up, over the whole screen with a music stream. When the text has
// scrolled to its end and the music has finished the panel deletes itself;
// a tap or the cancel key closes it at once. The client opens one at a time
// (CClientExoApp::ShowCredits), and the GUI director deletes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CExoSoundStream;

class CQVGuiInGameCredits : public CQVGuiPanel {
public:
    // Input stays locked for this reason while the credits run.
    static constexpr std::uint32_t kInputLock = 128;
    // A page: a second fading in, two at full alpha, a second fading out
    // and one empty.
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kPageShownSeconds = 3.0f;
    static constexpr float kPageGoneSeconds = 2.0f;
    // The scroll's pace: this many steps over the text label's height.
    static constexpr float kScrollPace = 305.0f;
    // The layout's frame height the text's size follows.
    static constexpr float kLayoutHeight = 480.0f;
    static constexpr std::uint8_t kPageAlignment = 18;
    static constexpr std::uint8_t kScrollAlignment = 10;

    CQVGuiInGameCredits(CQVGuiDirector* director, const CExoText& music);
    ~CQVGuiInGameCredits() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    // The row's text on the label: as it stands on a page, or, scrolling,
    // after as many line breaks as fill the label, so that it starts below
    // it; resize gives the label the wrapped text's height.
    void ShowRow(std::uint32_t stringRef, bool resize);
    void AdvanceFade(float timeStep);

    bool IsPageMode() const { return m_pageMode; }
    bool IsFadingIn() const { return m_fadingIn; }
    std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_rows.size()); }
    std::uint32_t GetCurrentRow() const { return m_currentRow; }
    float GetStepPeriod() const { return m_stepPeriod; }
    const CQVGuiLabel& GetTextLabel() const { return m_text; }
    const CQVGuiListBox& GetList() const { return m_list; }
    const CQVGuiLabel& GetTapCatcher() const { return m_tapCatcher; }
    const CExoSoundStream* GetMusic() const { return m_music.get(); }
    // The text has scrolled to its end.
    bool HasScrolledToEnd() const;

private:
    void SetScrollPeriod();
    void StepScroll(float timeStep);

    CQVGuiListBox m_list;
    CQVGuiLabel m_text;
    CQVGuiLabel m_tapCatcher;
    CExoText m_musicName;
    std::unique_ptr<CExoSoundStream> m_music;
    std::vector<std::uint32_t> m_rows;
    std::uint32_t m_currentRow = 0;
    bool m_pageMode = true;
    bool m_fadingIn = true;
    float m_fadeTimer = 0.0f;
    float m_scrollTimer = 0.0f;
    float m_stepPeriod = 0.0f;
    std::int32_t m_savedInputMode = 2;
    bool m_endOfGame = false;
    std::int32_t m_savedDirectorWidth = 0;
    std::int32_t m_savedDirectorHeight = 0;
    std::int32_t m_savedScreenWidth = 0;
    std::int32_t m_savedScreenHeight = 0;
};
