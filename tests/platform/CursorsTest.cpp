/*
 * Checks the cursor layer against a fake backend whose functions record their calls in g_sdl,
 * where the tests read them back. Cursors are either loaded by Windows number, cached and shared,
 * or made from frames with a play order and rates. ApplyCursor makes one current, and an animated
 * one gets a timer. The tests call the timer's callback, CursorAnimationStep, by hand, so nothing
 * depends on real time. The fake must be in place before a cursor is made and until the last one
 * is released.
 */
#include "platform/Cursors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Stands in for SDL, whose offscreen driver makes no system cursors, and
// records what the cursor layer asked of it.
struct FakeSdl {
    // The address of each byte serves as one cursor: distinct, not null and never dereferenced.
    // There is room for 64 until nextCursor is set back.
    char cursorStorage[64] = {};
    int nextCursor = 0;
    bool failCreation = false;
    std::vector<SDL_SystemCursor> created;
    std::vector<SDL_Cursor*> freed;
    std::vector<SDL_Cursor*> shownFrames;
    int shown = SDL_ENABLE;
    // Starts above 0, because SDL uses 0 as the id of a timer that could not be started.
    SDL_TimerID nextTimer = 100;
    std::vector<SDL_TimerID> runningTimers;
    // Gains an entry with each timer started and loses none when a timer is removed, so its size
    // counts starts, while runningTimers holds those still active.
    std::vector<Uint32> timerIntervals;
    SDL_TimerCallback timerCallback = nullptr;
};
// Global because the backend consists of plain function pointers: its lambdas can capture nothing
// and need a fixed place to write to.
FakeSdl g_sdl;

SDL_Cursor* FakeCursor()
{
    return reinterpret_cast<SDL_Cursor*>(&g_sdl.cursorStorage[g_sdl.nextCursor++]);
}

// The functions are matched by position: create, free, set, show, add timer, remove timer.
constexpr Zel::CursorBackend kFakeBackend = {
    [](SDL_SystemCursor kind) -> SDL_Cursor* {
        if (g_sdl.failCreation)
            return nullptr;
        g_sdl.created.push_back(kind);
        return FakeCursor();
    },
    [](SDL_Cursor* cursor) { g_sdl.freed.push_back(cursor); },
    [](SDL_Cursor* cursor) { g_sdl.shownFrames.push_back(cursor); },
    [](int toggle) {
        // SDL_QUERY only asks for the state. Any other value is stored first, so the result is the
        // state after the change.
        if (toggle != SDL_QUERY)
            g_sdl.shown = toggle;
        return g_sdl.shown;
    },
    [](Uint32 interval, SDL_TimerCallback callback, void*) {
        g_sdl.timerIntervals.push_back(interval);
        g_sdl.timerCallback = callback;
        g_sdl.runningTimers.push_back(g_sdl.nextTimer);
        return g_sdl.nextTimer++;
    },
    [](SDL_TimerID timer) {
        // A timer that is unknown or already removed gives SDL_FALSE, as with SDL itself.
        const auto found = std::find(g_sdl.runningTimers.begin(), g_sdl.runningTimers.end(), timer);
        if (found == g_sdl.runningTimers.end())
            return SDL_FALSE;
        g_sdl.runningTimers.erase(found);
        return SDL_TRUE;
    },
};

class CursorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_sdl = FakeSdl{};
        m_previous = Zel::SetCursorBackend(kFakeBackend);
    }
    void TearDown() override
    {
        // Must come before the backend is put back: the cached objects hold fake pointers, which
        // the real SDL functions must not be given to free.
        Zel::ReleaseAllCursors();
        Zel::SetCursorBackend(m_previous);
    }

    // Three frames shown in the order 0, 2, 1 for 10, 30 and 20 ms.
    HCURSOR MakeAnimatedCursor()
    {
        frames = {FakeCursor(), FakeCursor(), FakeCursor()};
        // Rates are looked up by frame number, not by place in the sequence: the second step shows
        // frame 2 and so lasts rates[2], 30 ms.
        return Zel::CreateCursorObject(frames, {0, 2, 1}, {10, 20, 30});
    }

    // A copy of the frames of the cursor made last, to compare with what was shown or freed.
    std::vector<SDL_Cursor*> frames;

private:
    Zel::CursorBackend m_previous{};
};

TEST_F(CursorsTest, WindowsNumbersMapToSdlSystemCursors)
{
    struct Case {
        std::uint32_t id;
        SDL_SystemCursor kind;
    };
    // Several numbers share a shape: 32516, 32641 and 32651 give the arrow just as 32512 does, and
    // 32640 and 32646 both give SIZEALL.
    const Case cases[] = {
        {32512, SDL_SYSTEM_CURSOR_ARROW},     {32513, SDL_SYSTEM_CURSOR_IBEAM},
        {32514, SDL_SYSTEM_CURSOR_WAIT},      {32515, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {32516, SDL_SYSTEM_CURSOR_ARROW},     {32640, SDL_SYSTEM_CURSOR_SIZEALL},
        {32641, SDL_SYSTEM_CURSOR_ARROW},     {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
        {32643, SDL_SYSTEM_CURSOR_SIZENESW},  {32644, SDL_SYSTEM_CURSOR_SIZEWE},
        {32645, SDL_SYSTEM_CURSOR_SIZENS},    {32646, SDL_SYSTEM_CURSOR_SIZEALL},
        {32648, SDL_SYSTEM_CURSOR_NO},        {32649, SDL_SYSTEM_CURSOR_HAND},
        {32650, SDL_SYSTEM_CURSOR_WAITARROW}, {32651, SDL_SYSTEM_CURSOR_ARROW},
    };
    for (const Case& c : cases) {
        SDL_SystemCursor kind{};
        EXPECT_TRUE(Zel::SystemCursorForId(c.id, &kind)) << c.id;
        EXPECT_EQ(kind, c.kind) << c.id;
    }
    // Most of these lie right beside a known number or in a gap between two. A null result pointer
    // is accepted for them.
    for (const std::uint32_t unknown : {0u, 1u, 32511u, 32517u, 32647u, 32652u})
        EXPECT_FALSE(Zel::SystemCursorForId(unknown, nullptr)) << unknown;
}

TEST_F(CursorsTest, LoadingByNumberSharesOneObjectPerNumber)
{
    const HCURSOR arrow = Zel::LoadCursorById(32512);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(Zel::LoadCursorById(32512), arrow);
    EXPECT_EQ(arrow->id, 32512u);
    EXPECT_EQ(arrow->frames.size(), 1u);
    // A cursor loaded by number is a single frame with a one-step sequence and no rates, so it is
    // never animated.
    EXPECT_EQ(arrow->sequence, std::vector<std::uint32_t>{0});
    EXPECT_TRUE(arrow->rates.empty());

    const HCURSOR starting = Zel::LoadCursorById(32650);
    ASSERT_NE(starting, nullptr);
    EXPECT_NE(starting, arrow);
    // Three loads led to two creations, as the second request for 32512 was served from the cache.
    EXPECT_EQ(g_sdl.created,
              (std::vector{SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAITARROW}));
}

TEST_F(CursorsTest, ZeroUnknownNumbersAndSdlFailuresLoadNothing)
{
    EXPECT_EQ(Zel::LoadCursorById(0), nullptr);
    EXPECT_EQ(Zel::LoadCursorById(32647), nullptr);
    // Neither 0 nor an unknown number gets as far as asking SDL for a cursor.
    EXPECT_TRUE(g_sdl.created.empty());

    g_sdl.failCreation = true;
    EXPECT_EQ(Zel::LoadCursorById(32513), nullptr);
    g_sdl.failCreation = false;
    EXPECT_NE(Zel::LoadCursorById(32513), nullptr) << "a failure is not cached";
}

TEST_F(CursorsTest, OnlyCursorsNotLoadedByNumberAreDestroyed)
{
    const HCURSOR arrow = Zel::LoadCursorById(32512);
    // An object loaded by number is shared by its callers, so destroying it is refused with 0 and
    // its frame stays usable, as the lines below confirm.
    EXPECT_EQ(Zel::DestroyCursorObject(arrow), 0);
    EXPECT_TRUE(g_sdl.freed.empty());
    EXPECT_EQ(Zel::LoadCursorById(32512), arrow);
    Zel::ApplyCursor(arrow);
    EXPECT_EQ(g_sdl.shownFrames.back(), arrow->frames[0]);

    const HCURSOR made = MakeAnimatedCursor();
    ASSERT_NE(made, nullptr);
    // An id of 0 marks a cursor that was not loaded by number and may be destroyed by its owner.
    EXPECT_EQ(made->id, 0u);
    EXPECT_EQ(Zel::DestroyCursorObject(made), 1);
    EXPECT_EQ(g_sdl.freed, frames);

    EXPECT_EQ(Zel::DestroyCursorObject(nullptr), 0);
}

TEST_F(CursorsTest, MadeCursorsMustNameExistingFramesAndRates)
{
    struct Case {
        std::size_t frameCount;
        std::vector<std::uint32_t> sequence;
        std::vector<std::uint32_t> rates;
        bool made;
    };
    // A sequence needs at least one step, and each step must be below the frame count: {1} with
    // one frame is refused. Two frames need two rates, while a single frame can do without.
    const Case cases[] = {
        {1, {0}, {}, true},
        {2, {0, 1}, {5, 5}, true},
        {1, {}, {}, false},
        {1, {1}, {}, false},
        {2, {0, 1}, {5}, false},
        {2, {0, 1}, {}, false},
        {0, {0}, {}, false},
    };
    for (const Case& c : cases) {
        g_sdl.freed.clear();
        std::vector<SDL_Cursor*> made;
        for (std::size_t i = 0; i < c.frameCount; ++i)
            made.push_back(FakeCursor());
        const HCURSOR cursor = Zel::CreateCursorObject(made, c.sequence, c.rates);
        EXPECT_EQ(cursor != nullptr, c.made)
            << c.frameCount << " frames, " << c.sequence.size() << " steps";
        // Creation takes over the frames even when it fails, so the caller must not free them
        // again.
        if (!cursor)
            EXPECT_EQ(g_sdl.freed, made) << "a refused cursor frees its frames";
        g_sdl.nextCursor = 0;
        // Releases the cursor of an accepted case before the next one uses the same fake addresses
        // again. What this adds to the freed list is cleared at the top of the loop.
        Zel::ReleaseAllCursors();
    }
}

TEST_F(CursorsTest, ASingleFrameCursorIsSetWithoutATimer)
{
    const HCURSOR cross = Zel::LoadCursorById(32515);
    Zel::ApplyCursor(cross);
    EXPECT_EQ(g_sdl.shownFrames, std::vector{cross->frames[0]});
    EXPECT_TRUE(g_sdl.timerIntervals.empty());
    EXPECT_EQ(Zel::SetCursorShown(0), SDL_DISABLE);
    EXPECT_EQ(Zel::SetCursorShown(1), SDL_ENABLE);
    EXPECT_TRUE(g_sdl.timerIntervals.empty());
    // Applying null sets no frame, so the count of frames shown stays at 1.
    Zel::ApplyCursor(nullptr);
    EXPECT_EQ(g_sdl.shownFrames.size(), 1u);
}

TEST_F(CursorsTest, AnimationStepsThroughTheSequenceAtEachFramesRate)
{
    const HCURSOR cursor = MakeAnimatedCursor();
    Zel::ApplyCursor(cursor);
    // The first interval is 0, so the first step is due at once instead of after a frame's full
    // time.
    ASSERT_EQ(g_sdl.timerIntervals, std::vector<Uint32>{0});
    EXPECT_EQ(g_sdl.timerCallback, &Zel::CursorAnimationStep);

    struct Step {
        std::size_t frame;
        Uint32 nextInterval;
    };
    // Each call shows the next frame and returns how long it stays, which SDL takes as the next
    // interval. After the third step the sequence 0, 2, 1 starts over.
    const Step steps[] = {{0, 10}, {2, 30}, {1, 20}, {0, 10}, {2, 30}};
    for (const Step& step : steps) {
        EXPECT_EQ(Zel::CursorAnimationStep(0, nullptr), step.nextInterval);
        EXPECT_EQ(g_sdl.shownFrames.back(), frames[step.frame]);
    }
}

TEST_F(CursorsTest, TheTimerRunsOnlyWhileAnAnimatedCursorIsShown)
{
    g_sdl.shown = SDL_DISABLE;
    const HCURSOR cursor = MakeAnimatedCursor();
    Zel::ApplyCursor(cursor);
    EXPECT_TRUE(g_sdl.runningTimers.empty()) << "a hidden cursor needs no timer";

    // The cursor applied while hidden was remembered, so showing it is enough to start its timer.
    EXPECT_EQ(Zel::SetCursorShown(1), SDL_ENABLE);
    ASSERT_EQ(g_sdl.runningTimers.size(), 1u);
    EXPECT_EQ(Zel::SetCursorShown(0), SDL_DISABLE);
    EXPECT_TRUE(g_sdl.runningTimers.empty());
    EXPECT_EQ(Zel::SetCursorShown(1), SDL_ENABLE);
    EXPECT_EQ(g_sdl.runningTimers.size(), 1u);

    // Applying the cursor again replaces the timer rather than adding one.
    Zel::ApplyCursor(cursor);
    EXPECT_EQ(g_sdl.runningTimers.size(), 1u);
}

TEST_F(CursorsTest, TheTimerStopsOnceTheAnimatedCursorIsNoLongerCurrent)
{
    Zel::ApplyCursor(MakeAnimatedCursor());
    Zel::ApplyCursor(Zel::LoadCursorById(32512));
    const std::size_t framesSet = g_sdl.shownFrames.size();
    // Plays a timer call that arrives after the cursor was replaced. Returning 0 tells SDL not to
    // call again, and no old frame is set over the arrow.
    EXPECT_EQ(Zel::CursorAnimationStep(0, nullptr), 0u);
    EXPECT_EQ(g_sdl.shownFrames.size(), framesSet);

    const HCURSOR animated = MakeAnimatedCursor();
    Zel::ApplyCursor(animated);
    EXPECT_EQ(Zel::DestroyCursorObject(animated), 1);
    EXPECT_EQ(Zel::CursorAnimationStep(0, nullptr), 0u) << "a destroyed cursor is never stepped";
    // With no animated cursor, showing the cursor starts no timer.
    const std::size_t timersStarted = g_sdl.timerIntervals.size();
    Zel::SetCursorShown(1);
    EXPECT_EQ(g_sdl.timerIntervals.size(), timersStarted);
}

} // namespace
