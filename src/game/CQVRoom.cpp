/*
 * Stores a room's layout data, then finds its sound values by model name, so BindLayoutRoom has to
 * run before ApplyRoomTableValues.
 */
#include "game/CQVRoom.h"

void CQVRoom::BindLayoutRoom(const CResName& modelName, const Vector& position)
{
    m_noModel = modelName == kNoModelName ? 1 : 0;
    m_model = modelName;
    m_position = position;
}

void CQVRoom::ApplyRoomTableValues(std::int32_t count, const CExoText* roomNames, const std::int32_t* envAudio,
                                   const float* ambientScales)
{
    if (m_noModel != 0 || roomNames == nullptr || envAudio == nullptr || ambientScales == nullptr) {
        return;
    }
    const CExoText model = m_model.GetText();
    // A count of zero or less skips the loop and leaves both values alone.
    for (std::int32_t index = 0; index < count; ++index) {
        if (roomNames[index].EqualsNoCaseAscii(model)) {
            m_envAudio = envAudio[index];
            m_ambientScale = ambientScales[index];
            return;
        }
    }
}
