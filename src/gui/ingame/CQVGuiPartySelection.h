// The party-selection panel: which companions go with the leader. The in-game
// director makes it with the in-game panels, owns it and sets it up each time
// it shows it.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiPartySelection : public CQVGuiPanel {
public:
    explicit CQVGuiPartySelection(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // The script run once the choice is made, whether a script asked, the
    // two members the script names and the mode (0 from a script, else 2).
    struct Request {
        CExoText script;
        std::int32_t fromScript = 0;
        std::int32_t first = -1;
        std::int32_t second = -1;
        std::int32_t mode = 0;
    };
    void Setup(const Request& request) { m_request = request; }
    const Request& GetRequest() const { return m_request; }

private:
    Request m_request;
};
