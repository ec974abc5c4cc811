// The card-game screens' paged hint box: a message box that shows a list of
// talk-table pages one after the other, OK stepping on and Cancel (shown
// from the second page on) stepping back; the last page's OK closes it and
// calls its owner. A disabled box shows nothing, so every hint of a screen
// started without its tutorial is skipped. An anchor control places the box
// just above it.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/ingame/CQVGuiMessageBox.h"

class CQVGuiTutorial : public CQVGuiMessageBox {
public:
    // Captions: the next page, back, and the no-Cancel marker.
    static constexpr std::int32_t kNextStrRef = 38623;
    static constexpr std::int32_t kBackStrRef = 38624;
    static constexpr std::int32_t kNoCancelStrRef = 38626;
    static constexpr std::int32_t kKeepCaption = -1;

    CQVGuiTutorial(CQVGuiDirector* director, bool enabled);

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // One page: an OK caption of -1 with the Cancel caption 38626 offers no
    // Cancel and captions OK 38623; other captions are set as given (-1
    // keeps the OK button's text).
    void ShowMessage(std::uint32_t page, std::int32_t okCaption, std::int32_t cancelCaption);
    // The pages in order, from the first.
    void ShowPages(const std::uint32_t* pages, std::size_t count);
    void ShowPages(std::initializer_list<std::uint32_t> pages) { ShowPages(pages.begin(), pages.size()); }

    bool IsEnabled() const { return m_enabled; }
    // The page on screen, or on which the box closed; 0 when none was shown.
    std::uint32_t GetCurrentPageStrRef() const;
    std::size_t GetCurrentPage() const { return m_current; }
    std::size_t GetPageCount() const { return m_pages.size(); }
    // The box is placed with its bottom-left corner on the control's
    // top-left, in screen pixels; null leaves it centred.
    void SetAnchor(CQVGuiControl* anchor)
    {
        m_anchor = anchor;
        Reanchor();
    }

private:
    void ShowCurrentPage();
    void Reanchor();

    std::vector<std::uint32_t> m_pages;
    std::size_t m_current = 0;
    bool m_enabled = false;
    CQVGuiControl* m_anchor = nullptr;
};
