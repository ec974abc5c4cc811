// The load screen: the picture chosen for the module over the screen's
// loading picture, a progress bar, the "loading" or "saving" caption, a logo
// and a hint that changes while loading goes on. It only shows; the client
// drives it (CClientExoApp_LoadScreen.cpp) through the GUI director, which
// makes it at the first load and keeps it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiProgressBar.h"

class CQVGuiLoadScreen : public CQVGuiPanel {
public:
    // The loading picture of a 1024 x 768 screen, enlarged 1.6 times and
    // centred on a wider one.
    static constexpr std::int32_t kLayoutWidth = 1024;
    static constexpr std::int32_t kWidePictureWidth = 1638;
    static constexpr std::int32_t kWidePictureHeight = 1228;
    static constexpr std::int32_t kWidePictureTop = -230;

    explicit CQVGuiLoadScreen(CQVGuiDirector* director);
    ~CQVGuiLoadScreen() override;

    // Black over the screen, the loading picture, then the panel.
    void Draw(float timeStep) override;

    // The hint's talk-table text, its tokens expanded; 0 empties the line.
    void SetHint(std::uint32_t stringRef);
    std::uint32_t GetHint() const { return m_hint; }
    // The shown hint goes into the conversation log (an empty one does not).
    void RecordHint();
    // A picture of the name (TGA or TPC) becomes the panel's background; any
    // other name changes nothing.
    void SetLoadImage(const CExoText& name);
    void SetCaption(std::uint32_t stringRef);
    void SetProgress(std::int32_t position);
    // After a load: the bar at 0 and no picture.
    void Reset();

    const CQVGuiProgressBar& GetProgressBar() const { return m_progress; }
    const CQVGuiLabel& GetHintLabel() const { return m_hintLabel; }
    const CQVGuiLabel& GetCaptionLabel() const { return m_loading; }
    const CQVGuiLabel& GetBackgroundLabel() const { return m_background; }

private:
    CQVGuiProgressBar m_progress;
    CQVGuiLabel m_hintLabel;
    CQVGuiLabel m_logo;
    CQVGuiLabel m_loading;
    CQVGuiLabel m_background;
    std::uint32_t m_hint = 0;
};
