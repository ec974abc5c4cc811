// The developer's menu that gives the player's creature any power, feat or
// skill rank at once, with the powers and feats it needs first. A first page
// of three entries leads to the page of all powers, all skills or all
// feats; an entry chosen changes the server's creature directly and closes
// the menu. The in-game director makes it with the in-game panels and owns
// it; the console's "powermenu" shows it while cheats are on.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVSCreature;

class CQVGuiPowersFeatsSkillsDebugMenu : public CQVGuiPanel {
public:
    enum Page : std::int32_t { kMainPage = 0, kPowersPage = 1, kSkillsPage = 2, kFeatsPage = 3 };
    // The powers listed: those the player may hold.
    static constexpr std::uint8_t kPlayerPowerType = 1;
    // A skill rank goes this far above the creature's total level.
    static constexpr std::int32_t kRankAboveLevel = 3;
    static constexpr std::int32_t kHighestRank = 127;

    explicit CQVGuiPowersFeatsSkillsDebugMenu(CQVGuiDirector* director);
    ~CQVGuiPowersFeatsSkillsDebugMenu() override;

    // Each fills the list with its page, the first entry selected.
    void ShowMainList();
    void ShowPowerList();
    void ShowSkillList();
    void ShowFeatList();

    // The power (spell row) and those it needs that the creature does not
    // know or cannot afford, those first; each once, so a chain that comes
    // back to itself ends.
    static void AddPowerWithPrerequisites(std::int32_t row, CQVSCreature* creature);
    // The feat and the prerequisite feats the creature lacks, those first,
    // each once.
    static void AddFeatWithPrerequisites(std::uint16_t feat, CQVSCreature* creature);

    // 40 and 46 go back to the first page, and from there close the menu;
    // up and down play the list's sound. Every event then reaches the list.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    std::int32_t GetPage() const { return m_page; }
    CQVGuiListBox& GetList() { return m_list; }
    CQVGuiLabel& GetBuildLabel() { return m_buildLabel; }

private:
    CQVGuiButton* MakeEntry(const CExoText& caption, void (CQVGuiPowersFeatsSkillsDebugMenu::*handler)(CQVGuiControl*));
    void ShowPage(std::int32_t page, const std::vector<CQVGuiControl*>& entries);
    // The entries' handlers.
    void OnPageChosen(CQVGuiControl* control);
    void OnPowerChosen(CQVGuiControl* control);
    void OnSkillChosen(CQVGuiControl* control);
    void OnFeatChosen(CQVGuiControl* control);
    // Back to the first page and off the screen, after an entry's choice.
    void Finish();
    void Hide();

    static void AddPower(std::int32_t row, CQVSCreature& creature, std::uint8_t slot, std::set<std::int32_t>& visited);
    static void AddFeat(std::uint16_t feat, CQVSCreature& creature, std::set<std::uint16_t>& visited);

    CQVGuiListBox m_list;
    CQVGuiLabel m_buildLabel;
    std::int32_t m_page = kMainPage;
};
