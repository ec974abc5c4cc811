/*
 * Shows an object's model, head and held items as gobs, and swaps in a stunt model while the
 * object's own wait aside. Two sets of pointers carry this: the shown set, which placing,
 * animating and attaching act on, and the own set, filled only while a stunt shows. A non-null
 * m_ownModel is what marks a stunt. The driver owns the gobs of both sets and gives them up
 * through DeleteGob, so a pointer taken from a getter may go stale with the next load, stunt or
 * restore.
 */
#include "client/CQVCAnimBase.h"

#include <utility>

#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Gob.h"

namespace {

// The model part a head hangs on, and the hands' nodes.
constexpr const char* kHeadHookPart = "headhook";
constexpr const char* kHandNodes[CQVCAnimBase::kHands] = {"rhand", "lhand"};

// The gob leaves its scene before it is handed over for deletion, and the reference clears the
// caller's own pointer, so a second call on the same field does nothing.
void DeleteGob(Gob*& gob)
{
    if (gob != nullptr) {
        gob->SetScene(nullptr);
        DeleteGobWhenSafe(gob);
        gob = nullptr;
    }
}

} // namespace

CQVCAnimBase::~CQVCAnimBase()
{
    // Brings the waiting models back into the shown set first, since DeleteShownModels frees only
    // that set.
    RestoreOwnModel();
    DeleteShownModels();
}

bool CQVCAnimBase::LoadModel(const char* name, std::uint8_t part)
{
    if (part == kPartHead) {
        // The old head goes before the checks, so a failure below leaves the head empty.
        DeleteGob(m_head);
        if (m_model == nullptr || m_model->FindPart(kHeadHookPart) == nullptr) {
            return false;
        }
        m_head = CreateModelGob(name, nullptr, nullptr, nullptr);
        if (m_head == nullptr) {
            return false;
        }
        m_head->SetScene(m_model->GetScene());
        m_head->AttachToPart(m_model, kHeadHookPart, Gob::kAttach);
        return true;
    }
    // Scene and placing are read before the old model is deleted, so that the new one appears in
    // the same spot. During a stunt they come from the stunt. With no old model the new one starts
    // outside every scene at the default placing.
    Scene* const scene = m_model != nullptr ? m_model->GetScene() : nullptr;
    const Vector position = m_model != nullptr ? m_model->GetPosition() : Vector{};
    const Quaternion orientation = m_model != nullptr ? m_model->GetOrientation() : Quaternion{};
    // A new model of the object's own ends a stunt: the models kept aside
    // are out of date.
    if (m_ownModel != nullptr) {
        RestoreOwnModel();
    }
    DeleteShownModels();
    m_model = CreateModelGob(name, nullptr, nullptr, nullptr);
    if (m_model == nullptr) {
        return false;
    }
    m_model->SetPosition(position);
    m_model->SetOrientation(orientation);
    m_model->SetScene(scene);
    return true;
}

Gob* CQVCAnimBase::GetModelPart(std::uint8_t part) const
{
    if (part == kPartModel) {
        return m_model;
    }
    return part == kPartHead ? m_head : nullptr;
}

void CQVCAnimBase::SetScene(Scene* scene)
{
    PutInScene(scene);
}

bool CQVCAnimBase::ShowStuntModel(const char* name)
{
    if (m_model == nullptr) {
        return false;
    }
    Gob* const stunt = CreateModelGob(name, nullptr, nullptr, nullptr);
    if (stunt == nullptr) {
        return false;
    }
    Scene* const scene = m_model->GetScene();
    stunt->SetPosition(m_model->GetPosition());
    stunt->SetOrientation(m_model->GetOrientation());
    // While a stunt already shows, the own head is asked, because the first stunt may have found
    // no head of its own.
    const bool headed = (m_ownModel != nullptr ? m_ownHead : m_head) != nullptr;
    if (m_ownModel == nullptr) {
        // This has to come before the exchanges: PutInScene works on the shown fields, which are
        // empty after them.
        PutInScene(nullptr);
        m_ownModel = std::exchange(m_model, nullptr);
        m_ownHead = std::exchange(m_head, nullptr);
        m_ownWielded = std::exchange(m_wielded, {});
    } else {
        DeleteShownModels();
    }
    m_model = stunt;
    m_model->SetScene(scene);
    if (headed) {
        LoadModel(name, kPartHead);
    }
    return true;
}

bool CQVCAnimBase::RestoreOwnModel()
{
    if (m_ownModel == nullptr) {
        return false;
    }
    // The own models wait without a scene, so the scene is taken from the stunt before it is
    // deleted.
    Scene* const scene = m_model != nullptr ? m_model->GetScene() : nullptr;
    if (m_model != nullptr) {
        m_ownModel->SetPosition(m_model->GetPosition());
        m_ownModel->SetOrientation(m_model->GetOrientation());
    }
    DeleteShownModels();
    m_model = std::exchange(m_ownModel, nullptr);
    m_head = std::exchange(m_ownHead, nullptr);
    m_wielded = std::exchange(m_ownWielded, {});
    PutInScene(scene);
    return true;
}

void CQVCAnimBase::PutInScene(Scene* scene)
{
    if (m_model != nullptr) {
        m_model->SetScene(scene);
    }
    if (m_head != nullptr) {
        m_head->SetScene(scene);
    }
    for (const Wielded& wielded : m_wielded) {
        if (wielded.model != nullptr) {
            wielded.model->SetScene(scene);
        }
    }
}

void CQVCAnimBase::SetPosition(const Vector& position)
{
    if (m_model != nullptr) {
        m_model->SetPosition(position);
    }
}

void CQVCAnimBase::SetOrientation(const Quaternion& orientation)
{
    if (m_model != nullptr) {
        m_model->SetOrientation(orientation);
    }
}

bool CQVCAnimBase::PlayAnimation(const char* name, bool looping)
{
    if (m_model == nullptr) {
        return false;
    }
    return m_model->PlayAnimation(name, looping ? 0 : static_cast<int>(AnimOnce), 1.0f, 0.0f) != 0;
}

bool CQVCAnimBase::AttachWieldedModel(ObjectId item, const char* name, int hand, float scale)
{
    if (hand < 0 || hand >= kHands) {
        return false;
    }
    Wielded& wielded = m_wielded[static_cast<std::size_t>(hand)];
    // The hand is emptied before the checks, and the item is recorded only once its model has
    // loaded, so a hand does not report an item it cannot show.
    DeleteGob(wielded.model);
    wielded.item = kInvalidObjectId;
    if (item == kInvalidObjectId || name == nullptr || name[0] == '\0' || m_model == nullptr ||
        m_model->FindPart(kHandNodes[hand]) == nullptr) {
        return false;
    }
    wielded.model = CreateModelGob(name, nullptr, nullptr, nullptr);
    if (wielded.model == nullptr) {
        return false;
    }
    wielded.item = item;
    wielded.model->SetScale(true, scale);
    wielded.model->AttachToPart(m_model, kHandNodes[hand], Gob::kAttach);
    return true;
}

Gob* CQVCAnimBase::GetWieldedModel(int hand) const
{
    return hand >= 0 && hand < kHands ? m_wielded[static_cast<std::size_t>(hand)].model : nullptr;
}

ObjectId CQVCAnimBase::GetWieldedItem(int hand) const
{
    return hand >= 0 && hand < kHands ? m_wielded[static_cast<std::size_t>(hand)].item : kInvalidObjectId;
}

void CQVCAnimBase::DeleteShownModels()
{
    // The hung models go before the model they are attached to.
    DropWieldedModels();
    DeleteGob(m_head);
    DeleteGob(m_model);
}

void CQVCAnimBase::DropWieldedModels()
{
    for (Wielded& wielded : m_wielded) {
        DeleteGob(wielded.model);
        wielded.item = kInvalidObjectId;
    }
}
