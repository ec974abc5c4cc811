#include "client/CQVCAnimBase.h"

#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Gob.h"

namespace {

// The model part a head hangs on.
constexpr const char* kHeadHookPart = "headhook";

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
