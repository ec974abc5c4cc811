#include "server/creatures/CQVSFollowInfo.h"

#include "resources/CResGFF.h"

namespace {

constexpr std::uint32_t kFollowStructId = 0;

} // namespace

bool CQVSFollowInfo::Save(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFStruct info;
    return file.WriteStruct(info, parent, "FollowInfo", kFollowStructId) &&
           file.WriteUInt32(info, followObject, "FollowObject") &&
           file.WriteVector(info, followLocation, "FollowLocation") &&
           file.WriteVector(info, lastLeaderPosition, "LastLeaderPos") &&
           file.WriteVector(info, lastFollowerPosition, "LastFollowerPos") &&
           file.WriteFloat(info, maxSpeed, "MaxSpeed") && file.WriteUInt8(info, stickToPosition, "StickToPos") &&
           file.WriteUInt32(info, result, "Result") && file.WriteUInt32(info, timeElapsed, "TimeElapsed") &&
           file.WriteUInt8(info, inSafetyRange, "InSafetyRange");
}

void CQVSFollowInfo::Load(const CResGFF& file, const CResGFFStruct& followStruct)
{
    bool found = false;
    followObject = file.ReadUInt32(followStruct, "FollowObject", found, followObject);
    followLocation = file.ReadVector(followStruct, "FollowLocation", found, followLocation);
    lastLeaderPosition = file.ReadVector(followStruct, "LastLeaderPos", found, lastLeaderPosition);
    lastFollowerPosition = file.ReadVector(followStruct, "LastFollowerPos", found, lastFollowerPosition);
    maxSpeed = file.ReadFloat(followStruct, "MaxSpeed", found, maxSpeed);
    stickToPosition = file.ReadUInt8(followStruct, "StickToPos", found, stickToPosition);
    result = file.ReadUInt32(followStruct, "Result", found, result);
    timeElapsed = file.ReadUInt32(followStruct, "TimeElapsed", found, timeElapsed);
    inSafetyRange = file.ReadUInt8(followStruct, "InSafetyRange", found, inSafetyRange);
}
