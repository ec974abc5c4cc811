// The save and load screen: lists the saves under "SAVES:" and loads or
// writes the one chosen. The main menu opens it in load mode; its continue
// button loads the newest save through it at once (LoadGame). The list
// itself comes with the screen's layout; so far the screen loads what it is
// given and goes back to the main menu when it is left.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiPanel.h"

class CResGFF;
struct CResGFFStruct;

// One save of the list, filled from its folder's name "%06d - %s" and its
// "savenfo".
class CQVGuiSaveLoadEntry {
public:
    // The number and title of the folder's name; from its "savenfo" the
    // module the save was made in, the next rows of the load screen's
    // hints, and the content the save needs that this device lacks: a slot
    // "LIVECONTENT" marks whose folder alias "LIVE<slot>" is not defined,
    // named by the save's "LIVE<slot>". False for a folder whose name is no
    // save's.
    bool ReadFromFolder(const CExoText& folder);

    std::int32_t GetNumber() const { return m_number; }
    const CExoText& GetFolder() const { return m_folder; }
    const CExoText& GetTitle() const { return m_title; }
    const CExoText& GetLastModule() const { return m_lastModule; }
    std::uint8_t GetGameplayHint() const { return m_gameplayHint; }
    std::uint8_t GetStoryHint() const { return m_storyHint; }
    bool NeedsMissingContent() const { return m_needsMissingContent; }
    const CExoText& GetMissingContent() const { return m_missingContent; }

private:
    void ReadMissingContent(CResGFF& info, const CResGFFStruct& root);

    std::int32_t m_number = -1;
    CExoText m_folder;
    CExoText m_title;
    CExoText m_lastModule;
    std::uint8_t m_gameplayHint = 0;
    std::uint8_t m_storyHint = 0;
    bool m_needsMissingContent = false;
    CExoText m_missingContent;
};

class CQVGuiSaveLoad : public CQVGuiPanel {
public:
    CQVGuiSaveLoad(CQVGuiDirector* director, bool saveMode, bool fromMainMenu);

    // Cancel leaves the screen: from the main menu the menu comes back.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Loads the entry's save. From the main menu: the load screen for its
    // module, a new server, the local player connected and the save asked
    // for; the screen closes.
    void LoadGame(const CQVGuiSaveLoadEntry* entry);

    bool IsSaveMode() const { return m_saveMode; }
    bool IsFromMainMenu() const { return m_fromMainMenu; }

private:
    void Close();

    bool m_saveMode = false;
    bool m_fromMainMenu = false;
};
