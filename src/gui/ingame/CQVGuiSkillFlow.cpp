/*
 * Turns the rules' feats and powers into rows of up to three linked nodes, draws them and moves a
 * selection over them. Each build clears the list, sorts the table entries by tier so that bases
 * come first, and appends one row per accepted base with its follow-ups. A build leaves the nodes
 * unstyled, so the states have to be set after it and the selection marked again. A node's look
 * depends on both its state and its selected bit, which is why every selection change runs through
 * SetNodeState again. Cleared rows are kept and reused, together with any pictures they have
 * loaded.
 */
#include "gui/ingame/CQVGuiSkillFlow.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "client/CQVCCreatureStats.h"
#include "gui/CQVGuiDirector.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

const Vector kGreen{0.28f, 0.92f, 0.11f};
const Vector kRed{0.74f, 0.11f, 0.0f};
const Vector kYellow{0.98f, 1.0f, 0.0f};
constexpr float kDimmed = 0.25f;
constexpr float kUnselectedGreen = 0.5f;
constexpr std::uint8_t kIconAlignment = 18;
constexpr std::int32_t kSoundMove = 1;
constexpr std::uint8_t kPlayerPowers = 1;

CQVGuiImageInfo OwnSizeImage()
{
    CQVGuiImageInfo style;
    style.SetDrawStyle(1);
    style.SetAlignment(kIconAlignment);
    return style;
}

// Both edges count as inside: a frame at 0 with width 40 accepts x from 0 to 40.
bool InFrame(const CQVGuiExtent& frame, std::int32_t x, std::int32_t y)
{
    return x >= frame.left && x <= frame.left + frame.width && y >= frame.top && y <= frame.top + frame.height;
}

void PlayMoveSound()
{
    if (CQVGuiDirector* const director = GetGlobalGuiDirector())
        director->PlayGuiSound(kSoundMove);
}

// A feat's tier: 0 without a first prerequisite, 1 without a second, else 2.
std::int32_t FeatTier(const CQVFeatEntry& feat)
{
    if (feat.prereqFeat1 == CQVFeatEntry::kNone)
        return 0;
    return feat.prereqFeat2 == CQVFeatEntry::kNone ? 1 : 2;
}

// The feats with a name, by tier, feat id order within a tier.
std::vector<std::uint16_t> SortedFeats(const CQVRules& rules)
{
    std::vector<std::uint16_t> feats;
    for (std::uint32_t id = 0; id < rules.GetFeatCount(); ++id) {
        const CQVFeatEntry* const feat = rules.GetFeat(id);
        // Entries that are null or unnamed are dropped here, so the sort and BuildFeatRows can
        // dereference each listed feat without a check.
        if (feat != nullptr && feat->name != 0)
            feats.push_back(static_cast<std::uint16_t>(id));
    }
    std::stable_sort(feats.begin(), feats.end(), [&rules](std::uint16_t left, std::uint16_t right) {
        return FeatTier(*rules.GetFeat(left)) < FeatTier(*rules.GetFeat(right));
    });
    return feats;
}

// The feat chains from the sorted feats: a row for each base feat that
// counts, with the first follow-ups of tiers 1 and 2 whose first
// prerequisite it is and that count.
template <typename BaseCounts, typename FollowUpCounts, typename Append>
void BuildFeatRows(const CQVRules& rules, const BaseCounts& baseCounts, const FollowUpCounts& followUpCounts,
                   const Append& append)
{
    const std::vector<std::uint16_t> feats = SortedFeats(rules);
    for (std::size_t index = 0; index < feats.size(); ++index) {
        const CQVFeatEntry& base = *rules.GetFeat(feats[index]);
        // The feats are sorted by tier, so the first one with a prerequisite ends the bases.
        if (FeatTier(base) > 0)
            break;
        if (!baseCounts(feats[index]))
            continue;
        std::array<std::int32_t, 3> ids{feats[index], CQVGuiSkillFlow::kEmptyNode, CQVGuiSkillFlow::kEmptyNode};
        std::array<CResName, 3> icons{base.icon, CResName(), CResName()};
        for (std::size_t later = index + 1; later < feats.size(); ++later) {
            const CQVFeatEntry& feat = *rules.GetFeat(feats[later]);
            const std::size_t tier = static_cast<std::size_t>(FeatTier(feat));
            // A follow-up goes into the slot of its own tier, and the first one found keeps it.
            // With base 10, feat 11 requiring 10, and feat 12 requiring 10 and then 11, the row is
            // {10, 11, 12}. If 11 does not count, the row is {10, -1, 12}; nothing moves up to
            // fill the gap.
            if (feat.prereqFeat1 != feats[index] || tier == 0 || ids[tier] != CQVGuiSkillFlow::kEmptyNode ||
                !followUpCounts(feats[later]))
                continue;
            ids[tier] = feats[later];
            icons[tier] = feat.icon;
        }
        append(ids, icons);
    }
}

} // namespace

CQVGuiSkillFlow::CQVGuiSkillFlow()
{
    const CQVGuiBorderInfo frameStyle(CResName(), CResName(), CResName(), CQVGuiBorderInfo::kFillNone, 0,
                                      Vector{1.0f, 1.0f, 1.0f}, 0, 1.0f);
    for (Node& node : m_nodes) {
        node.frame.SetStyle(CQVGuiExtent{}, frameStyle);
        node.icon.SetStyle(CQVGuiExtent{}, OwnSizeImage());
    }
    for (CQVGuiImage& arrow : m_arrows)
        arrow.SetStyle(CQVGuiExtent{}, OwnSizeImage());
    // Gives a new row its size and places its parts; the pictures wait until MakePictures.
    SetExtent(CQVGuiExtent{0, 0, kRowWidth, kRowHeight});
}

CQVGuiSkillFlow::~CQVGuiSkillFlow() = default;

// Places three squares as high as the row at its left, middle and right, with an arrow centred in
// each gap. For a row of 242 by 40 at 0, 0 the squares start at x 0, 101 and 202, and the 32 pixel
// arrows at x 54 and 155, y 4.
void CQVGuiSkillFlow::SetExtent(const CQVGuiExtent& extent)
{
    const std::int32_t x = extent.left;
    const std::int32_t y = extent.top;
    const std::int32_t w = extent.width;
    const std::int32_t h = extent.height;
    const std::int32_t lefts[kNodeCount] = {x, x + (w - h) / 2, x + w - h};
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        Node& node = m_nodes[index];
        const CQVGuiExtent square{lefts[index], y, h, h};
        node.frame.SetExtent(square);
        node.indent.SetExtent(square);
        // The icon fills what the frame's border leaves free, so the frame has to have its new
        // extent first.
        node.icon.SetExtent(node.frame.GetInnerExtent());
    }
    const std::int32_t arrowTop = y + (h - kArrowSize) / 2;
    m_arrows[0].SetExtent(CQVGuiExtent{x + (w + h) / 4 - kArrowSize / 2, arrowTop, kArrowSize, kArrowSize});
    m_arrows[1].SetExtent(CQVGuiExtent{x + (3 * w - h) / 4 - kArrowSize / 2, arrowTop, kArrowSize, kArrowSize});
    CQVGuiControl::SetExtent(extent);
}

void CQVGuiSkillFlow::MakePictures()
{
    // From now on SetNode and Reset change the icon picture themselves; until now they only stored
    // the name, which is picked up below.
    m_picturesMade = true;
    for (Node& node : m_nodes) {
        node.frame.GetStyle().SetCorner(CResName("border2d"), false);
        node.frame.GetStyle().SetEdge(CResName("border1d"), false);
        node.indent.GetStyle().SetPicture(CResName("lbl_indent"), false);
        node.icon.GetStyle().SetPicture(node.iconName, false);
    }
    for (CQVGuiImage& arrow : m_arrows)
        arrow.GetStyle().SetPicture(CResName("lbl_skarr"), false);
    // The pictures are placed in the row's rectangles, the icons by their
    // frames' edges.
    SetExtent(GetExtent());
}

void CQVGuiSkillFlow::Draw(float timeStep)
{
    if (!m_picturesMade)
        MakePictures();
    for (Node& node : m_nodes) {
        if (node.id == kEmptyNode)
            continue;
        // Drawn from back to front: the indent, the icon on it, then the frame over both.
        node.indent.Draw(timeStep);
        node.icon.Draw(timeStep);
        node.frame.Draw(timeStep);
    }
    for (std::int32_t arrow = 0; arrow < 2; ++arrow) {
        if (IsArrowDrawn(arrow))
            m_arrows[static_cast<std::size_t>(arrow)].Draw(timeStep);
    }
}

void CQVGuiSkillFlow::SetNode(std::int32_t node, std::int32_t id, const CResName& icon)
{
    Node& entry = m_nodes[Index(node)];
    entry.id = id;
    entry.iconName = id == kEmptyNode ? CResName() : icon;
    if (m_picturesMade)
        entry.icon.GetStyle().SetPicture(entry.iconName, false);
}

// Pictures already made for the frames, indents and arrows stay, so a reused row need not load
// them again. The state goes back to 0 without the styling of state 0: the icons have full alpha
// here, while SetNodeState would dim them to 0.25.
void CQVGuiSkillFlow::Reset()
{
    for (Node& node : m_nodes) {
        node.id = kEmptyNode;
        node.iconName = CResName();
        if (m_picturesMade)
            node.icon.GetStyle().SetPicture(CResName(), false);
        node.state = 0;
        node.selected = false;
        CQVGuiBorderInfo& frame = node.frame.GetStyle();
        frame.SetAlpha(1.0f);
        frame.SetColour(Vector{1.0f, 1.0f, 1.0f});
        frame.SetPulsing(false, false, false);
        node.icon.GetStyle().SetAlpha(1.0f);
        node.indent.GetStyle().SetAlpha(1.0f);
    }
    for (CQVGuiImage& arrow : m_arrows)
        arrow.GetStyle().SetAlpha(1.0f);
    SetExtent(CQVGuiExtent{0, 0, kRowWidth, kRowHeight});
}

// Every alpha is first put back to 1, so each case sets only what differs and nothing is left from
// the former state. For example, state 3 on an unselected node 1 gives its icon and indent alpha
// 0.25 and hides its frame and arrow 0. An unknown state keeps the frame's former colour at full
// alpha.
void CQVGuiSkillFlow::SetNodeState(std::int32_t node, std::uint8_t state)
{
    const std::size_t index = Index(node);
    Node& entry = m_nodes[index];
    entry.state = state;
    CQVGuiBorderInfo& frame = entry.frame.GetStyle();
    frame.SetAlpha(1.0f);
    entry.icon.GetStyle().SetAlpha(1.0f);
    entry.indent.GetStyle().SetAlpha(1.0f);
    // The base node has no arrow leading into it; node 1 owns arrow 0 and node 2 owns arrow 1.
    CQVGuiImageInfo* const arrow = index > 0 ? &m_arrows[index - 1].GetStyle() : nullptr;
    if (arrow != nullptr)
        arrow->SetAlpha(1.0f);
    const bool selected = entry.selected;
    // A frame shown only while the node is selected, in that colour.
    const auto frameWhenSelected = [&](const Vector& colour) {
        frame.SetColour(colour);
        if (!selected)
            frame.SetAlpha(0.0f);
    };
    switch (state) {
    case kStateAvailable:
        entry.icon.GetStyle().SetAlpha(kDimmed);
        frameWhenSelected(kYellow);
        break;
    case kStateKnown:
    case kStateGranted:
        frame.SetColour(kGreen);
        // Owned nodes keep a green frame at half alpha when unselected, unlike the states whose
        // frame disappears.
        if (!selected)
            frame.SetAlpha(kUnselectedGreen);
        break;
    case kStateOutOfReach:
        entry.icon.GetStyle().SetAlpha(kDimmed);
        entry.indent.GetStyle().SetAlpha(kDimmed);
        frameWhenSelected(kRed);
        if (arrow != nullptr)
            arrow->SetAlpha(0.0f);
        break;
    case kStateChosen:
        // Full green whether selected or not, so that a choice made now stands out from an owned
        // node; only the pulsing tells the selected one.
        frame.SetColour(kGreen);
        break;
    case kStateDimmedArrow:
        frameWhenSelected(kYellow);
        if (arrow != nullptr)
            arrow->SetAlpha(kDimmed);
        break;
    case kStatePlain:
        frameWhenSelected(kYellow);
        break;
    default:
        break;
    }
    frame.SetPulsing(selected, selected, false);
}

// A point that hits no frame, such as one on an arrow, counts as the base. The row's own rectangle
// is not tested, so the caller has to know that the point lies in this row.
std::int32_t CQVGuiSkillFlow::NodeAtPoint(std::int32_t x, std::int32_t y) const
{
    const Node& base = m_nodes[0];
    if (base.id == kEmptyNode)
        return kEmptyNode;
    if (InFrame(base.frame.GetExtent(), x, y) || m_nodes[1].id == kEmptyNode)
        return base.id;
    if (InFrame(m_nodes[1].frame.GetExtent(), x, y))
        return m_nodes[1].id;
    if (m_nodes[2].id == kEmptyNode)
        return base.id;
    if (InFrame(m_nodes[2].frame.GetExtent(), x, y))
        return m_nodes[2].id;
    return base.id;
}

CQVGuiSkillFlowList::~CQVGuiSkillFlowList() = default;

// The selected row and node numbers are left alone, but Reset clears the selected bits. After a
// rebuild the numbers may therefore point at a node that is not marked, or past the last row.
void CQVGuiSkillFlowList::Clear()
{
    for (std::unique_ptr<CQVGuiSkillFlow>& row : m_rows) {
        row->Reset();
        m_spareRows.push_back(std::move(row));
    }
    m_rows.clear();
}

CQVGuiSkillFlow& CQVGuiSkillFlowList::AppendRow(const std::array<std::int32_t, 3>& ids,
                                                const std::array<CResName, 3>& icons)
{
    std::unique_ptr<CQVGuiSkillFlow> row;
    if (m_spareRows.empty()) {
        row = std::make_unique<CQVGuiSkillFlow>();
    } else {
        row = std::move(m_spareRows.back());
        m_spareRows.pop_back();
    }
    for (std::int32_t node = 0; node < CQVGuiSkillFlow::kNodeCount; ++node)
        row->SetNode(node, ids[static_cast<std::size_t>(node)], icons[static_cast<std::size_t>(node)]);
    m_rows.push_back(std::move(row));
    // The row lives on the heap, so the reference stays good when m_rows grows.
    return *m_rows.back();
}

// The talent code is read as decimal digits: the last is the tier, the two before it the value,
// and the rest the kind. Code 2031 gives tier 1, value 3 and kind 2. A negative code counts as no
// talent and gives 0 for all three.
std::int32_t CQVGuiSkillFlowList::PowerTier(const CQVSpellEntry& spell)
{
    const std::int32_t code = spell.GetTalentCode(0);
    return code < 0 ? 0 : code % 10;
}

std::int32_t CQVGuiSkillFlowList::PowerTalentKind(const CQVSpellEntry& spell)
{
    const std::int32_t code = spell.GetTalentCode(0);
    return code < 0 ? 0 : code / 1000;
}

std::int32_t CQVGuiSkillFlowList::PowerTalentValue(const CQVSpellEntry& spell)
{
    const std::int32_t code = spell.GetTalentCode(0);
    return code < 0 ? 0 : (code % 1000) / 10;
}

std::vector<CQVGuiSkillFlowList::PowerKey> CQVGuiSkillFlowList::SortedPowerKeys()
{
    std::vector<PowerKey> keys;
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    if (table == nullptr)
        return keys;
    keys.reserve(static_cast<std::size_t>(table->GetCount()));
    // The table position is kept as the power's id, and null entries are dropped, so every id in
    // the result can be looked up again without a check.
    for (std::int32_t id = 0; id < table->GetCount(); ++id) {
        const CQVSpellEntry* const spell = table->GetEntry(id);
        if (spell != nullptr && spell->UserType == kPlayerPowers && spell->Name != 0)
            keys.push_back({PowerTier(*spell), PowerTalentKind(*spell), PowerTalentValue(*spell), id});
    }
    // The sort has to be stable: powers equal in all three keys stay in id order, and BuildPowers
    // relies on that to take the lowest id.
    std::stable_sort(keys.begin(), keys.end(), [](const PowerKey& left, const PowerKey& right) {
        if (left.tier != right.tier)
            return left.tier < right.tier;
        if (left.kind != right.kind)
            return left.kind > right.kind;
        return left.value < right.value;
    });
    return keys;
}

std::vector<std::int32_t> CQVGuiSkillFlowList::SortedPowers()
{
    const std::vector<PowerKey> keys = SortedPowerKeys();
    std::vector<std::int32_t> powers;
    powers.reserve(keys.size());
    for (const PowerKey& key : keys)
        powers.push_back(key.id);
    return powers;
}

// Works in two passes: the first notes the improved forms by talent, the second makes a row for
// each accepted base and looks its forms up. With showAll and powers 5, 9, 12 and 20 of codes
// 2030, 2031, 2031 and 2032, the result is one row {5, 9, 20}; 12 loses to 9, which comes first in
// the same tier.
void CQVGuiSkillFlowList::BuildPowers(const CQVSCreatureStatistics& statistics, bool showAll)
{
    Clear();
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || rules->GetSpellTable() == nullptr)
        return;
    const CQVSpellTable& table = *rules->GetSpellTable();
    const std::vector<PowerKey> powers = SortedPowerKeys();
    // Every improved form comes after every base in the sorted list, so the
    // first usable one of each talent and tier is found in one pass.
    std::unordered_map<std::int64_t, std::array<std::int32_t, 3>> forms;
    // Packs kind and value into one key, the kind in the upper 32 bits, so the base and the
    // improved forms of a talent meet in the same map entry.
    const auto talent = [](const PowerKey& key) {
        return static_cast<std::int64_t>(key.kind) << 32 | static_cast<std::uint32_t>(key.value);
    };
    // Stays at the list's size when there are no improved forms, so that the second pass then
    // covers the whole list.
    std::size_t firstImproved = powers.size();
    for (std::size_t index = 0; index < powers.size(); ++index) {
        const PowerKey& key = powers[index];
        if (key.tier == 0)
            continue;
        // This has to come before the test below: an improved form that is skipped, even one of a
        // tier above 2, still marks where the bases end.
        firstImproved = std::min(firstImproved, index);
        if (key.tier > 2 || (!showAll && !statistics.HasKnownSpell(0, static_cast<std::uint32_t>(key.id), 1)))
            continue;
        // An entry that exists already is kept as it is. The array is indexed by tier, so its
        // element 0 is never filled.
        auto found = forms.try_emplace(talent(key), std::array<std::int32_t, 3>{-1, -1, -1}).first;
        std::int32_t& slot = found->second[static_cast<std::size_t>(key.tier)];
        if (slot == CQVGuiSkillFlow::kEmptyNode)
            slot = key.id;
    }
    for (std::size_t index = 0; index < firstImproved; ++index) {
        const PowerKey& key = powers[index];
        if (!showAll && !statistics.HasKnownSpell(0, static_cast<std::uint32_t>(key.id), 0))
            continue;
        std::array<std::int32_t, 3> ids{key.id, CQVGuiSkillFlow::kEmptyNode, CQVGuiSkillFlow::kEmptyNode};
        std::array<CResName, 3> icons{table.GetEntry(key.id)->IconResRef, CResName(), CResName()};
        const auto found = forms.find(talent(key));
        // A base whose talent has no noted form skips the loop and keeps two empty nodes.
        for (std::size_t tier = 1; found != forms.end() && tier < 3; ++tier) {
            ids[tier] = found->second[tier];
            if (ids[tier] != CQVGuiSkillFlow::kEmptyNode)
                icons[tier] = table.GetEntry(ids[tier])->IconResRef;
        }
        AppendRow(ids, icons);
    }
}

void CQVGuiSkillFlowList::BuildOwnedFeats(const CQVSCreatureStatistics& statistics)
{
    Clear();
    const CQVRules* const rules = GetRules();
    if (rules == nullptr)
        return;
    const auto owned = [&statistics](std::uint16_t feat) { return statistics.HasFeat(feat); };
    // The same test serves bases and follow-ups, so an owned follow-up appears only if its base is
    // owned too.
    BuildFeatRows(*rules, owned, owned, [this](const auto& ids, const auto& icons) { AppendRow(ids, icons); });
}

// Bases pass a narrower test than follow-ups. A base has to be on offer, while a follow-up only
// has to be held or in the class's list, so a row can show improved forms that cannot be picked at
// this choice. A base that fails takes its whole chain with it.
void CQVGuiSkillFlowList::BuildChoosableFeats(const CQVCCreatureStats& statistics, bool bonusChoice)
{
    Clear();
    const CQVRules* const rules = GetRules();
    if (rules == nullptr)
        return;
    const CQVClass* const lastClass = rules->GetClass(statistics.GetCurrentClass());
    const auto heldOrListed = [&](std::uint16_t feat) {
        return statistics.HasFeat(feat, nullptr) || (lastClass != nullptr && lastClass->HasFeatInList(feat));
    };
    const auto offered = [&](std::uint16_t feat) {
        if (!heldOrListed(feat))
            return false;
        std::uint8_t level = 0;
        // Without a class nothing can be chosen, and only the feats held remain.
        if (lastClass == nullptr)
            return statistics.HasFeat(feat, nullptr);
        // A held feat that the class grants is shown in either kind of choice. Any other held feat
        // still has to belong to the kind asked for. The level is filled in by the call and not
        // used.
        if (lastClass->FindGrantedFeat(feat, level) && statistics.HasFeat(feat, nullptr))
            return true;
        return bonusChoice ? lastClass->IsBonusFeatChoice(feat) : lastClass->IsNormalFeatChoice(feat);
    };
    BuildFeatRows(*rules, offered, heldOrListed, [this](const auto& ids, const auto& icons) { AppendRow(ids, icons); });
}

std::int32_t CQVGuiSkillFlowList::GetSelectedId() const
{
    // GetRow checks the range, so a selection left past the end by a shorter rebuild gives -1.
    const CQVGuiSkillFlow* const row = GetRow(m_selectedRow);
    return row != nullptr ? row->GetNodeId(m_selectedNode) : CQVGuiSkillFlow::kEmptyNode;
}

void CQVGuiSkillFlowList::MarkSelection(bool selected)
{
    CQVGuiSkillFlow* const row = GetRow(m_selectedRow);
    if (row == nullptr)
        return;
    row->SetNodeSelected(m_selectedNode, selected);
    // Setting the bit alone changes nothing on screen; applying the stored state again restyles
    // the frame for it.
    row->SetNodeState(m_selectedNode, row->GetNodeState(m_selectedNode));
}

// The first node with the id wins, in row order; an id that is not found leaves the selection
// where it was.
void CQVGuiSkillFlowList::SelectNode(std::int32_t id)
{
    for (std::size_t rowIndex = 0; rowIndex < m_rows.size(); ++rowIndex) {
        CQVGuiSkillFlow& row = *m_rows[rowIndex];
        for (std::int32_t node = 0; node < CQVGuiSkillFlow::kNodeCount; ++node) {
            if (row.GetNodeId(node) != id)
                continue;
            if (rowIndex != m_selectedRow || node != m_selectedNode) {
                // The old node has to be unmarked before the numbers change, because MarkSelection
                // works on the node they name.
                MarkSelection(false);
                m_selectedRow = static_cast<std::uint32_t>(rowIndex);
                m_selectedNode = static_cast<std::uint8_t>(node);
            }
            // Needed even when the position is unchanged: after a rebuild the same row and node
            // are current but their bit has been cleared.
            if (!row.IsNodeSelected(node))
                MarkSelection(true);
            return;
        }
    }
}

// Only the first node with the id is styled, and its selected bit is kept. An id not in the list
// is ignored.
void CQVGuiSkillFlowList::SetNodeStateById(std::int32_t id, std::uint8_t state)
{
    for (const std::unique_ptr<CQVGuiSkillFlow>& row : m_rows) {
        for (std::int32_t node = 0; node < CQVGuiSkillFlow::kNodeCount; ++node) {
            if (row->GetNodeId(node) == id) {
                row->SetNodeState(node, state);
                return;
            }
        }
    }
}

void CQVGuiSkillFlowList::SetAllNodeStates(std::uint8_t state)
{
    for (const std::unique_ptr<CQVGuiSkillFlow>& row : m_rows) {
        // Empty nodes get the state too, which does not show, since neither they nor the arrows
        // into them are drawn.
        for (std::int32_t node = 0; node < CQVGuiSkillFlow::kNodeCount; ++node)
            row->SetNodeState(node, state);
    }
}

std::int32_t CQVGuiSkillFlowList::SelectFirst()
{
    if (m_selectedRow != 0 || m_selectedNode != 0) {
        MarkSelection(false);
        // The numbers go back to 0 even when the list is empty, so that the next build starts from
        // its first node.
        m_selectedRow = 0;
        m_selectedNode = 0;
    }
    if (m_rows.empty())
        return CQVGuiSkillFlow::kEmptyNode;
    if (!m_rows[0]->IsNodeSelected(0))
        MarkSelection(true);
    return m_rows[0]->GetNodeId(0);
}

std::int32_t CQVGuiSkillFlowList::Navigate(std::int32_t event)
{
    if (m_rows.empty())
        return CQVGuiSkillFlow::kEmptyNode;
    // A row rebuilt shorter leaves the selection in range.
    std::size_t row = std::min<std::size_t>(m_selectedRow, m_rows.size() - 1);
    std::int32_t node = m_selectedNode;
    const auto settle = [&]() {
        // Chains differ in length, so after a change of row the selection steps left to the
        // nearest filled node. Coming from node 2 to a row with only a base, it ends on node 0.
        while (node > 0 && m_rows[row]->GetNodeId(node) == CQVGuiSkillFlow::kEmptyNode)
            --node;
    };
    switch (event) {
    case GuiEvent::kLeft:
    case GuiEvent::kStickLeft:
        if (node > 0) {
            PlayMoveSound();
            --node;
        }
        break;
    case GuiEvent::kRight:
    case GuiEvent::kStickRight:
        // Right moves only onto a filled node and, like left, stops at the end of the row without
        // a sound.
        if (node < 2 && m_rows[row]->GetNodeId(node + 1) != CQVGuiSkillFlow::kEmptyNode) {
            PlayMoveSound();
            ++node;
        }
        break;
    case GuiEvent::kUp:
    case GuiEvent::kStickUp:
        // Up and down wrap round: with three rows, up from row 0 goes to row 2 and down from row 2
        // to row 0.
        row = row == 0 ? m_rows.size() - 1 : row - 1;
        settle();
        break;
    case GuiEvent::kDown:
    case GuiEvent::kStickDown:
        row = row + 1 >= m_rows.size() ? 0 : row + 1;
        settle();
        break;
    default:
        break;
    }
    // An event that moves nothing restyles nothing. If the row was brought into range above, this
    // also stores the corrected number.
    if (row != m_selectedRow || node != m_selectedNode) {
        MarkSelection(false);
        m_selectedRow = static_cast<std::uint32_t>(row);
        m_selectedNode = static_cast<std::uint8_t>(node);
        MarkSelection(true);
    }
    return m_rows[row]->GetNodeId(node);
}
