// What the fixed-function emulation's tests share: one small offscreen SDL
// window with an OpenGL ES 2.0 context for the whole test program, a fresh
// emulated context for every test with the shader files of the source tree,
// pixel read-back, and watches that count (and may look at) the calls that
// reach one driver function.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/gles1/OpenGLESConfig.h"

namespace GLTest {

constexpr int kWindowSize = 64;

using Pixel = std::array<int, 4>;

// The demo data folder of the source tree, which holds the shader files.
std::string ShaderFolder();

// Makes the window and its GL context on first use; false when this
// machine cannot.
bool EnsureGLContext();

// The colour at (x, y) of the window, bottom row 0, after glFinish.
Pixel ReadPixel(int x, int y);

// Each channel within tolerance of the expected value.
::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance);

// A test on a fresh emulated context made with Switches(): a full-window
// viewport, cleared to black.
class GLES1Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual OpenGLES::BuildSwitches Switches() const { return {}; }

    OpenGLES::OpenGLES2::OpenGLES20Context& Context() { return *OpenGLES::OpenGLES2::GetCurrentContext(); }
    OpenGLES::OpenGLES2::FixedFunctionState& State() { return Context().state(); }

private:
    OpenGLES::BuildSwitches m_savedSwitches;
    // The resource folder before the test pointed it at the shader files.
    std::string m_savedBundleFolder;
};

// Per-state programs, where every fixed-function feature is compiled in.
class PerStateGLES1Test : public GLES1Test {
protected:
    OpenGLES::BuildSwitches Switches() const override { return {false, false}; }
};

template <typename Function>
struct Trampoline;

template <typename Result, typename... Arguments>
struct Trampoline<Result (*)(Arguments...)> {
    using Observer = std::function<void(Arguments...)>;

    template <typename Watch>
    static Result Call(Arguments... arguments)
    {
        ++Watch::s_count;
        if (Watch::s_observer)
            Watch::s_observer(arguments...);
        return Watch::s_original(arguments...);
    }
};

// While it lives, counts the calls of one driver function of the table and
// hands their arguments to an observer; the driver's function still runs.
// One watch per function at a time; a new context ends every watch, since
// it loads the driver's functions again.
template <auto Member>
class CallWatch {
public:
    using Function = std::remove_reference_t<decltype(std::declval<OpenGLES::GLES2Functions&>().*Member)>;
    using Observer = typename Trampoline<Function>::Observer;

    explicit CallWatch(Observer observer = {})
    {
        s_original = OpenGLES::GLES2().*Member;
        s_count = 0;
        s_observer = std::move(observer);
        OpenGLES::GLES2().*Member = &Trampoline<Function>::template Call<CallWatch>;
    }
    ~CallWatch()
    {
        OpenGLES::GLES2().*Member = s_original;
        s_observer = {};
    }
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

    int count() const { return s_count; }
    void reset() { s_count = 0; }

    static inline Function s_original = nullptr;
    static inline int s_count = 0;
    static inline Observer s_observer;
};

} // namespace GLTest
