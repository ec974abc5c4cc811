// The base of the rooms that an area's layout places: the server's and the
// client's rooms derive from it. It keeps the room's model name, where the
// layout puts it, and the two sound values the area's room table gives it.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "resources/CResName.h"

class CQVRoom {
public:
    // The layout's name for a room without a model.
    static constexpr const char* kNoModelName = "****";
    static constexpr float kDefaultAmbientScale = 1.0f;

    CQVRoom() = default;
    virtual ~CQVRoom() = default;
    CQVRoom(const CQVRoom&) = delete;
    CQVRoom& operator=(const CQVRoom&) = delete;

    // Takes the model name and position of a room of the area's layout; the
    // areas call it for each room they build.
    void BindLayoutRoom(const CResName& modelName, const Vector& position);
    // Takes "EnvAudio" and "AmbientScale" from the first of count entries
    // whose name equals the model name, ignoring case; without a match, or
    // for a room without a model, the values stay as they are. The client
    // area calls it with the "Rooms" list of the area message.
    void ApplyRoomTableValues(std::int32_t count, const CExoText* roomNames, const std::int32_t* envAudio,
                              const float* ambientScales);

    const CResName& GetModel() const { return m_model; }
    const Vector& GetPosition() const { return m_position; }
    std::int32_t GetEnvAudio() const { return m_envAudio; }
    float GetAmbientScale() const { return m_ambientScale; }
    bool HasNoModel() const { return m_noModel != 0; }

private:
    Vector m_position;
    CResName m_model;
    std::int32_t m_envAudio = 0;
    float m_ambientScale = kDefaultAmbientScale;
    std::int32_t m_noModel = 0;
};
