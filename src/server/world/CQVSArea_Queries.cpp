// Questions the server asks an area about places and the creatures near
// them: a spot to spawn a creature where no player sees it appear, how many
// player creatures see a point, and where a segment must stop short of the
// creatures it runs into.

#include <algorithm>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

// Player creatures farther than this (30 m, squared) do not see a point.
constexpr float kSightDistanceSquared = 900.0f;
// Lines of sight run between points at eye height.
constexpr float kEyeHeight = 1.5f;
// A spawn spot is looked for out to this half-size and this distance.
constexpr float kSpawnSearchLimit = 20.0f;
constexpr float kSpawnSearchDistance = 30.0f;
// The seeing count of a spawn search's first question: above every count
// that makes a spot acceptable.
constexpr std::int32_t kSpawnCountCap = 96;
constexpr float kMinSearchStep = 0.1f;
// Creatures this far outside a segment's box are not asked about it.
constexpr float kClipMargin = 3.0f;
// A clipped end stops this far in front of the creature's circle, and this
// far below the height the segment has there.
constexpr float kClipBackOff = 0.001f;
constexpr float kClipDrop = 0.01f;
// Every sweep moves the end nearer the start; the bound ends a sweep that
// rounding would keep going.
constexpr int kMaxClipSweeps = 64;

} // namespace

std::int32_t CQVSArea::CountPlayersSeeing(const Vector& point, std::int32_t cap)
{
    std::int32_t count = 0;
    CServerExoApp* const server = GetServerExoApp();
    if (cap <= 0 || server == nullptr || m_objects.empty()) {
        return 0;
    }
    const Vector eye{point.x, point.y, point.z + kEyeHeight};
    // A copy: the sight tests do not change the list, but a script they
    // could reach one day might.
    const std::vector<ObjectId> ids = m_objects;
    for (const ObjectId id : ids) {
        const CQVSObject* const object = server->FindServerObject(id);
        if (object == nullptr || object->GetObjectType() != kObjectTypeCreature ||
            server->FindPlayerByObjectId(id) == nullptr) {
            continue;
        }
        const Vector& position = object->GetPosition();
        const Vector offset = position - point;
        if (DotProduct(offset, offset) > kSightDistanceSquared) {
            continue;
        }
        ObjectId blocker = kInvalidObjectId;
        const Vector other{position.x, position.y, position.z + kEyeHeight};
        if (TestLineOfSight(eye, other, nullptr, &blocker, kInvalidObjectId, kInvalidObjectId, 0, 0) == 1 &&
            ++count >= cap) {
            break;
        }
    }
    return count;
}

std::int32_t CQVSArea::FindStandingSpotAround(const Vector& point, CQVSPathSearch* walker, Vector& out)
{
    out = Vector{-1.0f, -1.0f, -1.0f};
    if (walker == nullptr) {
        return 0;
    }
    m_currentWalker = walker;
    const float step = std::max(walker->personalSpace, kMinSearchStep);

    const Vector floor{point.x, point.y, SampleHeight(point.x, point.y, point.z)};
    std::int32_t best = kSpawnCountCap;
    if (CanStandAt(floor, walker) != 0) {
        const std::int32_t seeing = CountPlayersSeeing(floor, kSpawnCountCap);
        if (seeing < kSpawnCountCap) {
            out = floor;
            best = seeing;
            if (seeing == 0) {
                return 1;
            }
        }
    }

    float lastHeight = floor.z;
    const bool unseen = VisitRingSamples(point, step, kSpawnSearchLimit, [&](float x, float y) {
        lastHeight = SampleHeight(x, y, lastHeight);
        const Vector sample{x, y, lastHeight};
        const Vector offset = sample - floor;
        if (CanStandAt(sample, walker) == 0 ||
            DotProduct(offset, offset) > kSpawnSearchDistance * kSpawnSearchDistance) {
            return false;
        }
        ObjectId blocker = kInvalidObjectId;
        if (TestLineOfSight(floor, sample, nullptr, &blocker, kInvalidObjectId, kInvalidObjectId, 0, 0) != 1) {
            return false;
        }
        const std::int32_t seeing = CountPlayersSeeing(sample, best);
        if (seeing < best) {
            best = seeing;
            out = sample;
        }
        return seeing == 0;
    });
    return unseen ? 1 : 0;
}

bool CQVSArea::ClipSegmentAtCreatures(const Vector& from, const Vector& to, Vector& end)
{
    end = to;
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return false;
    }
    const float lowX = std::min(from.x, to.x) - kClipMargin;
    const float highX = std::max(from.x, to.x) + kClipMargin;
    const float lowY = std::min(from.y, to.y) - kClipMargin;
    const float highY = std::max(from.y, to.y) + kClipMargin;
    std::vector<CQVSCreature*> candidates;
    for (const ObjectId id : m_objects) {
        CQVSCreature* const creature = server->FindCreature(id);
        if (creature == nullptr) {
            continue;
        }
        const Vector& position = creature->GetPosition();
        if (position.x < lowX || position.x > highX || position.y < lowY || position.y > highY) {
            continue;
        }
        const float space = creature->GetPathSearch().personalSpace;
        // A creature standing on the start is the one that moves.
        if (DistanceSquaredXY(position, from) <= space * space) {
            continue;
        }
        candidates.push_back(creature);
    }

    const Vector start{from.x, from.y, 0.0f};
    const float lowZ = std::min(from.z, to.z);
    const float highZ = std::max(from.z, to.z);
    bool moved = false;
    for (int sweep = 0; sweep < kMaxClipSweeps; ++sweep) {
        bool changed = false;
        for (CQVSCreature* const creature : candidates) {
            const Vector& position = creature->GetPosition();
            const float radius = creature->GetPathSearch().cameraSpace;
            if (DistanceSquaredXY(position, end) >= radius * radius) {
                continue;
            }
            const Vector before{end.x, end.y, 0.0f};
            Vector first;
            Vector second;
            const int crossings = SegmentCircleCrossings(position, start, before, first, second, radius);
            const Vector away = (before - start).Normalized();
            Vector clipped;
            if (crossings == 1 && (first.x != before.x || first.y != before.y)) {
                clipped = first - away * kClipBackOff;
            } else if (crossings == 2) {
                clipped = first - away * kClipBackOff;
            } else {
                continue;
            }
            const float full = DistanceSquaredXY(start, before);
            clipped.z = full > 0.0f ? lowZ + DistanceSquaredXY(start, clipped) / full * (highZ - lowZ) - kClipDrop : end.z;
            end = clipped;
            changed = true;
            moved = true;
        }
        if (!changed) {
            break;
        }
    }
    return moved;
}

std::int32_t CQVSArea::IsPathPossible(CQVSPathSearch*)
{
    return 1;
}
