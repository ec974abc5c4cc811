// The walkmesh of one state of a door (0 closed, 1 and 2 the two open
// states): the door's blocking faces in that state and its use points. The
// walkmesh resource is named after the model followed by the state digit;
// the model's text holds a block for every state, and the reader takes the
// one of its own. The binary form also carries the use points in area
// coordinates, which a reader prefers.
#pragma once

#include "server/world/CQVCollisionMesh.h"
#include "server/world/CResDZN.h"

class CQVDoorSurfaceMesh : public CQVCollisionMesh {
public:
    static constexpr int kStateCount = 3;
    // The states' names in the text form's node names.
    static constexpr const char* kStateNames[kStateCount] = {"closed", "open1", "open2"};

    // A state outside 0 to 2 is taken as 0.
    explicit CQVDoorSurfaceMesh(int state);

    CResName GetWalkmeshResName() const override;
    std::int32_t AttachBinaryResource(CResDZN* resource) override;
    std::int32_t ParseAsciiWalkmesh(const char* text, std::int32_t size) override
    {
        return ParseObjectWalkmeshText(text, size);
    }
    int GetState() const { return m_state; }

protected:
    void BuildBinaryImage(std::vector<std::uint8_t>& bytes) const override;
    // Trimesh blocks whose name, from its third character on, begins
    // "_DWK_wg_" and then the first five characters of the state's name.
    bool IsWalkmeshBlock(const char* name) const override;
    // Dummy blocks named, from the third character on, "_DWK_dp_", the
    // state's name and "_01" or "_02".
    int UsePointOfBlock(const char* name) const override;

private:
    int m_state;
};
