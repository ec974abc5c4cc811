// An area's room layout: the rooms that make up the area, each a name and a
// position, the track-racing minigame's two lists of named positions and the
// hooks. The server area builds one room per room entry; the client area
// does the same and hands the two minigame lists to its minigame. Both load
// a layout once while the area loads and unload it when the rooms are built.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "resources/CResHelper.h"
#include "resources/CResLYT.h"
#include "resources/CResName.h"

// One hook line: two names, a number, a position and an orientation.
struct CLYTHook {
    CExoText firstName;
    CExoText secondName;
    std::int32_t value = 0;
    Vector position;
    Quaternion orientation;
};

class CLYT : public CResHelper<CResLYT, CResLYT::kResourceType> {
public:
    CLYT() = default;
    // Releases the pin of a loaded layout before the holder lets go.
    ~CLYT() override;

    // Binds the layout to the name, pins it and parses its text; the
    // resource stays pinned until Unload. False, with nothing parsed, when
    // the resource cannot be pinned or its text is refused (no "beginlayout"
    // line, or a section that claims more lines than the text holds).
    bool Load(const CResName& name);
    // Releases the pin; the parsed entries stay.
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    // An index outside 0 to count - 1 gives the empty name and the origin.
    int GetRoomCount() const { return Count(m_rooms); }
    CResName GetRoomName(int index) const { return NameAt(m_rooms, index); }
    Vector GetRoomPosition(int index) const { return PositionAt(m_rooms, index); }
    int GetTrackCount() const { return Count(m_tracks); }
    CResName GetTrackName(int index) const { return NameAt(m_tracks, index); }
    Vector GetTrackPosition(int index) const { return PositionAt(m_tracks, index); }
    int GetThirdCount() const { return Count(m_third); }
    CResName GetThirdName(int index) const { return NameAt(m_third, index); }
    Vector GetThirdPosition(int index) const { return PositionAt(m_third, index); }
    int GetHookCount() const { return static_cast<int>(m_hooks.size()); }
    // Null for an index outside 0 to count - 1.
    const CLYTHook* GetHook(int index) const;

private:
    struct Placement {
        CResName name;
        Vector position;
    };

    static int Count(const std::vector<Placement>& list) { return static_cast<int>(list.size()); }
    static CResName NameAt(const std::vector<Placement>& list, int index);
    static Vector PositionAt(const std::vector<Placement>& list, int index);

    // Fills the lists from the text; false, with reason set, when the text
    // is refused.
    bool Parse(std::string_view text, CExoText& reason);
    void Clear();

    bool m_loaded = false;
    std::vector<Placement> m_rooms;
    std::vector<Placement> m_tracks;
    std::vector<Placement> m_third;
    std::vector<CLYTHook> m_hooks;
};
