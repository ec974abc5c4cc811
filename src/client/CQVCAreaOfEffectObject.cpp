/*
 * Ties a lingering effect to its table row: loading keeps the row's shape and ending sound, and
 * ending plays that sound once at the object's position before the visual effects are removed.
 */
#include "client/CQVCAreaOfEffectObject.h"

#include "audio/CExoSoundSystem.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The sound of an effect's end plays in the group of the world's one-shots.
constexpr std::int32_t kCessationSoundGroup = 22;

} // namespace

CQVCAreaOfEffectObject::CQVCAreaOfEffectObject() : CQVCObject(kObjectTypeAreaOfEffect) {}

bool CQVCAreaOfEffectObject::LoadFromRow(std::int32_t row)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::VFX_Persistent);
    if (table == nullptr || row < 0 || row >= table->GetRowCount()) {
        return false;
    }
    m_row = row;
    table->GetString(row, "SHAPE", m_shape);
    CExoText sound;
    // A missing or unsuitable sound name leaves the field as it was and loading still succeeds, so
    // an effect may end silently.
    if (table->GetString(row, "SoundCessation", sound) && CResName::IsPlainName(sound)) {
        m_cessationSound = sound;
    }
    return true;
}

void CQVCAreaOfEffectObject::End()
{
    // A repeated end must not play the sound twice.
    if (m_ended) {
        return;
    }
    m_ended = true;
    CExoSoundSystem* const sound = GetSoundSystem();
    if (sound != nullptr && !m_cessationSound.IsEmpty()) {
        sound->PlaySoundOneShot3D(m_cessationSound, kCessationSoundGroup, 0, 0, GetPosition(), 0.0f);
    }
    RemoveAllVisualEffects();
}
