#include "platform/Cursors.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace {

struct SystemCursorRow {
    std::uint32_t id;
    SDL_SystemCursor kind;
};

// The Windows system cursor numbers (IDC_*) and the SDL cursor each loads.
constexpr SystemCursorRow kSystemCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},     // arrow
    {32513, SDL_SYSTEM_CURSOR_IBEAM},     // I-beam
    {32514, SDL_SYSTEM_CURSOR_WAIT},      // wait
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR}, // cross
    {32516, SDL_SYSTEM_CURSOR_ARROW},     // up arrow
    {32640, SDL_SYSTEM_CURSOR_SIZEALL},   // size
    {32641, SDL_SYSTEM_CURSOR_ARROW},     // icon
    {32642, SDL_SYSTEM_CURSOR_SIZENWSE},  // size north-west to south-east
    {32643, SDL_SYSTEM_CURSOR_SIZENESW},  // size north-east to south-west
    {32644, SDL_SYSTEM_CURSOR_SIZEWE},    // size west to east
    {32645, SDL_SYSTEM_CURSOR_SIZENS},    // size north to south
    {32646, SDL_SYSTEM_CURSOR_SIZEALL},   // size all
    {32648, SDL_SYSTEM_CURSOR_NO},        // no
    {32649, SDL_SYSTEM_CURSOR_HAND},      // hand
    {32650, SDL_SYSTEM_CURSOR_WAITARROW}, // application starting
    {32651, SDL_SYSTEM_CURSOR_ARROW},     // help
};

// SDL calls a timer with a first interval of 0 at once.
constexpr Uint32 kFirstAnimationInterval = 0;

constexpr Zel::CursorBackend kSdlCursorBackend = {
    &SDL_CreateSystemCursor, &SDL_FreeCursor, &SDL_SetCursor,
    &SDL_ShowCursor,         &SDL_AddTimer,   &SDL_RemoveTimer,
};

// Replaced only while no cursor timer runs (start-up and tests).
Zel::CursorBackend g_backend = kSdlCursorBackend;

// Every cursor object made, in creation order. The registry lock and the
// animation lock are never held together.
std::mutex g_registryLock;
std::vector<std::unique_ptr<HCURSOR_Mac>> g_registry;

// The current cursor when it has several steps, and the timer stepping it;
// the timer's callback runs on SDL's timer thread.
std::mutex g_animationLock;
HCURSOR g_animatedCursor = nullptr;
SDL_TimerID g_animationTimer = 0;

// With the animation lock held: replaces the running timer, starting a new
// one only when the cursor is to be seen.
void RestartAnimationTimer(bool shown)
{
    if (g_animationTimer != 0)
        g_backend.removeTimer(g_animationTimer);
    g_animationTimer = shown ? g_backend.addTimer(kFirstAnimationInterval,
                                                  &Zel::CursorAnimationStep, nullptr)
                             : 0;
}

HCURSOR AddToRegistry(std::unique_ptr<HCURSOR_Mac> cursor)
{
    g_registry.push_back(std::move(cursor));
    return g_registry.back().get();
}

} // namespace

HCURSOR_Mac::~HCURSOR_Mac()
{
    for (SDL_Cursor* frame : frames)
        g_backend.freeCursor(frame);
}

namespace Zel {

CursorBackend SetCursorBackend(const CursorBackend& backend)
{
    return std::exchange(g_backend, backend);
}

bool SystemCursorForId(std::uint32_t id, SDL_SystemCursor* kind)
{
    const auto row =
        std::find_if(std::begin(kSystemCursors), std::end(kSystemCursors),
                     [id](const SystemCursorRow& candidate) { return candidate.id == id; });
    if (row == std::end(kSystemCursors))
        return false;
    if (kind)
        *kind = row->kind;
    return true;
}

HCURSOR LoadCursorById(std::uint32_t id)
{
    if (id == 0)
        return nullptr;
    // Held throughout so that two callers loading one number share one object.
    std::lock_guard lock(g_registryLock);
    const auto existing = std::find_if(g_registry.begin(), g_registry.end(),
                                       [id](const auto& cursor) { return cursor->id == id; });
    if (existing != g_registry.end())
        return existing->get();

    SDL_SystemCursor kind{};
    if (!SystemCursorForId(id, &kind))
        return nullptr;
    SDL_Cursor* const frame = g_backend.createSystemCursor(kind);
    if (!frame)
        return nullptr;
    auto cursor = std::make_unique<HCURSOR_Mac>();
    cursor->id = id;
    cursor->frames.push_back(frame);
    cursor->sequence.push_back(0);
    return AddToRegistry(std::move(cursor));
}

HCURSOR CreateCursorObject(std::vector<SDL_Cursor*> frames, std::vector<std::uint32_t> sequence,
                           std::vector<std::uint32_t> rates)
{
    auto cursor = std::make_unique<HCURSOR_Mac>();
    cursor->frames = std::move(frames);
    cursor->sequence = std::move(sequence);
    cursor->rates = std::move(rates);
    // The animation step indexes frames and rates by these numbers without
    // further checks.
    const bool animated = cursor->sequence.size() > 1;
    const bool valid =
        !cursor->sequence.empty() &&
        std::all_of(cursor->sequence.begin(), cursor->sequence.end(), [&](std::uint32_t frame) {
            return frame < cursor->frames.size() && (!animated || frame < cursor->rates.size());
        });
    if (!valid)
        return nullptr;
    std::lock_guard lock(g_registryLock);
    return AddToRegistry(std::move(cursor));
}

void ApplyCursor(HCURSOR cursor)
{
    if (!cursor || cursor->sequence.empty())
        return;
    if (cursor->sequence.size() == 1) {
        {
            std::lock_guard lock(g_animationLock);
            g_animatedCursor = nullptr;
        }
        g_backend.setCursor(cursor->frames[cursor->sequence.front()]);
        return;
    }
    {
        std::lock_guard lock(g_animationLock);
        g_animatedCursor = cursor;
    }
    const bool shown = IsCursorShown();
    std::lock_guard lock(g_animationLock);
    if (g_animatedCursor)
        RestartAnimationTimer(shown);
}

bool IsCursorShown()
{
    return g_backend.showCursor(SDL_QUERY) == SDL_ENABLE;
}

int SetCursorShown(int show)
{
    {
        std::lock_guard lock(g_animationLock);
        if (g_animatedCursor)
            RestartAnimationTimer(show != 0);
    }
    return g_backend.showCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int DestroyCursorObject(HCURSOR cursor)
{
    if (!cursor || cursor->id != 0)
        return 0;
    {
        std::lock_guard lock(g_animationLock);
        if (g_animatedCursor == cursor)
            g_animatedCursor = nullptr;
    }
    std::lock_guard lock(g_registryLock);
    const auto found = std::find_if(g_registry.begin(), g_registry.end(),
                                    [cursor](const auto& entry) { return entry.get() == cursor; });
    if (found == g_registry.end())
        return 0;
    g_registry.erase(found);
    return 1;
}

Uint32 CursorAnimationStep(Uint32, void*)
{
    std::lock_guard lock(g_animationLock);
    if (!g_animatedCursor) {
        g_animationTimer = 0;
        return 0;
    }
    HCURSOR_Mac& cursor = *g_animatedCursor;
    const std::uint32_t frame = cursor.sequence[cursor.step];
    g_backend.setCursor(cursor.frames[frame]);
    cursor.step = (cursor.step + 1) % cursor.sequence.size();
    return cursor.rates[frame];
}

void ReleaseAllCursors()
{
    {
        std::lock_guard lock(g_animationLock);
        g_animatedCursor = nullptr;
        if (g_animationTimer != 0)
            g_backend.removeTimer(g_animationTimer);
        g_animationTimer = 0;
    }
    std::lock_guard lock(g_registryLock);
    g_registry.clear();
}

} // namespace Zel
