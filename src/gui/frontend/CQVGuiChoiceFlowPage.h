// What the feat and power choices share: a page of flow rows (a base entry
// and its improved forms, CQVGuiSkillFlowList) in a select-only list, the
// current entry's name and description, the picks left, and accept,
// recommended, back and select buttons. Each choice keeps one page, binds it
// under its layout's tags and decides what the rows' states are; the page
// keeps the rows in the list, moves the selection and shows what the
// choice tells it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/ingame/CQVGuiSkillFlow.h"

class CQVGuiDirector;
class CQVGuiPanel;

// The in-game director's skill information box lists the ids of the kind
// (1 feats, 2 powers) under the message, added modally; nothing without the
// box.
void ShowSkillInfoBox(CQVGuiDirector* director, const std::vector<std::int32_t>& ids, std::int32_t kind,
                      std::uint32_t message);

class CQVGuiChoiceFlowPage {
public:
    // The tags of a choice's layout that differ between the two.
    struct Tags {
        const char* remaining;
        const char* remainingCaption;
        const char* flowList;
        const char* name;
        const char* accept;
        const char* recommended;
        const char* back;
        const char* select;
    };
    // The select button's caption and look for the current entry.
    enum class SelectLook { Add, Remove, DimmedRemove, DimmedAdd };

    static constexpr std::int32_t kButtonSound = 0;
    static constexpr std::int32_t kListSound = 1;
    static constexpr std::uint32_t kAddStrRef = 38455;
    static constexpr std::uint32_t kRemoveStrRef = 38456;
    static constexpr std::uint32_t kLevelUpTitleStrRef = 1071;
    static constexpr std::int32_t kFeatKind = 1;
    static constexpr std::int32_t kPowerKind = 2;

    CQVGuiChoiceFlowPage() = default;
    // The lists let their borrowed items go first.
    ~CQVGuiChoiceFlowPage();
    CQVGuiChoiceFlowPage(const CQVGuiChoiceFlowPage&) = delete;
    CQVGuiChoiceFlowPage& operator=(const CQVGuiChoiceFlowPage&) = delete;

    // Binds the page's controls of the panel's held layout.
    void Bind(CQVGuiPanel& panel, const Tags& tags);
    // After the layout is released: accept and back trade places, the
    // description item takes the list's prototype style at scale 1, the
    // flow list selects only and holds the focus, the buttons send the
    // panel 39, 42, 40 and 41 without taking the focus, and the remove
    // caption ends with the choice's own string.
    void Arrange(CQVGuiPanel& panel, std::uint32_t removeStrRef, char glyph);

    // The flow's rows become the list's items (borrowed, extents kept).
    void ShowRows();
    // The node and its row selected, without a sound.
    void SelectNode(std::int32_t id);
    // The node under the pointer in the list's selected row; -1 none.
    std::int32_t NodeUnderPointer(const CQVGuiPanel& panel) const;
    // The list's press (504): the node under the pointer, selected; its
    // double press (505): that node when it is the selected one. -1 for a
    // release or no node.
    std::int32_t PressedNode(const CQVGuiPanel& panel, const CQVGuiControl& list);
    std::int32_t DoublePressedNode(const CQVGuiPanel& panel, const CQVGuiControl& list) const;
    // The step keys and the stick's directions move in the flow.
    static bool IsNavigation(std::int32_t event);
    // A choice's lists of ids.
    template <typename Id>
    static bool ListHas(const std::vector<Id>& list, Id id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    template <typename Id>
    static void ListRemove(std::vector<Id>& list, Id id)
    {
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    void ShowRemaining(std::int32_t picks);
    void ShowName(std::uint32_t stringRef);
    // The description becomes the description list's only item, as tall
    // as its lines (one line when empty), selected without a sound.
    void ShowDescription(std::uint32_t stringRef);
    void ShowSelectLook(SelectLook look);
    // 57 and 58 scroll the description (as 49 and 50).
    void ScrollDescription(std::int32_t event);
    void PlaySound(std::int32_t index) const;
    // The in-game director's skill information box lists the ids of the
    // kind (1 feats, 2 powers) under the message, added modally; nothing
    // without the box.
    void ShowInfoBox(const std::vector<std::int32_t>& ids, std::int32_t kind, std::uint32_t message) const;
    // The rows leave the list and go.
    void Clear();

    CQVGuiSkillFlowList& GetFlow() { return m_flow; }
    CQVGuiListBox& GetFlowList() { return m_flowList; }
    CQVGuiListBox& GetDescriptionList() { return m_description; }
    CQVGuiLabel& GetDescriptionItem() { return m_descriptionItem; }
    CQVGuiLabel& GetTitle() { return m_title; }
    CQVGuiLabel& GetSubtitle() { return m_subtitle; }
    CQVGuiLabel& GetRemaining() { return m_remaining; }
    CQVGuiLabel& GetName() { return m_name; }
    CQVGuiButton& GetAccept() { return m_accept; }
    CQVGuiButton& GetRecommended() { return m_recommended; }
    CQVGuiButton& GetBack() { return m_back; }
    CQVGuiButton& GetSelect() { return m_select; }
    const CExoText& GetAddCaption() const { return m_addCaption; }
    const CExoText& GetRemoveCaption() const { return m_removeCaption; }

private:
    CQVGuiDirector* m_director = nullptr;
    CQVGuiLabel m_title;
    CQVGuiLabel m_subtitle;
    CQVGuiLabel m_remainingBox;
    CQVGuiLabel m_remaining;
    CQVGuiLabel m_remainingCaption;
    CQVGuiLabel m_descriptionCaption;
    CQVGuiListBox m_description;
    CQVGuiLabel m_descriptionItem;
    CQVGuiListBox m_flowList;
    CQVGuiLabel m_name;
    CQVGuiButton m_accept;
    CQVGuiButton m_recommended;
    CQVGuiButton m_back;
    CQVGuiButton m_select;
    CQVGuiSkillFlowList m_flow;
    CExoText m_addCaption;
    CExoText m_removeCaption;
};
