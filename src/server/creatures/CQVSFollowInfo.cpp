/*
 * Moves the nine follow fields between memory and a GFF structure. Save makes its own child struct
 * under the parent, while Load expects the caller to have found that struct already. The two must
 * agree on the label and width of each field, since the labels are written as literals in one and
 * kept as constants for the other. Apart from the object's own fields they share no state.
 */
#include "server/creatures/CQVSFollowInfo.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelFollowLocation{"FollowLocation"};
constinit const CResGFFLabel kLabelFollowObject{"FollowObject"};
constinit const CResGFFLabel kLabelInSafetyRange{"InSafetyRange"};
constinit const CResGFFLabel kLabelLastFollowerPos{"LastFollowerPos"};
constinit const CResGFFLabel kLabelLastLeaderPos{"LastLeaderPos"};
constinit const CResGFFLabel kLabelMaxSpeed{"MaxSpeed"};
constinit const CResGFFLabel kLabelResult{"Result"};
constinit const CResGFFLabel kLabelStickToPos{"StickToPos"};
constinit const CResGFFLabel kLabelTimeElapsed{"TimeElapsed"};

constexpr std::uint32_t kFollowStructId = 0;

} // namespace

bool CQVSFollowInfo::Save(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFStruct info;
    // The chain stops at the first write that fails, so a false result can leave a partly written
    // struct behind. WriteStruct has to come first because the field writes go into the struct it
    // sets up.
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
    // The reads share this flag and it is not tested: an absent label is no error, the field just
    // keeps its value.
    bool found = false;
    followObject = file.ReadUInt32(followStruct, kLabelFollowObject, found, followObject);
    followLocation = file.ReadVector(followStruct, kLabelFollowLocation, found, followLocation);
    lastLeaderPosition = file.ReadVector(followStruct, kLabelLastLeaderPos, found, lastLeaderPosition);
    lastFollowerPosition = file.ReadVector(followStruct, kLabelLastFollowerPos, found, lastFollowerPosition);
    maxSpeed = file.ReadFloat(followStruct, kLabelMaxSpeed, found, maxSpeed);
    stickToPosition = file.ReadUInt8(followStruct, kLabelStickToPos, found, stickToPosition);
    result = file.ReadUInt32(followStruct, kLabelResult, found, result);
    timeElapsed = file.ReadUInt32(followStruct, kLabelTimeElapsed, found, timeElapsed);
    inSafetyRange = file.ReadUInt8(followStruct, kLabelInSafetyRange, found, inSafetyRange);
}
