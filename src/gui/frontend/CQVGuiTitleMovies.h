// The title screen's movie theatre, which the main menu opens over itself:
// the credits, then every movie of the movies folders that the "Movies" table
// shows always ("AlwaysShow") or that the player has seen, ordered by the
// table's "Order". Choosing a row plays its movie, or shows the credits;
// Back restarts the title music and closes the screen, the menu staying
// below.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiTitleMovies : public CQVGuiPanel {
public:
    // The credits row's caption.
    static constexpr std::int32_t kCreditsStrRef = 47918;
    static constexpr std::int32_t kRowHeight = 56;
    static constexpr const char* kCreditsName = "credits";

    // Loads "titlemovie" and lists the movies.
    explicit CQVGuiTitleMovies(CQVGuiDirector* director);
    ~CQVGuiTitleMovies() override;

    // Cancel (40, 46) restarts the title music and closes the screen.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    void BuildMovieList();
    // Plays the row's movie, or shows the credits.
    void OnRowChosen(CQVGuiControl* row);

    CQVGuiListBox& GetMovieList() { return m_movieList; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    // The name behind each row: "credits", then the movies.
    const std::vector<CExoText>& GetRowNames() const { return m_rowNames; }

private:
    CQVGuiButton* MakeRow();
    // The movie's name behind a row; empty for the credits.
    const CExoText* MovieNameOf(const CQVGuiControl* row) const;

    CQVGuiListBox m_movieList;
    CQVGuiLabel m_titleLabel;
    CQVGuiButton m_backButton;
    std::vector<CExoText> m_rowNames;
    // The movie name of each movie row, owned here; a row's user value is
    // its index plus one, 0 for the credits.
    std::vector<CExoText> m_movieNames;
};
