#include "render/scene/FrameLists.h"

#include <algorithm>

#include "render/device/FrameStatistics.h"
#include "render/scene/Part.h"

namespace {

template <class T>
void EraseLastOccurrence(std::vector<T*>& list, const void* item)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == item) {
            list.erase(std::next(it).base());
            return;
        }
    }
}

template <class T>
void EraseEveryOccurrence(std::vector<T*>& list, const void* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

namespace GLRender {

FrameStatistics& GetFrameStatistics()
{
    static FrameStatistics statistics;
    return statistics;
}

} // namespace GLRender

std::vector<Gob*>& FrameVisibleGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<Gob*>& FrameMarkedGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<Gob*>& FrameSecondGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<Gob*>& FrameLitGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

std::vector<PartEmitter*>& FrameEmitters()
{
    static std::vector<PartEmitter*> emitters;
    return emitters;
}

std::vector<Part*>& FrameTriggers()
{
    static std::vector<Part*> triggers;
    return triggers;
}

void ResetFrameLists()
{
    FrameVisibleGobs().clear();
    FrameMarkedGobs().clear();
    FrameSecondGobs().clear();
    FrameLitGobs().clear();
    FrameEmitters().clear();
    FrameTriggers().clear();
}

void PrepareFrame(Scene& /*scene*/)
{
    // The rooms' culling walk fills the lists; until rooms are built the
    // frame starts empty.
    ResetFrameLists();
}

void RemoveGobFromFrameLists(Gob* gob)
{
    EraseLastOccurrence(FrameVisibleGobs(), gob);
    // The other gob lists are raw pointers too: a destroyed gob leaves them
    // all, so no pass of this frame draws it.
    EraseEveryOccurrence(FrameMarkedGobs(), gob);
    EraseEveryOccurrence(FrameSecondGobs(), gob);
    EraseEveryOccurrence(FrameLitGobs(), gob);
}

void RemovePartFromFrameLists(Part* part)
{
    if (part == nullptr)
        return;
    if (PartEmitter* emitter = part->AsEmitter())
        EraseEveryOccurrence(FrameEmitters(), emitter);
    EraseEveryOccurrence(FrameTriggers(), part);
}
