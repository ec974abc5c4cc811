// The workbench's item view: the item's model on a small stage that turns
// it, in the view of the item's category (3D_MODEL_GB for a glowblade,
// 3D_MODEL for the rest).
#include <cstdio>

#include "exobase/Quaternion.h"
#include "gui/ingame/CQVGuiUpgrade.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// Index of the stage and of the item in the view's models.
constexpr int kStageIndex = 0;
// Relies on PrepareItemView having added the stage first: models are numbered in the order they
// are added, so the item always follows at 1.
constexpr int kItemIndex = 1;
constexpr std::uint16_t kTgaType = 3;
constexpr std::uint16_t kTpcType = 3007;
constexpr std::int32_t kHighestBodyVariation = 10;
// ItemType and base item pairs whose hooks carry the suffix "a".
struct HookSuffix {
    std::uint8_t itemType;
    std::int32_t baseItem;
};
constexpr HookSuffix kSuffixedHooks[] = {{4, 20}, {0, 1}};

// Either picture format is enough. Without a resource manager the answer is false, which sends the
// caller to its fallback name.
bool PictureExists(const CExoText& name)
{
    const CExoResourceManager* const resources = GetExoResourceManager();
    const CResName resource(name);
    return resources != nullptr &&
           (resources->HasResource(resource, kTgaType) || resources->HasResource(resource, kTpcType));
}

} // namespace

// Both results start empty, so a missing table leaves both names empty, and a missing texture cell
// leaves only the texture so.
void CQVGuiUpgrade::GetArmorModelNames(const CQVSItem& item, CExoText& model, CExoText& texture)
{
    model = CExoText();
    texture = CExoText();
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    const std::int32_t bodyVariation = row != nullptr ? row->BodyVar : 0;
    // Body variation 1 gives A, 2 gives B and 10 gives J. Anything below 1, or a missing row, also
    // gives A, and anything above 10 is held at J.
    const char letter = bodyVariation < 1 ? 'A'
                                          : static_cast<char>('A' + std::min(bodyVariation, kHighestBodyVariation) - 1);
    const C2DA* const appearance = GetRulesTable(CQVRulesTableSet::Appearance);
    if (appearance == nullptr)
        return;
    const char suffix[2] = {letter, '\0'};
    appearance->GetString(kArmourAppearanceRow, CExoText("Model") + suffix, model);
    CExoText cell;
    if (!appearance->GetString(kArmourAppearanceRow, CExoText("TEX") + suffix, cell))
        return;
    // The variation is at least 1 and padded to two digits: a cell "abc" with variation 3 gives
    // "abc03". If no such picture exists, "abc01" is used.
    texture.Format("%s%02d", cell.GetChars(), std::max<int>(item.textureVariation, 1));
    if (!PictureExists(texture))
        texture.Format("%s01", cell.GetChars());
}

void CQVGuiUpgrade::PrepareItemView(CQVGui3DSceneView& view)
{
    CQVGuiScene& scene = view.GetScene();
    if (Scene* const world = scene.GetScene())
        world->BuildRooms(kRoomModel, Vector{0.0f, 0.0f, 0.0f}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
    scene.AddModel(kStageModel, -1);
}

void CQVGuiUpgrade::SetUpItemView()
{
    const CQVSItem* const item = GetItem();
    CQVGuiScene& scene = GetItemView().GetScene();
    // The old item is removed even when there is no new one, so the view then shows the bare
    // stage. The stage itself stays for the next item.
    if (scene.GetModelCount() > kItemIndex)
        scene.RemoveModel(kItemIndex, true);
    if (item == nullptr)
        return;
    const CQVBaseItemEntry* const row = item->GetBaseItemRow();
    CExoText model;
    CExoText texture;
    // Category 4 is armour, whose model comes from the appearance table; other items take theirs
    // from the base item row.
    if (m_category == 4)
        GetArmorModelNames(*item, model, texture);
    else if (row != nullptr)
        model = CExoText(row->GetModelResName(item->modelVariation, 'm').GetCString());
    const std::uint8_t itemType = row != nullptr ? row->ItemType : 0;
    const bool suffixed = std::any_of(std::begin(kSuffixedHooks), std::end(kSuffixedHooks), [&](const HookSuffix& hook) {
        return hook.itemType == itemType && hook.baseItem == item->baseItem;
    });
    char cameraHook[32];
    char turningHook[32];
    // Type 4 with base item 20 gives "camerahook4a", type 4 with another base item "camerahook4".
    // The longest result, with a three-digit type and the suffix, fits easily in 32 characters.
    std::snprintf(cameraHook, sizeof cameraHook, "camerahook%d%s", itemType, suffixed ? "a" : "");
    std::snprintf(turningHook, sizeof turningHook, "rotatehook%d%s", itemType, suffixed ? "a" : "");
    Gob* const stage = scene.GetModel(kStageIndex);
    if (stage != nullptr) {
        // A stage without a hook for this item type falls back to the plain camera hook.
        const char* const hook = stage->FindPart(cameraHook) != nullptr ? cameraHook : "camerahook";
        if (Camera* const camera = scene.GetCamera()) {
            camera->AttachToPart(stage, hook, Gob::kAttach);
            camera->SetFieldOfView(kFieldOfView);
        }
    }
    Gob* const shown = model.IsEmpty() ? nullptr : scene.AddModel(model.GetChars(), -1);
    if (shown == nullptr)
        return;
    // An empty name means that the model keeps its own texture.
    if (!texture.IsEmpty())
        shown->ReplaceTexture("", texture.GetChars());
    // Hung on its hook, the item is turned by the stage's animation. Without the hook it stays
    // unattached, and Draw turns it instead.
    if (stage != nullptr && stage->FindPart(turningHook) != nullptr) {
        shown->AttachToPart(stage, turningHook, Gob::kAttach);
        stage->PlayAnimation("rotate", 0, 1.0f, 0.0f);
    }
    if (row != nullptr && row->PoweredItem != 0)
        shown->PlayAnimation("powered", 0, 1.0f, 0.0f);
    if (m_category == 4)
        shown->PlayAnimation("neutral", 0, 1.0f, 0.0f);
}

void CQVGuiUpgrade::Draw(float timeStep)
{
    if (Gob* const shown = GetItemView().GetScene().GetModel(kItemIndex)) {
        const CVorBehavior* const behavior = shown->GetBehavior();
        const bool attached = behavior != nullptr && const_cast<CVorBehavior*>(behavior)->AsAttach() != nullptr;
        // The angle grows with the time step, so the speed doesn't depend on the frame rate. An
        // attached item is left out, or it would turn twice.
        if (!attached)
            shown->SetOrientation(shown->GetOrientation() * QuaternionFromEulerDegrees(kTurnRate * timeStep, 0.0f, 0.0f));
    }
    CQVGuiPanel::Draw(timeStep);
}
