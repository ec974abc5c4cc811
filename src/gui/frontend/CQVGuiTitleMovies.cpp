/*
 * Builds a list of movies from the files on disk, filtered and ordered by a rules table, and turns
 * a chosen row into playback or the credits. The constructor styles the list's prototype first;
 * BuildMovieList then makes rows in that style and gives each movie row a number, which
 * OnRowChosen turns back into a name through MovieNameOf. The client is looked up through the
 * director whenever it is needed and may be null, so each use checks it. A pressed cancel ends the
 * screen in HandleInputEvent.
 */
#include "gui/frontend/CQVGuiTitleMovies.h"

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSystem.h"
#include "exobase/CExoPathAliases.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kLayoutName = "titlemovie";
constexpr std::uint16_t kMovieType = 2063;
// The live-content folders that may hold movies of their own.
constexpr int kLiveSlots = 6;
// The seen-movies bits hold 88 rows of the table.
constexpr std::int32_t kLastSeenByte = 10;
constexpr std::int32_t kCloseSound = 0;
// The title music: the menu's theme, at full volume, in the music group.
constexpr std::int32_t kTitleMusicVariant = 1;
constexpr std::int32_t kTitleMusicVolume = 127;
constexpr std::int32_t kTitleMusicGroup = 2;

const Vector kHighlightBorderColour{0.98f, 1.0f, 0.0f};

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    const CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

// Gives 0 when the table is absent or the lookup fails. A movie without an "Order" therefore sorts
// as 0, and one without a "StrrefName" is captioned with its own name.
std::int32_t MovieInt(const CExoText& name, const char* column)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Movies);
    std::int32_t value = 0;
    if (table == nullptr || !table->GetIntByLabels(name, CExoText(column), value))
        return 0;
    return value;
}

// The movie files of the movies folder, then of each live-content folder's,
// in the order the folders hold them.
std::vector<CExoText> FindMovieFiles()
{
    std::vector<CExoText> files;
    const CExoSystem* const system = GetExoSystem();
    if (system == nullptr)
        return files;
    CExoArray<CExoText> found;
    system->GetDirectoryContents(found, CExoText("MOVIES:"), kMovieType, false, kDirectoryOrderFound);
    for (int slot = 1; slot <= kLiveSlots; ++slot) {
        CExoText alias;
        alias.Format("LIVE%d", slot);
        // A slot whose alias has no path is skipped, so gaps among the six slots do no harm.
        if (system->GetPathAliases().GetAliasPath(alias, 0).IsEmpty())
            continue;
        CExoText folder;
        folder.Format("LIVE%d:movies", slot);
        system->GetDirectoryContents(found, folder, kMovieType, false, kDirectoryOrderFound);
    }
    for (int index = 0; index < found.GetCount(); ++index)
        files.push_back(found[index]);
    return files;
}

// Listed when the table always shows it, or its row (one of the first 88)
// is among the movies seen.
bool IsMovieListed(const CExoText& name, const CQVClientOptions* options)
{
    if (MovieInt(name, "AlwaysShow") == 1)
        return true;
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Movies);
    const std::int32_t row = table != nullptr ? table->FindRow(name) : -1;
    // The test for a negative row is needed because -1 / 8 is 0 in C++ and would pass the byte
    // limit. Row 87 gives byte 10 and is looked up; row 88 gives 11 and is refused.
    return row >= 0 && row / 8 <= kLastSeenByte && options != nullptr && options->IsMovieRowShown(row);
}

} // namespace

CQVGuiTitleMovies::CQVGuiTitleMovies(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_movieList, CExoText("LB_MOVIES"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    ReleaseLayout();
    // Must come before BuildMovieList, as the rows copy their style from the prototype when they
    // are made.
    if (CQVGuiControl* const prototype = m_movieList.GetPrototype()) {
        if (CQVGuiButton* const button = prototype->AsButton()) {
            CQVGuiBorderInfo& highlight = button->GetHilightBorder().GetStyle();
            highlight.SetColour(kHighlightBorderColour);
            highlight.SetPulsing(true, true, false);
        }
    }
    m_backButton.SetFocusable(false);
    m_backButton.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this),
                                 &CQVGuiPanel::HandleControlCancel);
    BuildMovieList();
    SetFocusedControl(&m_movieList, false);
}

CQVGuiTitleMovies::~CQVGuiTitleMovies()
{
    // The destructor's body runs before the members are destroyed, so the list is emptied while
    // the names behind its rows still exist.
    m_movieList.ClearItems();
}

// The row keeps the prototype's position and width but takes the fixed height. Without a button as
// prototype it stays a plain new button, still with its handlers. The caller must hand it to the
// list, as nothing here deletes it.
CQVGuiButton* CQVGuiTitleMovies::MakeRow()
{
    auto* const row = new CQVGuiButton();
    if (CQVGuiControl* const prototype = m_movieList.GetPrototype()) {
        if (const CQVGuiButton* const style = prototype->AsButton()) {
            CQVGuiExtent extent = style->GetExtent();
            extent.height = kRowHeight;
            row->CopyStyleFrom(extent, *style);
            row->SetExtent(extent);
        }
    }
    row->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiTitleMovies::OnRowChosen);
    row->SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiTitleMovies::OnRowChosen);
    return row;
}

// May be called again: the list and both name vectors are emptied together, so the numbering of
// movie rows starts at 1 once more. Without client options, just the movies marked "AlwaysShow"
// are listed.
void CQVGuiTitleMovies::BuildMovieList()
{
    CClientExoApp* const client = ClientOf(*this);
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    m_movieList.ClearItems();
    m_rowNames.clear();
    m_movieNames.clear();

    std::vector<CQVGuiControl*> rows;
    // No user value is set here, which is how MovieNameOf tells the credits from a movie.
    CQVGuiButton* const credits = MakeRow();
    credits->GetCaption().GetStyle().SetStrRef(kCreditsStrRef);
    rows.push_back(credits);
    m_rowNames.emplace_back(kCreditsName);

    for (const CExoText& file : FindMovieFiles()) {
        // The last four characters are cut off as the extension, so a name must be longer than
        // that to leave anything: nine characters leave five.
        if (file.Length() <= 4)
            continue;
        const CExoText name = file.Left(file.Length() - 4);
        // Only a plain name is a movie this screen may name to the player.
        if (!CResName::IsPlainName(name) || !IsMovieListed(name, options))
            continue;
        CQVGuiButton* const row = MakeRow();
        const std::int32_t caption = MovieInt(name, "StrrefName");
        if (caption != 0)
            row->GetCaption().GetStyle().SetStrRef(caption);
        else
            row->GetCaption().GetStyle().SetText(name);
        m_movieNames.push_back(name);
        // m_movieNames grows only at its end during a build, so this number stays right when later
        // rows are inserted above this one. The row's place in the list would not, as insertions
        // shift it.
        row->SetUserValue(static_cast<std::int64_t>(m_movieNames.size()));

        // After every row of the same order or less: equal orders keep the
        // order of the files, and the credits stay first.
        const std::int32_t order = MovieInt(name, "Order");
        // Starting at 1 keeps the credits on top whatever their order would be. Files A, B and C
        // with orders 2, 1 and 2 go in at 1, 1 and 3, which gives credits, B, A, C.
        std::size_t at = 1;
        while (at < m_rowNames.size() && MovieInt(m_rowNames[at], "Order") <= order)
            ++at;
        // Both vectors take the insertion at the same place, since the search for the next movie
        // reads the orders through m_rowNames and applies the position to rows.
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
        m_rowNames.insert(m_rowNames.begin() + static_cast<std::ptrdiff_t>(at), name);
    }
    m_movieList.SetItems(rows, true, false, false);
}

// The user value counts from 1, so 1 means m_movieNames[0]. Zero, negative and too large values
// give null. The pointer leads into the vector and holds only until the list is rebuilt.
const CExoText* CQVGuiTitleMovies::MovieNameOf(const CQVGuiControl* row) const
{
    const std::int64_t index = row->GetUserValue();
    if (index <= 0 || static_cast<std::size_t>(index) > m_movieNames.size())
        return nullptr;
    return &m_movieNames[static_cast<std::size_t>(index - 1)];
}

void CQVGuiTitleMovies::OnRowChosen(CQVGuiControl* row)
{
    // The row acts on the press alone; an event that leaves it not pressed must not start the
    // movie a second time.
    if (!row->GetLastPressed())
        return;
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr)
        return;
    if (const CExoText* const movie = MovieNameOf(row))
        client->PlayMovie(*movie);
    else
        client->ShowCredits(CExoText(kCreditsName));
}

void CQVGuiTitleMovies::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        if (CClientExoApp* const client = ClientOf(*this)) {
            client->SetRestartTitleMusic(1);
            client->PlayTitleMusic(kTitleMusicVariant, kTitleMusicVolume, kTitleMusicGroup);
        }
        if (CQVGuiDirector* const director = GetDirector()) {
            director->PlayGuiSound(kCloseSound);
            // Pops only when this panel is on top, so that another panel's place on the stack is
            // left alone.
            if (director->GetTopModalPanel() == this)
                director->PopModalPanel();
        }
        // The event ends here and does not reach the panel base, as the panel is on its way out.
        DeleteLater();
        return;
    }
    // Adds just the sound; the event still goes on to the base below.
    if (pressed && event == GuiEvent::kSecondAccept) {
        if (CQVGuiDirector* const director = GetDirector())
            director->PlayGuiSound(kCloseSound);
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
