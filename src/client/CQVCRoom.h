// A room of the client area's layout: the shared room values and the index
// of the room the area's scene built for it.
#pragma once

#include "game/CQVRoom.h"

class CQVCRoom : public CQVRoom {
public:
    explicit CQVCRoom(int sceneRoomIndex) : m_sceneRoomIndex(sceneRoomIndex) {}

    int GetSceneRoomIndex() const { return m_sceneRoomIndex; }

private:
    int m_sceneRoomIndex;
};
