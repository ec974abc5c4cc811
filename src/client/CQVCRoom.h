// A room of the client area's layout: the shared room values, the sounds of
// parts of its model the area message names for it, and the index of the
// room the area's scene built for it.
#pragma once

#include <vector>

#include "client/CQVCAreaDescription.h"
#include "game/CQVRoom.h"

class CQVCRoom : public CQVRoom {
public:
    explicit CQVCRoom(int sceneRoomIndex) : m_sceneRoomIndex(sceneRoomIndex) {}

    int GetSceneRoomIndex() const { return m_sceneRoomIndex; }

    void AddPartSound(const CQVCAreaDescription::PartSound& sound) { m_partSounds.push_back(sound); }
    const std::vector<CQVCAreaDescription::PartSound>& GetPartSounds() const { return m_partSounds; }

private:
    int m_sceneRoomIndex;
    std::vector<CQVCAreaDescription::PartSound> m_partSounds;
};
