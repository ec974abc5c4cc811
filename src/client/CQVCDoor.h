// The client's copy of a door: the model of its door type ("DoorTypes"
// "Model" for a type row other than 0, else the "GenericDoors" "ModelName"
// of its generic row) and its state: 0 closed, 1 and 2 open one way or the
// other, 3 destroyed.
#pragma once

#include <cstdint>

#include "client/CQVCObject.h"
#include "exobase/CExoText.h"

class CClientExoApp;
class CQVCCreature;

class CQVCDoor : public CQVCObject {
public:
    // Door models are loaded as objects of this kind.
    static constexpr std::int32_t kModelKind = 5;
    static constexpr std::int32_t kMaxState = 3;

    CQVCDoor();

    CQVCDoor* AsClientDoor() override { return this; }

    // Loads the model of the rows; a missing row or model leaves the door
    // without one, logged.
    bool LoadDoorModel(std::uint8_t doorType, std::uint8_t genericType);

    // What the server says of the door: its name and second text, its rows,
    // whether it is static or an area transition, and the four flags an
    // update changes (hostile, trapped, locked, plot) with lockable.
    struct Flags {
        bool hostile = false;
        bool trapped = false;
        bool locked = false;
        bool lockable = false;
        bool plot = false;
    };
    Flags& GetFlags() { return m_flags; }
    const Flags& GetFlags() const { return m_flags; }
    void SetName(const CExoText& name) { m_name = name; }
    const CExoText& GetName() const { return m_name; }
    void SetTransitionDestination(const CExoText& text) { m_destination = text; }
    const CExoText& GetTransitionDestination() const { return m_destination; }
    void SetRows(std::uint8_t doorType, std::uint8_t genericType)
    {
        m_doorType = doorType;
        m_genericType = genericType;
    }
    std::uint8_t GetDoorType() const { return m_doorType; }
    std::uint8_t GetGenericType() const { return m_genericType; }
    void SetStatic(bool isStatic) { m_static = isStatic; }
    bool IsStatic() const { return m_static; }
    void SetAreaTransition(bool transition) { m_areaTransition = transition; }
    bool IsAreaTransition() const { return m_areaTransition; }
    // The state an animation the server plays on a door leaves it in
    // (10022 closed, 10050 and 10051 open, 10072 destroyed); -1 for the
    // others, which leave the state.
    static std::int32_t StateOfAnimation(std::int32_t animation);

    // States outside 0 to 3 are refused. The server's door, when the copy
    // has one, takes the state it was moving to.
    void SetState(std::int32_t state);
    std::int32_t GetState() const { return m_state; }

    // The door stands open: its state says so, or it plays one of the two
    // open animations.
    static constexpr std::int32_t kAnimationOpenOneWay = 10050;
    static constexpr std::int32_t kAnimationOpenOtherWay = 10051;
    static constexpr std::int32_t kAnimationClosed = 10022;
    bool IsOpen() const;
    // A lockable door that is locked can be bashed open.
    bool IsBashable() const { return m_flags.lockable && m_flags.locked; }
    // The target actions performed on a door, for the party leader: open it
    // (the door code the server takes for a door shown closed, or for one
    // shown open), bash it.
    static constexpr std::uint16_t kCodeShownClosed = 10021;
    static constexpr std::uint16_t kCodeShownOpen = 10022;
    void ActionOpenDoor(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);
    // The use a tutorial interrupted, carried out once it closes.
    void ContinueUse(CClientExoApp& client, CQVCCreature* user) { ActionOpenDoor(client, 0, user); }
    void ActionBashDoor(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);

private:
    std::int32_t m_state = 0;
    Flags m_flags;
    CExoText m_name;
    CExoText m_destination;
    std::uint8_t m_doorType = 0;
    std::uint8_t m_genericType = 0;
    bool m_static = false;
    bool m_areaTransition = false;
};
