// Chains of powers and feats as list rows. A CQVGuiSkillFlow row shows a base
// entry and up to two improved forms of it as three square nodes (base,
// improved, master) joined by two arrows; each node is styled by a state
// (owned, choosable, refused...). A CQVGuiSkillFlowList holds the rows of one
// list with the selected node, builds them from the rules' tables for a
// creature and moves the selection by direction events. The abilities page
// shows owned feats and known powers in them; the feat and power choices
// show what can be picked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiImage.h"

class CQVCCreatureStats;
class CQVSCreatureStatistics;
class CQVSpellEntry;

class CQVGuiSkillFlow : public CQVGuiControl {
public:
    static constexpr std::int32_t kNodeCount = 3;
    static constexpr std::int32_t kEmptyNode = -1;
    // Rows are made this size.
    static constexpr std::int32_t kRowWidth = 242;
    static constexpr std::int32_t kRowHeight = 40;
    static constexpr std::int32_t kArrowSize = 32;
    // Node states: what the choices offer (available, known or owned,
    // granted by the class, out of reach, chosen now), a plain node whose
    // arrow is dimmed, and a plain node (the abilities page's).
    enum State : std::uint8_t {
        kStateAvailable = 0,
        kStateKnown = 1,
        kStateGranted = 2,
        kStateOutOfReach = 3,
        kStateChosen = 4,
        kStateDimmedArrow = 5,
        kStatePlain = 6,
    };

    // Empty nodes; the frames, icons, indents and arrows with their pictures.
    CQVGuiSkillFlow();
    ~CQVGuiSkillFlow() override;

    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    CQVGuiSkillFlow* AsSkillFlow() override { return this; }

    // A node's id (-1 empty) and the icon shown for it.
    void SetNode(std::int32_t node, std::int32_t id, const CResName& icon);
    std::int32_t GetNodeId(std::int32_t node) const { return m_nodes[Index(node)].id; }
    const CResName& GetIconName(std::int32_t node) const { return m_nodes[Index(node)].iconName; }
    std::uint8_t GetNodeState(std::int32_t node) const { return m_nodes[Index(node)].state; }
    bool IsNodeSelected(std::int32_t node) const { return m_nodes[Index(node)].selected; }
    void SetNodeSelected(std::int32_t node, bool selected) { m_nodes[Index(node)].selected = selected; }
    // Back to a new row's nodes: empty, state 0, none selected, the looks of
    // a new row.
    void Reset();
    // Stores the state and restyles the node (and the arrow into it).
    void SetNodeState(std::int32_t node, std::uint8_t state);
    // Arrow 0 leads into node 1, arrow 1 into node 2; each is drawn while
    // that node is present.
    bool IsArrowDrawn(std::int32_t arrow) const { return m_nodes[arrow == 0 ? 1 : 2].id != kEmptyNode; }
    // The id of the node under a point of the panel; -1 for an empty row.
    std::int32_t NodeAtPoint(std::int32_t x, std::int32_t y) const;

    // What the tests read of a node and the arrows (arrow 0 leads into node
    // 1, arrow 1 into node 2).
    const CQVGuiBorder& GetFrame(std::int32_t node) const { return m_nodes[Index(node)].frame; }
    const CQVGuiImage& GetIcon(std::int32_t node) const { return m_nodes[Index(node)].icon; }
    const CQVGuiImage& GetIndent(std::int32_t node) const { return m_nodes[Index(node)].indent; }
    const CQVGuiImage& GetArrow(std::int32_t arrow) const { return m_arrows[arrow == 0 ? 0 : 1]; }

private:
    struct Node {
        CQVGuiBorder frame;
        CQVGuiImage icon;
        CQVGuiImage indent;
        CResName iconName;
        std::int32_t id = kEmptyNode;
        std::uint8_t state = 0;
        bool selected = false;
    };
    // The pictures are made as the row is first drawn: a list of many rows
    // is built far more often than all of it is seen.
    void MakePictures();
    static std::size_t Index(std::int32_t node) { return node <= 0 ? 0 : (node >= 2 ? 2 : 1); }

    std::array<Node, kNodeCount> m_nodes;
    std::array<CQVGuiImage, 2> m_arrows;
    bool m_picturesMade = false;
};

class CQVGuiSkillFlowList {
public:
    CQVGuiSkillFlowList() = default;
    ~CQVGuiSkillFlowList();
    CQVGuiSkillFlowList(const CQVGuiSkillFlowList&) = delete;
    CQVGuiSkillFlowList& operator=(const CQVGuiSkillFlowList&) = delete;

    void Clear();
    // The power chains: a row for each base power the creature knows (every
    // base power with showAll), with the first improved and master forms of
    // its talent that it knows and can pay for now (any with showAll).
    void BuildPowers(const CQVSCreatureStatistics& statistics, bool showAll);
    // The feat chains of the feats the creature has.
    void BuildOwnedFeats(const CQVSCreatureStatistics& statistics);
    // The feat chains a level's choice offers: the last class's general
    // feats, or its bonus feats with bonusChoice, and the feats held.
    void BuildChoosableFeats(const CQVCCreatureStats& statistics, bool bonusChoice);

    void SelectNode(std::int32_t id);
    void SetNodeStateById(std::int32_t id, std::uint8_t state);
    void SetAllNodeStates(std::uint8_t state);
    // Node 0 of row 0 selected; its id, -1 with no rows.
    std::int32_t SelectFirst();
    // Moves the selection by a direction event; the selected node's id, -1
    // with no rows.
    std::int32_t Navigate(std::int32_t event);

    std::size_t GetRowCount() const { return m_rows.size(); }
    CQVGuiSkillFlow* GetRow(std::size_t index) const { return index < m_rows.size() ? m_rows[index].get() : nullptr; }
    std::uint8_t GetSelectedNode() const { return m_selectedNode; }
    std::uint32_t GetSelectedRow() const { return m_selectedRow; }
    // The id of the selected node; -1 with no rows.
    std::int32_t GetSelectedId() const;

    // The order in which the power chains are read: the powers of the spell
    // table a player uses (UserType 1) with a name, by tier, then talent
    // kind from 3 down, then talent value, spell id order within.
    static std::vector<std::int32_t> SortedPowers();
    // A sorted power with its keys.
    struct PowerKey {
        std::int32_t tier;
        std::int32_t kind;
        std::int32_t value;
        std::int32_t id;
    };
    static std::vector<PowerKey> SortedPowerKeys();
    // A power's tier, talent kind and talent value, from its first talent
    // code; all 0 without one.
    static std::int32_t PowerTier(const CQVSpellEntry& spell);
    static std::int32_t PowerTalentKind(const CQVSpellEntry& spell);
    static std::int32_t PowerTalentValue(const CQVSpellEntry& spell);

private:
    CQVGuiSkillFlow& AppendRow(const std::array<std::int32_t, 3>& ids, const std::array<CResName, 3>& icons);
    // Restyles the selected node with its selected bit set or cleared.
    void MarkSelection(bool selected);

    std::vector<std::unique_ptr<CQVGuiSkillFlow>> m_rows;
    // Rows a rebuild cleared, reset and kept for the next build, which
    // makes rows far more often than the list's size changes.
    std::vector<std::unique_ptr<CQVGuiSkillFlow>> m_spareRows;
    std::uint8_t m_selectedNode = 0;
    // Wide enough for every row a table can give.
    std::uint32_t m_selectedRow = 0;
};
