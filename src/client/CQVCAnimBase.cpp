#include "client/CQVCAnimBase.h"

#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Gob.h"

namespace {

// The model part a head hangs on, and the hands' nodes.
constexpr const char* kHeadHookPart = "headhook";
constexpr const char* kHandNodes[CQVCAnimBase::kHands] = {"rhand", "lhand"};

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
    DropWieldedModels();
    DeleteGob(m_head);
    DeleteGob(m_model);
}

bool CQVCAnimBase::LoadModel(const char* name, std::uint8_t part)
{
    if (part == kPartHead) {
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
    Scene* const scene = m_model != nullptr ? m_model->GetScene() : nullptr;
    const Vector position = m_model != nullptr ? m_model->GetPosition() : Vector{};
    const Quaternion orientation = m_model != nullptr ? m_model->GetOrientation() : Quaternion{};
    DropWieldedModels();
    DeleteGob(m_head);
    DeleteGob(m_model);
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

void CQVCAnimBase::DropWieldedModels()
{
    for (Wielded& wielded : m_wielded) {
        DeleteGob(wielded.model);
        wielded.item = kInvalidObjectId;
    }
}
