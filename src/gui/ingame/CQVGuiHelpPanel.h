// The touch help and tutorial pages shown over the paused game: a short tour
// of three pages (four with a game controller) that the help button and the
// gamepad menu open, or a single tutorial page a conversation asks for. A
// tap anywhere, or accept, turns the page; past the last page the panel
// closes and gives back the input mode and the pause as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/CQVGuiButton.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "render/gui/CVorGUIImage.h"

class CQVGuiMainInterface::CQVGuiHelpPanel : public CQVGuiPanel {
public:
    CQVGuiHelpPanel(CQVGuiDirector* director, CQVGuiMainInterface& hud);
    ~CQVGuiHelpPanel() override;

    // Accept turns the page; every other event is ignored.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // The pictures load after the page opens: the page and the hint take
    // their sizes as they come.
    void Update(float timeStep) override;

    // The pictures of the page and the hint, kept to measure them; none for
    // an empty name.
    void MeasurePictures(const std::string& page, const std::string& hint);
    // Their sizes; 0 x 0 without one.
    void PageSize(std::int32_t& width, std::int32_t& height) const;
    void HintSize(std::int32_t& width, std::int32_t& height) const;

    CQVGuiButton& GetPageImage() { return m_page; }
    CQVGuiButton& GetHintImage() { return m_hint; }
    CQVGuiButton& GetFullScreenButton() { return m_fullScreen; }

private:
    void OnPageAccept(CQVGuiControl* control);

    CQVGuiMainInterface& m_hud;
    std::unique_ptr<CVorGUIImage> m_pageMeasure;
    std::unique_ptr<CVorGUIImage> m_hintMeasure;
    CQVGuiButton m_page;
    CQVGuiButton m_hint;
    CQVGuiButton m_fullScreen;
};
