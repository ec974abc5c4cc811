// The computer terminal's conversation panel: full screen over the game, the
// terminal's text in a touch label that keeps its line breaks, the player's
// replies as a touch list, and the two skills and two tool counts terminals
// ask for (computer use with the party's spikes, repair with its parts). A
// loop of the terminal's hum plays while the panel is up. The in-game
// director makes it with the in-game panels, owns it, and makes it the
// current conversation panel for a terminal's conversation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "audio/CExoSoundSource.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/hud/CQVGuiDialog.h"
#include "gui/hud/IosDialogReplies.h"
#include "gui/hud/IosLabel.h"

class CQVGuiDialogComputer : public CQVGuiDialog {
public:
    static constexpr const char* kLayoutName = "computer";
    static constexpr const char* kStylesTable = "comptypes";
    static constexpr const char* kBackgroundColumn = "ComputerBackground";
    static constexpr const char* kLoopSound = "computer_lp_04";
    static constexpr std::int32_t kLoopVolume = 30;
    static constexpr const char* kPanelFill = "ios_phpanel01";
    static constexpr const char* kSpikeTag = "k_computer_spike";
    static constexpr const char* kRepairPartTag = "k_repair_part";
    // The skills a terminal asks for: computer use and repair.
    static constexpr std::uint32_t kComputerSkill = 0;
    static constexpr std::uint32_t kRepairSkill = 5;
    static constexpr std::int32_t kEntryWidth = 860;
    static constexpr std::int32_t kEntryTop = 80;
    static constexpr std::int32_t kEntryHeight = 92;
    static constexpr std::int32_t kRepliesLeft = 82;
    static constexpr std::int32_t kRepliesTop = 210;
    static constexpr std::int32_t kRepliesWidth = 800;
    static constexpr std::int32_t kRepliesHeight = 315;

    // The label groups, each an icon, a name and a value.
    enum Group : std::size_t { kComputerSkillGroup, kRepairSkillGroup, kSpikesGroup, kRepairUnitsGroup, kGroups };

    explicit CQVGuiDialogComputer(CQVGuiDirector* director);
    ~CQVGuiDialogComputer() override;

    void Update(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;
    // The resolution name, "comp" and the terminal's style: "1024x768comp0".
    CExoText GetBackgroundName() override;
    void SetReplies(std::int32_t count, const CExoText* texts, const std::int32_t* indices, std::int32_t secondCount,
                    std::int32_t show) override;
    void ShowEntry(const CExoText& text) override;

    // The terminal's style, a row of "comptypes" (a row past the table's is
    // row 0), names its background; a table that is missing or has no rows
    // leaves both as they were.
    void SetComputerType(std::int32_t style);
    void SetTouchReplies(std::int32_t count, const CExoText* texts);
    // The party leader's two skill ranks and the party's spikes and repair
    // parts; without a leader, its creature or its items the labels stay.
    void RefreshToolCounts();

    CQVGuiLabel& GetNameLabel(Group group) { return m_names[group]; }
    CQVGuiLabel& GetIconLabel(Group group) { return m_icons[group]; }
    CQVGuiLabel& GetValueLabel(Group group) { return m_values[group]; }
    CQVGuiListBox& GetMessageList() { return m_messageList; }
    IosDialogReplies& GetTouchList() { return m_touchList; }
    IosLabel& GetEntryLabel() { return m_entryLabel; }
    CExoSoundSource& GetLoopSound() { return *m_loop; }

private:
    std::array<CQVGuiLabel, kGroups> m_names;
    std::array<CQVGuiLabel, kGroups> m_icons;
    std::array<CQVGuiLabel, kGroups> m_values;
    CQVGuiListBox m_messageList;
    std::array<CQVGuiLabel, 4> m_statics;
    CQVGuiLabel m_obscure;
    std::unique_ptr<CExoSoundSource> m_loop;
    IosDialogReplies m_touchList;
    IosLabel m_entryLabel;
};
