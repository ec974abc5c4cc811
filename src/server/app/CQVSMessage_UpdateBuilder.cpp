// The per-player object update pass: one message of about 2000 bytes that
// drops what the client must forget, then brings the controlled object, the
// sheet and the objects around the player up to date, nearest and most
// important first, and reports with 'W' how far it got while the player's
// area is not yet complete. Later passes resume where the budget cut one
// short, since unchanged objects cost nothing.
#include <algorithm>

#include "exobase/Prefetch.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ObjectUpdateState.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSArea.h"

using namespace ObjectUpdate;

namespace {

// Most passes stay well below the budget.
constexpr std::int32_t kUpdateSizeHint = 1024;
// How far ahead a stage asks for its candidates' objects, and how much of
// each: the fields an update compares lie in its first lines.
constexpr std::ptrdiff_t kPrefetchAhead = 2;
constexpr std::size_t kPrefetchedObjectBytes = 256;

// The classes after the player's own records, each with the stage a pass
// cut short in it reports; the sheet and the party members have theirs.
struct StageClass {
    std::int32_t priority;
    std::uint8_t stage;
};

} // namespace

bool CQVSMessage::SendGameObjUpdate(CQVSPlayer& player)
{
    CServerExoApp* const server = GetServerExoApp();
    CGameObjectTable* const table = server != nullptr ? server->GetObjectTable() : nullptr;
    if (table == nullptr) {
        return false;
    }
    CQVSObject* const controlled = CQVSPlayer::GetControlledObject(player);
    const CQVSArea* const area = controlled != nullptr ? controlled->LookUpArea() : nullptr;
    BeginWrite(kUpdateSizeHint, static_cast<std::int32_t>(player.GetPlayerId()), 0);

    const auto pass = [&]() -> std::int32_t {
        WriteObjectRemovals(player);
        if (IsUpdateFull()) {
            return 0;
        }
        if (controlled != nullptr && area != nullptr) {
            WriteObjectState(player, *controlled, *table, controlled->GetId());
            if (IsUpdateFull()) {
                return 1;
            }
            WritePlayerRecords(player);
            if (IsUpdateFull()) {
                return 2;
            }
        }
        if (controlled == nullptr) {
            return -1;
        }
        const std::vector<CQVSUpdateCandidate> candidates = CollectUpdateCandidates(player, *controlled, *table);
        if (WriteStageObjects(1, player, *controlled, candidates)) {
            return 3;
        }
        if (controlled->GetObjectType() == kObjectTypeCreature) {
            const std::uint32_t groups = CQVSPlayer::ComputeSheetChanges(player.sheetWatch, player);
            if (groups != 0) {
                WriteCombatSheet(player, groups);
                CQVSPlayer::StoreSheetChanges(player.sheetWatch, groups);
                if (IsUpdateFull()) {
                    return 4;
                }
            }
        }
        if (WriteStageObjects(3, player, *controlled, candidates)) {
            return 6;
        }
        if (WriteStageObjects(4, player, *controlled, candidates)) {
            return 7;
        }
        WritePartyMemberUpdates(player);
        if (IsUpdateFull()) {
            return 8;
        }
        static constexpr StageClass kLater[] = {{5, 9}, {6, 10}, {7, 11}, {8, 12}, {9, 13}};
        for (const StageClass& entry : kLater) {
            if (WriteStageObjects(entry.priority, player, *controlled, candidates)) {
                return entry.stage;
            }
        }
        return kUpdateStages;
    };
    const std::int32_t stage = pass();
    if (stage >= 0) {
        WriteUpdateProgress(controlled, area, static_cast<std::uint8_t>(stage), kUpdateStages);
    }
    if (GetWriteLength() == kHeaderSize) {
        std::uint8_t* buffer = nullptr;
        std::uint32_t length = 0;
        FinishWrite(buffer, length);
        return true;
    }
    return Send(player.GetPlayerId(), kMajorGameObject, kGameObjectUpdate);
}

bool CQVSMessage::WriteStageObjects(std::int32_t priority, CQVSPlayer& player, CQVSObject& controlled,
                                    const std::vector<CQVSUpdateCandidate>& candidates)
{
    Vector point{};
    ObjectId area = kInvalidObjectId;
    if (!GetReferencePoint(controlled, point, area)) {
        return false;
    }
    const UpdateViewer viewer = UpdateViewer::Of(controlled);
    // The candidates are sorted by class.
    const auto byClass = [](const CQVSUpdateCandidate& a, const CQVSUpdateCandidate& b) {
        return a.priority < b.priority;
    };
    const auto [first, last] =
        std::equal_range(candidates.begin(), candidates.end(), CQVSUpdateCandidate{.priority = priority}, byClass);
    for (auto candidate = first; candidate != last; ++candidate) {
        // The objects lie apart in memory: the next one's loads overlap the
        // work on this one.
        if (candidate + kPrefetchAhead < last) {
            PrefetchBytes((candidate + kPrefetchAhead)->object, kPrefetchedObjectBytes);
        }
        // Nothing a pass writes destroys an object: the collected one is
        // still the table's.
        WriteObjectState(player, viewer, *candidate->object);
        if (IsUpdateFull()) {
            return true;
        }
    }
    return false;
}

void CQVSMessage::WriteObjectState(CQVSPlayer& player, CQVSObject& controlled, CGameObjectTable& table, ObjectId id)
{
    CGameObject* found = nullptr;
    table.GetObject(id, found);
    CQVSObject* const object = found != nullptr ? found->AsServerObject() : nullptr;
    if (object != nullptr) {
        WriteObjectState(player, UpdateViewer::Of(controlled), *object);
    }
}

void CQVSMessage::WriteObjectState(CQVSPlayer& player, const UpdateViewer& viewer, CQVSObject& object)
{
    const std::int32_t visible = TestObjectVisible(object, viewer);
    object.SetVisibleToPlayer(visible);
    if (visible == 0) {
        WriteObjectHidden(player, object.GetId());
        return;
    }
    std::uint32_t updateFlags = 0;
    std::uint32_t appearanceFlags = 0;
    bool added = false;
    CQVSLastUpdateObject& record = FindOrAddSentObject(player, object, updateFlags, appearanceFlags, &added);
    if (updateFlags != 0 || appearanceFlags != 0) {
        WriteObjectUpdate(player, object, &record, updateFlags, appearanceFlags);
    }
    // A new record takes its values once its first records are written: its
    // update listed the visual effects against none, and the add stored the
    // looks its 'P' compared, but not the names.
    if (updateFlags != 0) {
        StoreSentObjectState(player, object, record, updateFlags);
    }
    if (appearanceFlags != 0) {
        StoreSentAppearance(object, record, added ? (appearanceFlags & 0x400u) : appearanceFlags);
    }
}

CQVSLastUpdateObject& CQVSMessage::FindOrAddSentObject(CQVSPlayer& player, CQVSObject& object,
                                                       std::uint32_t& updateFlags, std::uint32_t& appearanceFlags,
                                                       bool* added)
{
    if (added != nullptr) {
        *added = false;
    }
    if (CQVSLastUpdateObject* const record = player.FindSentObjectState(object.GetId())) {
        updateFlags = CompareSentObject(player, object, *record, object.GetId() == player.GetControlledObject());
        CQVSCreature* const creature = object.AsServerCreature();
        appearanceFlags = creature != nullptr ? CompareCreatureAppearance(*creature, *record) : 0;
        return *record;
    }
    if (added != nullptr) {
        *added = true;
    }
    return WriteObjectAdd(player, object, updateFlags, appearanceFlags);
}

std::int32_t CQVSMessage::TestObjectVisible(const CQVSObject& object, const CQVSObject& controlled)
{
    return TestObjectVisible(object, UpdateViewer::Of(controlled));
}

CQVSMessage::UpdateViewer CQVSMessage::UpdateViewer::Of(const CQVSObject& controlled)
{
    UpdateViewer viewer;
    viewer.object = &controlled;
    viewer.creature = const_cast<CQVSObject&>(controlled).AsServerCreature();
    viewer.point = controlled.GetPosition();
    if (controlled.GetAreaId() == kInvalidObjectId && viewer.creature != nullptr) {
        viewer.point = viewer.creature->pendingAreaPosition;
        viewer.outside = true;
    }
    const float range = GetUpdateRange(controlled);
    viewer.squaredRange = range * range;
    return viewer;
}

std::int32_t CQVSMessage::TestObjectVisible(const CQVSObject& object, const UpdateViewer& viewer)
{
    const float dx = object.GetPosition().x - viewer.point.x;
    const float dy = object.GetPosition().y - viewer.point.y;
    const bool inRange = dx * dx + dy * dy <= viewer.squaredRange;
    switch (object.GetObjectType()) {
    case kObjectTypeWaypoint:
    case kObjectTypeEncounter:
    case kObjectTypeStore:
    case kObjectTypeSoundObject:
        return 0;
    case kObjectTypeCreature: {
        const CQVSCreature* const creature = const_cast<CQVSObject&>(object).AsServerCreature();
        if (viewer.creature == nullptr) {
            return 0;
        }
        if (&object == viewer.object || creature->playerControlled != 0) {
            return 1;
        }
        if (!viewer.outside) {
            const CQVSPerceptionEntry* const entry = viewer.creature->FindPerceptionEntry(object.GetId());
            return entry != nullptr &&
                           (entry->flags & (CQVSPerceptionEntry::kSeen | CQVSPerceptionEntry::kHeard)) != 0
                       ? 1
                       : 0;
        }
        // Between areas there is no perception yet: range alone.
        return inRange ? 1 : 0;
    }
    default:
        return inRange ? 1 : 0;
    }
}
