// A creature casting a spell: the visuals the spell's row names at the
// model's casting nodes, and the force shield its server creature carries.
#include "client/CQVCCreature.h"
#include "render/scene/Gob.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"

namespace {

// The effect of a force shield; its first integer is its "ForceShields" row.
constexpr std::uint16_t kForceShieldEffect = 107;
// The order matches the name array in StartCastVisuals: the head visual goes to headconjure, the
// hand visual to handconjure and the ground visual to root.
constexpr const char* kCastNodes[3] = {"headconjure", "handconjure", "root"};

} // namespace

CQVCCreature::CastVisuals::~CastVisuals()
{
    Clear();
}

// Each slot is set to null through the reference as its gob is handed over, so a second Clear, or
// the destructor after one, does not delete the same gob twice.
void CQVCCreature::CastVisuals::Clear()
{
    for (Gob*& gob : gobs) {
        if (gob != nullptr) {
            DeleteGobWhenSafe(gob);
            gob = nullptr;
        }
    }
}

void CQVCCreature::StartCastVisuals(const CResName& head, const CResName& hand, const CResName& ground)
{
    // Clearing comes before the checks below, so a cast that names no visuals still removes those
    // of the cast before.
    m_castVisuals.Clear();
    Gob* const model = GetModelPart(CQVCAnimBase::kPartModel);
    const CResName* const names[3] = {&head, &hand, &ground};
    for (std::size_t index = 0; index < 3; ++index) {
        // The node is looked up before the gob is made, so no visual is created that has nowhere
        // to attach. A skipped slot stays null.
        if (model == nullptr || !names[index]->IsSet() || model->FindPart(kCastNodes[index]) == nullptr) {
            continue;
        }
        Gob* const visual = CreateModelGob(names[index]->GetCString(), nullptr, nullptr, nullptr);
        if (visual == nullptr) {
            continue;
        }
        visual->AttachToPart(model, kCastNodes[index], Gob::kAttach);
        visual->SetScene(GetScene());
        m_castVisuals.gobs[index] = visual;
    }
}

void CQVCCreature::SetImpactModel(Gob* model)
{
    // The old model is cleared before its pointer is overwritten; passing null just removes it.
    m_impactModel.Clear();
    m_impactModel.gobs[0] = model;
}

std::int32_t CQVCCreature::GetCastVisualCount() const
{
    std::int32_t count = 0;
    for (const Gob* const gob : m_castVisuals.gobs) {
        count += gob != nullptr ? 1 : 0;
    }
    return count;
}

// The first matching effect decides. The result is 0 without a server creature or such an effect,
// so a stored 0 looks the same.
std::int32_t CQVCCreature::GetEffectType107Value() const
{
    const CQVSCreature* const creature = GetServerCreature();
    if (creature == nullptr) {
        return 0;
    }
    for (std::int32_t index = 0; index < creature->GetEffectCount(); ++index) {
        const CGameEffectData* const effect = creature->GetEffect(index);
        if (effect != nullptr && effect->type == kForceShieldEffect) {
            return effect->GetInt(0);
        }
    }
    return 0;
}
