#include "gui/frontend/CQVGuiCreateItemSubMenu.h"

#include <memory>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/DebugMenuParts.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResName.h"

namespace {

// A template's file as the menu reads it when nothing holds it: a field
// file that loads only with the file type "UTI ".
class TemplateFile : public CResGFF {
public:
    TemplateFile() : CResGFF("UTI ") {}
};

// What the menu reads of a template: its TemplateResRef, and its BaseItem
// when it has one.
struct TemplateHead {
    CExoText templateName;
    bool hasBaseItem = false;
    std::int32_t baseItem = 0;
};

// Reads the head of the template of the name: through the object that
// already holds its file, or one made and attached for the read. False when
// its data cannot be had.
bool ReadTemplateHead(CExoResourceManager& manager, const CResName& name, TemplateHead& head)
{
    CRes* resource = manager.FindResourceObject(name, CQVGuiCreateItemSubMenu::kTemplateType);
    if (resource == nullptr) {
        auto file = std::make_unique<TemplateFile>();
        if (!manager.AttachResourceObject(name, CQVGuiCreateItemSubMenu::kTemplateType, file.get()))
            return false;
        resource = file.release();
    }
    bool read = false;
    if (resource->Pin() != nullptr) {
        const auto* const file = dynamic_cast<const CResGFF*>(resource);
        CResGFFStruct root;
        if (file != nullptr && file->GetRootStruct(root)) {
            bool found = false;
            const CResName templateName = file->ReadResName(root, "TemplateResRef", found, CResName());
            head.templateName = found ? templateName.GetText() : CExoText(CQVGuiCreateItemSubMenu::kNoTemplateName);
            head.baseItem = file->ReadInt32(root, "BaseItem", head.hasBaseItem, 0);
            read = true;
        }
        resource->Unpin();
    }
    // The last holder to let go deletes the object: this read's own, or one
    // whose other holders went meanwhile.
    if (manager.DetachResourceObject(resource) == 0)
        delete resource;
    return read;
}

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    const CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

void Append(CExoTextList& list, const CExoText& text)
{
    auto owned = std::make_unique<CExoText>(text);
    list.Add(owned);
}

} // namespace

CQVGuiCreateItemSubMenu::CQVGuiCreateItemSubMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    DebugMenuParts::LoadDebugLayout(*this, m_optionsList, m_buildLabel);
    CenterOnScreen();
}

CQVGuiCreateItemSubMenu::~CQVGuiCreateItemSubMenu()
{
    m_optionsList.ClearItems();
}

void CQVGuiCreateItemSubMenu::FillForBaseItem(std::int32_t baseItem)
{
    Reset();
    CExoResourceManager* const manager = GetExoResourceManager();
    const std::unique_ptr<CExoTextList> names =
        manager != nullptr ? manager->GetNamesOfType(kTemplateType, false) : nullptr;
    for (std::int32_t index = 0; names != nullptr && index < names->GetCount(); ++index) {
        const CExoText& name = *names->GetAt(index);
        TemplateHead head;
        if (!ReadTemplateHead(*manager, CResName(name), head) || !head.hasBaseItem || head.baseItem != baseItem)
            continue;
        Append(m_templateNames, head.templateName);
        Append(m_blueprintNames, name);
    }

    DebugMenuParts::AddRow(m_rows, m_optionsList, CExoText("Back"), this, &CQVGuiCreateItemSubMenu::OnBack);
    for (std::int32_t index = 0; index < m_templateNames.GetCount(); ++index)
        DebugMenuParts::AddRow(m_rows, m_optionsList, *m_templateNames.GetAt(index), this,
                               &CQVGuiCreateItemSubMenu::OnTemplateChosen);
    m_optionsList.SetItems(m_rows, true, false, false);
    m_optionsList.SetListFlag(CQVGuiListBox::kLooping, true);
    m_optionsList.SetSelectedIndex(0, false);
    SetFocusedControl(&m_optionsList, false);
}

void CQVGuiCreateItemSubMenu::Reset()
{
    m_optionsList.ClearItems();
    m_rows.clear();
    m_templateNames.Clear();
    m_blueprintNames.Clear();
}

void CQVGuiCreateItemSubMenu::OnBack(CQVGuiControl* row)
{
    if (!row->GetLastPressed())
        return;
    CQVGuiInGameDirector* const director = DebugMenuParts::InGameDirectorOf(*this);
    if (director == nullptr)
        return;
    director->CloseCreateItemSubMenu();
    director->ShowCreateItemMenu();
}

void CQVGuiCreateItemSubMenu::OnTemplateChosen(CQVGuiControl* row)
{
    if (!row->GetLastPressed())
        return;
    // Closing clears the rows and the names: the row goes with them.
    const CExoText* const blueprint = m_blueprintNames.GetAt(row->GetId() - 1);
    if (blueprint == nullptr)
        return;
    const CResName name(*blueprint);
    if (CClientExoApp* const client = ClientOf(*this))
        client->GiveItemToCreature(client->GetPlayerCreatureId(), name);
    if (CQVGuiInGameDirector* const director = DebugMenuParts::InGameDirectorOf(*this))
        director->CloseCreateItemSubMenu();
}

void CQVGuiCreateItemSubMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (DebugMenuParts::TakeMenuKey(*this, event, pressed)) {
        if (CQVGuiInGameDirector* const director = DebugMenuParts::InGameDirectorOf(*this))
            director->CloseCreateItemSubMenu();
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
