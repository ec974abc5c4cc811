// The render window's procedure: the console line (opened only with cheats
// enabled, edited, completed, scrolled, walked through its history and handed
// to the frame loop), keys, mouse events for the input object, window close,
// focus and the activation pause.
#include "platform/entry/RenderWindowProc.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/ConsoleCommand.h"
#include "exobase/ConsoleCommands.h"
#include "platform/DeviceServices.h"
#include "platform/EntryState.h"
#include "platform/PlatformCore.h"
#include "platform/StrConv.h"
#include "platform/entry/CAppHost.h"
#include "platform/entry/WinMain.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"
#include "render/CVorpen.h"
#include "render/gui/DebugText.h"
#include "server/app/CServerExoApp.h"

namespace {

// The console key under language 0. The first test's table uses 176 for language 2 and 3 for
// language 5 in its place.
constexpr int kGraveAccent = '`';
constexpr WPARAM kKeyLeft = 37;
constexpr WPARAM kKeyUp = 38;
constexpr WPARAM kKeyRight = 39;
constexpr WPARAM kKeyDown = 40;
constexpr WPARAM kKeyF4 = 115;
constexpr WPARAM kKeyF10 = 121;
// Bit 29 of a key message's lParam is the context code, which is set while Alt is held down.
constexpr LPARAM kAltDown = LPARAM{1} << 29;

// One event as the input object received it. The position packs y into the high 16 bits and x into
// the low 16, so (767u << 16) | 10u means x 10, y 767.
struct PostedEvent {
    UINT type;
    WPARAM wParam;
    std::uint32_t position;
};

// An input object that starts with a device present and acquired, so a test sets just what
// differs. Acquire and Unacquire flip a flag without counting, so the tests see the final state
// and not the number of calls.
class FakeInput : public Zel::WindowInput {
public:
    std::uint32_t GetDeviceFlags() const override { return deviceFlags; }
    bool IsAcquired() const override { return acquired; }
    void Acquire() override { acquired = true; }
    void Unacquire() override { acquired = false; }
    void ClearState() override { ++stateClears; }
    void ShowCursor(bool shown) override { cursorShown = shown; }
    int PostWindowEvent(UINT type, WPARAM wParam, std::uint32_t position) override
    {
        // Returning 1 lets a test tell a posted event from the 0 that PostMouseMove gives when no
        // input object is registered.
        events.push_back({type, wParam, position});
        return 1;
    }

    std::uint32_t deviceFlags = 1;
    bool acquired = true;
    int stateClears = 0;
    // Empty until ShowCursor is called. An empty optional does not compare equal to false, so the
    // cursor test cannot pass without the call having been made.
    std::optional<bool> cursorShown;
    std::vector<PostedEvent> events;
};

// Owns the recorder stream. As a fixture member it is destroyed after TearDown has unregistered
// it, so the registered pointer does not outlive the object.
class FakeClientServices : public Zel::WindowClientServices {
public:
    ~FakeClientServices() override
    {
        // Most tests leave the recorder null, and fclose must not be given a null stream.
        if (recorder)
            std::fclose(recorder);
    }
    std::int32_t GetLanguage() const override { return language; }
    void ClearMouseLook() override { ++mouseLookClears; }
    bool IsKeyRecording() const override { return recording; }
    std::FILE* GetConsoleKeyRecorder() const override { return recorder; }
    std::uint64_t GetWorldClockMicroseconds() const override { return clock; }

    // Reads back what was written. The stream position after the last write gives the size, and
    // the rewind is also what the C library requires between writing and reading on one stream.
    // The recorder must not be null.
    std::string Recorded() const
    {
        std::string text(static_cast<std::size_t>(std::ftell(recorder)), '\0');
        std::rewind(recorder);
        text.resize(std::fread(text.data(), 1, text.size(), recorder));
        return text;
    }

    std::int32_t language = 0;
    int mouseLookClears = 0;
    bool recording = false;
    std::FILE* recorder = nullptr;
    std::uint64_t clock = 0;
};

// A renderer whose window mode the test chooses, counting gamma changes.
class FakeRenderer : public CVorpen {
public:
    // The two activation-message tests choose their branch through this value: 1 stands for full
    // screen, 0 for a window.
    std::int32_t GetWindowMode() override { return fullScreen ? 1 : 0; }
    std::int32_t CreateWindowContext(HWND, HWND, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t) override
    {
        return 0;
    }
    std::int32_t FindDisplayMode(std::int32_t*, std::int32_t*, std::uint8_t*, std::int32_t*, std::int32_t) override
    {
        return 0;
    }
    std::int32_t ApplyDisplayMode(HWND, HWND, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) override
    {
        return 0;
    }
    void SetViewportSize(std::int32_t, std::int32_t) override {}
    void ResetGamma() override { ++gammaResets; }
    void RestoreGamma() override { ++gammaRestores; }
    void Shutdown(std::int32_t, std::int32_t) override {}
    std::int32_t SetGamma(std::int32_t, float) override { return 1; }
    HGLRC_Mac* GetRenderContext() override { return nullptr; }
    CVorInternalGL* GetInternalGL() override { return nullptr; }

    bool fullScreen = false;
    int gammaResets = 0;
    int gammaRestores = 0;
};

// A body for commands that exist so that Tab can find their names. The completion tests do not run
// them.
void DoNothing() {}

class RenderWindowProcTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Zel::InitPlatform(); }

    void SetUp() override
    {
        // The active state is global and can outlast a test, so it is dropped before the objects
        // it may touch are replaced below.
        if (IsAppActive())
            DeactivateApp();
        Zel::GetConsoleLine() = Zel::ConsoleLine{};
        // The copy has to be taken before the reset on the next line, or TearDown would restore a
        // blank state instead of the one found here.
        m_savedEntryState = Zel::GetEntryState();
        Zel::GetEntryState() = Zel::EntryState{};
        SetAppHost(new CAppHost());
        // Core() goes through the host, so this works only after SetAppHost. The mouse test later
        // writes reverseMouseButtons into these options.
        Core().options = std::make_unique<CQVClientOptions>();
        // The registered pointers refer to members of this fixture, so TearDown must clear them
        // before the members are destroyed.
        Zel::SetWindowInput(&m_input);
        Zel::SetWindowClientServices(&m_services);
        SetSoundSystem(&m_sound);
        // Created last, so that a message handled during creation already finds the host, the
        // input object and the client services in place.
        CreateRenderWindow(nullptr, 5);
    }

    void TearDown() override
    {
        // The activation tests may end with the program active. Deactivating comes first, while
        // the host, server, sound system and window still exist.
        if (IsAppActive())
            DeactivateApp();
        DestroyWindow(Zel::GetMainWindow());
        SetVorpen(nullptr);
        SetSoundSystem(nullptr);
        Zel::SetWindowInput(nullptr);
        Zel::SetWindowClientServices(nullptr);
        // The pointer is cleared after the delete, so GetAppHost() still returns the host while
        // its destructor runs.
        delete GetAppHost();
        SetAppHost(nullptr);
        // The error_code overload does not throw on a failed removal, and most tests never write
        // the file. Removing it keeps one test's EnableCheats value from reaching the next.
        // XDG_DATA_HOME must be set, since a path cannot be built from a null pointer.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Zerun" /
                                    "vovizaz.ini",
                                ignored);
        // The screen sizes and display request set here must not reach the
        // next test's program, nor a console left open take its typing.
        Zel::GetEntryState() = m_savedEntryState;
        Zel::GetConsoleLine() = Zel::ConsoleLine{};
    }

    // Both references lead into the host made by SetUp and are invalid once TearDown deletes it.
    static CClientExoApp& Client() { return *GetAppHost()->GetClient(); }
    static CClientAppCore& Core() { return *Client().GetCore(); }

    // Takes text rather than a flag because the setting is compared as text: the first test also
    // writes "yes" and expects the console to stay closed.
    static void SetCheats(const char* value)
    {
        CExoSettingsFile settings;
        settings.WriteEntry(value, kSettingsFileName, "Game Options", "EnableCheats");
    }

    // Calls the procedure directly instead of queueing a message, so its effects are complete and
    // its result is known when this returns.
    static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        return RenderWindowProc(Zel::GetMainWindow(), message, wParam, lParam);
    }

    // The cast keeps bytes of 0x80 and above from being sign-extended. The characters reach the
    // line only if the console is open and the input acquired.
    static void Type(const std::string& text)
    {
        for (const char character : text)
            Send(WM_CHAR, static_cast<unsigned char>(character));
    }

    // The key toggles, so the console must be closed beforehand; tests that open it again first
    // send Escape or reset the line. The language must be 0. A failed ASSERT here leaves this
    // helper but does not stop the calling test.
    static void OpenConsole()
    {
        SetCheats("1");
        HandleCharMessage(kGraveAccent);
        ASSERT_TRUE(Zel::GetConsoleLine().open);
    }

    // The timed lines of the Tab candidates, top row first.
    static std::vector<std::string> ShownCandidates()
    {
        // These pointers are good only while the list of timed lines is unchanged, so the texts
        // are copied into strings before returning.
        std::vector<const DebugTextLine*> lines;
        for (const auto& line : GetDebugTextLines()) {
            // Candidates are drawn in column 4 from row 6 down. The prompt and the typed line sit
            // on row 0, so this filter leaves them out.
            if (line->column == 4 && line->row >= 6)
                lines.push_back(line.get());
        }
        std::sort(lines.begin(), lines.end(),
                  [](const auto* a, const auto* b) { return a->row < b->row; });
        std::vector<std::string> names;
        for (const DebugTextLine* line : lines)
            names.push_back(line->text);
        return names;
    }

    // The newest timed line at a position.
    static const DebugTextLine* ShownAt(std::int32_t column, std::int32_t row)
    {
        const auto& lines = GetDebugTextLines();
        // Searches from the back because an older line at the same position may still be waiting
        // for its time to run out. With no match the result is null, which callers have to check
        // before reading the text.
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if ((*line)->column == column && (*line)->row == row)
                return line->get();
        }
        return nullptr;
    }

    Zel::EntryState m_savedEntryState;
    FakeInput m_input;
    FakeClientServices m_services;
    CExoSoundSystem m_sound;
    FakeRenderer m_renderer;
};

TEST_F(RenderWindowProcTest, ConsoleKeyOpensTheConsoleOnlyWithCheatsEnabled)
{
    struct Case {
        const char* cheats; // null: no key in the settings file
        std::int32_t language;
        int character;
        int expectedResult;
        bool expectedOpen;
    };
    // The expected result is 1 even when cheats are off: the console key is swallowed although
    // nothing opens. Only the text "1" counts as enabled, so "0", "yes" and a missing key all keep
    // the console closed.
    const Case cases[] = {
        {"1", 0, kGraveAccent, 1, true},
        {"0", 0, kGraveAccent, 1, false},
        {"yes", 0, kGraveAccent, 1, false},
        {nullptr, 0, kGraveAccent, 1, false},
        {"1", 2, 176, 1, true},
        // With the degree key the grave accent is an ordinary character,
        // which nobody takes while the console is closed.
        {"1", 2, kGraveAccent, 0, false},
        {"1", 5, 3, 1, true},
    };
    for (const Case& c : cases) {
        // Without the reset, a console opened by one row would be closed by the key press of the
        // next.
        Zel::GetConsoleLine() = Zel::ConsoleLine{};
        if (c.cheats)
            SetCheats(c.cheats);
        else
            std::filesystem::remove(std::filesystem::path(std::getenv("XDG_DATA_HOME")) /
                                    "Zerun" / "vovizaz.ini");
        m_services.language = c.language;
        EXPECT_EQ(HandleCharMessage(c.character), c.expectedResult) << c.character;
        EXPECT_EQ(Zel::GetConsoleLine().open, c.expectedOpen)
            << (c.cheats ? c.cheats : "missing") << " language " << c.language;
    }
    // Language 5 clears the mouse-look mark with its console key.
    EXPECT_EQ(m_services.mouseLookClears, 1);
}

TEST_F(RenderWindowProcTest, ConsoleKeyAboveAsciiArrivesSignExtendedAndStillOpens)
{
    SetCheats("1");
    // Language 2 expects 176, which is 0xB0. As a signed char that is -80, so the WPARAM arrives
    // with all its upper bits set and matches 176 only once it is cut back to one byte.
    m_services.language = 2;
    // An ANSI window's WM_CHAR carries a byte of 0x80 or more sign-extended.
    Send(WM_CHAR, static_cast<WPARAM>(static_cast<std::intptr_t>(static_cast<signed char>(0xB0))));
    EXPECT_TRUE(Zel::GetConsoleLine().open);
}

TEST_F(RenderWindowProcTest, OpeningAcquiresInputAndClosingReleasesOnlyWhatItAcquired)
{
    SetCheats("1");
    // Starting unacquired makes the console acquire the input itself, and therefore release it
    // again on closing.
    m_input.acquired = false;
    HandleCharMessage(kGraveAccent);
    EXPECT_TRUE(m_input.acquired);
    EXPECT_EQ(m_input.stateClears, 1);
    HandleCharMessage(kGraveAccent);
    EXPECT_FALSE(Zel::GetConsoleLine().open);
    EXPECT_FALSE(m_input.acquired);

    // Input that was already acquired stays so, whichever way the console
    // closes.
    m_input.acquired = true;
    // The three ways to close: the console key again, Enter (13) and Escape (27).
    for (const int closing : {kGraveAccent, 13, 27}) {
        HandleCharMessage(kGraveAccent);
        ASSERT_TRUE(Zel::GetConsoleLine().open);
        HandleCharMessage(closing);
        EXPECT_FALSE(Zel::GetConsoleLine().open) << closing;
        EXPECT_TRUE(m_input.acquired) << closing;
    }
}

TEST_F(RenderWindowProcTest, LineEditsAtTheCursor)
{
    // Keys are given as negative numbers, characters as themselves.
    struct Case {
        std::vector<int> input;
        std::string expectedText;
        int expectedCursor;
    };
    // Key codes and characters share a number range (37 is both the left arrow and '%'), so the
    // sign tells the loop which message to send.
    const int left = -static_cast<int>(kKeyLeft);
    const int right = -static_cast<int>(kKeyRight);
    // Character 8 is Backspace and 27 is Escape. In the third row two lefts take the cursor from 3
    // to 1, and X goes in there, giving "aXbc" with the cursor at 2. In the fourth, Backspace at 1
    // removes the 'a'. The next two rows check that the cursor stops at both ends of the line.
    const Case cases[] = {
        {{'a', 'b', 'c'}, "abc", 3},
        {{'a', 'b', 'c', 8}, "ab", 2},
        {{'a', 'b', 'c', left, left, 'X'}, "aXbc", 2},
        {{'a', 'b', 'c', left, left, 8}, "bc", 0},
        {{8, left}, "", 0},
        {{'a', left, left, right, right}, "a", 1},
        {{'a', 'b', 27}, "", 0},
    };
    for (const Case& c : cases) {
        Zel::GetConsoleLine() = Zel::ConsoleLine{};
        OpenConsole();
        for (const int step : c.input) {
            if (step < 0)
                Send(WM_KEYDOWN, static_cast<WPARAM>(-step));
            else
                Send(WM_CHAR, static_cast<WPARAM>(step));
        }
        EXPECT_EQ(Zel::GetConsoleLine().text, c.expectedText);
        EXPECT_EQ(Zel::GetConsoleLine().cursor, c.expectedCursor) << c.expectedText;
    }
}

TEST_F(RenderWindowProcTest, LineKeepsItsFirstFiveHundredCharacters)
{
    OpenConsole();
    Type(std::string(500, 'a'));
    // The 501st character at the end of a full line is dropped, and the cursor stays at 500.
    Type("b");
    EXPECT_EQ(Zel::GetConsoleLine().text, std::string(500, 'a'));
    EXPECT_EQ(Zel::GetConsoleLine().cursor, 500);

    // Inserting at the start of a full line pushes its last character out.
    Zel::GetConsoleLine().cursor = 0;
    Type("c");
    EXPECT_EQ(Zel::GetConsoleLine().text, "c" + std::string(499, 'a'));
    EXPECT_EQ(Zel::GetConsoleLine().cursor, 1);

    // A cursor left beyond the line is pulled back before the edit.
    Zel::GetConsoleLine().text = "xy";
    // The cursor is brought back from 900 to 2, the length of "xy", so z is appended.
    Zel::GetConsoleLine().cursor = 900;
    Type("z");
    EXPECT_EQ(Zel::GetConsoleLine().text, "xyz");
}

TEST_F(RenderWindowProcTest, EnterHandsTheLineToTheFrameLoop)
{
    OpenConsole();
    Type("give 5");
    // Enter does not run the command here. It closes the console, sets execute and leaves the text
    // in place for the frame loop to pick up.
    Send(WM_CHAR, 13);
    const Zel::ConsoleLine& console = Zel::GetConsoleLine();
    EXPECT_FALSE(console.open);
    EXPECT_TRUE(console.execute);
    EXPECT_EQ(console.text, "give 5");
    // The line is shown in two parts on row 0: the two-character prompt at column 0 and the
    // command right after it at column 2.
    ASSERT_NE(ShownAt(0, 0), nullptr);
    EXPECT_STREQ(ShownAt(0, 0)->text, "* ");
    ASSERT_NE(ShownAt(2, 0), nullptr);
    EXPECT_STREQ(ShownAt(2, 0)->text, "give 5");
}

TEST_F(RenderWindowProcTest, TabCompletesAndScrollsThroughManyCandidates)
{
    // Held by pointer so that the growing vector does not move the commands themselves.
    std::vector<std::unique_ptr<ConsoleCommand>> commands;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        // Two-digit numbers make alphabetical order and index order agree; without the padding
        // zq10 would sort before zq2.
        names.push_back(Zel::StrFormat("zq%02d", i));
        commands.push_back(std::make_unique<ConsoleCommand>(names.back().c_str(), &DoNothing));
    }
    ConsoleCommand unique("zyunique", &DoNothing);

    OpenConsole();
    Type("zq");
    Send(WM_CHAR, 9);
    // Twenty candidates have only the typed "zq" in common, so the text stays as it is and the
    // first 15 are listed.
    EXPECT_EQ(Zel::GetConsoleLine().text, "zq");
    std::vector<std::string> expected(names.begin(), names.begin() + 15);
    EXPECT_EQ(ShownCandidates(), expected);
    // Sixteen or more candidates stay up for 4 seconds.
    EXPECT_EQ(ShownAt(4, 6)->remaining, 4.0f);

    // Each further Tab scrolls by five. This one shows entries 5 to 19, exactly 15 of the 20.
    Send(WM_CHAR, 9);
    expected.assign(names.begin() + 5, names.end());
    EXPECT_EQ(ShownCandidates(), expected);

    // Starting at entry 10 leaves just ten to show, so the list wraps round and fills up with
    // entries 0 to 4.
    Send(WM_CHAR, 9);
    expected.assign(names.begin() + 10, names.end());
    expected.insert(expected.end(), names.begin(), names.begin() + 5);
    EXPECT_EQ(ShownCandidates(), expected);

    // One candidate completes the word with a space, cursor at the end.
    Send(WM_CHAR, 27);
    OpenConsole();
    Type("give zy");
    Send(WM_CHAR, 9);
    // The word before the completed one is kept. The cursor follows from the lengths: "give " is
    // 5, "zyunique" is 8 and the added space is 1, which makes 14.
    EXPECT_EQ(Zel::GetConsoleLine().text, "give zyunique ");
    EXPECT_EQ(Zel::GetConsoleLine().cursor, 14);
}

TEST_F(RenderWindowProcTest, FewCandidatesAreShownBrieflyFromTheFirst)
{
    ConsoleCommand alpha("zwalpha", &DoNothing);
    ConsoleCommand beta("zwbeta", &DoNothing);
    // An offset such as earlier scrolling could leave behind. With so few candidates the list must
    // still begin at the first one.
    Zel::GetConsoleLine().scrollOffset = 10;
    OpenConsole();
    Type("zw");
    Send(WM_CHAR, 9);
    const std::vector<std::string> shown = ShownCandidates();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "zwalpha");
    EXPECT_EQ(shown[1], "zwbeta");
    // A short list goes after 1 second, against the 4 seconds of a long one.
    EXPECT_EQ(ShownAt(4, 6)->remaining, 1.0f);
}

TEST_F(RenderWindowProcTest, ArrowsWalkTheHistory)
{
    const std::string longLine(100, 'h');
    // Recording is on just for these three lines, so the newest history entries are known when the
    // walk begins.
    SetConsoleHistoryRecording(true);
    ExecuteCommandLine(longLine.c_str());
    ExecuteCommandLine("history one");
    ExecuteCommandLine("history two");
    SetConsoleHistoryRecording(false);

    OpenConsole();
    struct Step {
        WPARAM key;
        std::string expectedText;
    };
    // Up goes from the newest entry to older ones and Down comes back, so the order of the steps
    // matters: each starts from where the one before it stopped.
    const Step steps[] = {
        {kKeyUp, "history two"},
        {kKeyUp, "history one"},
        {kKeyUp, std::string(80, 'h')}, // recalled lines are cut to 80
        {kKeyDown, "history one"},
        {kKeyDown, "history two"},
        {kKeyDown, ""}, // past the last entry the line empties
        {kKeyRight, "history two"}, // right on an empty line recalls the last
    };
    for (const Step& step : steps) {
        Send(WM_KEYDOWN, step.key);
        EXPECT_EQ(Zel::GetConsoleLine().text, step.expectedText) << step.key;
        // A recalled line puts the cursor at its end, ready for more typing; for the cut line that
        // is 80.
        EXPECT_EQ(Zel::GetConsoleLine().cursor,
                  static_cast<int>(step.expectedText.size()));
    }
}

TEST_F(RenderWindowProcTest, KeysAndCharactersThatAreSwallowed)
{
    struct Case {
        WPARAM key;
        int expected;
    };
    // A result of 1 means the key was swallowed, 0 that it was left to others. The console is
    // closed here, so Up has no history to walk and passes through.
    for (const Case& c : {Case{kKeyF10, 1}, Case{'A', 0}, Case{kKeyUp, 0}, Case{kKeyF4, 0}})
        EXPECT_EQ(HandleKeyDownMessage(c.key), c.expected) << c.key;

    // While the client edits text itself, the window leaves keys alone.
    Core().textEntryActive = true;
    EXPECT_EQ(HandleKeyDownMessage(kKeyF10), 0);
    // The console key still works during text entry, but the 'x' that follows does not reach the
    // line.
    OpenConsole();
    Send(WM_CHAR, 'x');
    EXPECT_EQ(Zel::GetConsoleLine().text, "");
    Core().textEntryActive = false;

    // Without the input device, typing does not reach the console.
    m_input.acquired = false;
    // The console is still open from the step above, so the missing input device is what keeps the
    // 'x' out.
    EXPECT_EQ(HandleCharMessage('x'), 0);
    EXPECT_EQ(Zel::GetConsoleLine().text, "");
}

TEST_F(RenderWindowProcTest, AltF4SwitchesInputOn)
{
    Core().inputActive = false;
    // F4 without the Alt bit must change nothing, which shows that the second message works
    // because of the bit and not the key alone.
    Send(WM_SYSKEYDOWN, kKeyF4);
    EXPECT_FALSE(Core().inputActive);
    Send(WM_SYSKEYDOWN, kKeyF4, kAltDown);
    EXPECT_TRUE(Core().inputActive);
}

TEST_F(RenderWindowProcTest, HandledKeysAndCharactersAreRecorded)
{
    m_services.recording = true;
    m_services.recorder = std::tmpfile();
    ASSERT_NE(m_services.recorder, nullptr);
    // The clock is in microseconds and the record in milliseconds with the rest cut off: 12345678
    // becomes 12345.
    m_services.clock = 12345678;
    Send(WM_KEYDOWN, kKeyF10);
    Send(WM_CHAR, 'a');
    // K marks a key by its code and C a character by its value. The 'a' is recorded although the
    // console is closed.
    EXPECT_EQ(m_services.Recorded(), "12345 K 121\n12345 C 97\n");
}

TEST_F(RenderWindowProcTest, MouseMessagesBecomeInputEventsCountedFromTheBottom)
{
    // The height is needed to flip y: row 0 at the top becomes 768 - 1 - 0 = 767, counted from the
    // bottom.
    Zel::GetEntryState().screenHeight = 768;
    struct Case {
        UINT message;
        bool reverse;
        UINT expectedType;
    };
    // Reversing swaps left and right for presses, releases and double clicks alike. The middle
    // button keeps its type.
    const Case cases[] = {
        {WM_MOUSEMOVE, false, WM_MOUSEMOVE},
        {WM_LBUTTONDOWN, false, WM_LBUTTONDOWN},
        {WM_LBUTTONDOWN, true, WM_RBUTTONDOWN},
        {WM_LBUTTONDBLCLK, true, WM_RBUTTONDBLCLK},
        {WM_RBUTTONUP, true, WM_LBUTTONUP},
        {WM_MBUTTONDOWN, true, WM_MBUTTONDOWN},
        {WM_MBUTTONUP, true, WM_MBUTTONUP},
    };
    for (const Case& c : cases) {
        Core().options->reverseMouseButtons = c.reverse ? 1 : 0;
        m_input.events.clear();
        Send(c.message, MK_SHIFT, (0 << 16) | 10);
        ASSERT_EQ(m_input.events.size(), 1u);
        EXPECT_EQ(m_input.events[0].type, c.expectedType) << c.message;
        EXPECT_EQ(m_input.events[0].wParam, MK_SHIFT);
        EXPECT_EQ(m_input.events[0].position, (767u << 16) | 10u);
    }
}

TEST_F(RenderWindowProcTest, WheelPositionIsMadeRelativeToTheWindow)
{
    Zel::GetEntryState().screenHeight = 768;
    const HWND_Mac* window = Zel::FindWindowRecord(Zel::GetMainWindow());
    ASSERT_NE(window, nullptr);
    int placedX = 0;
    int placedY = 0;
    SDL_GetWindowPosition(window->sdlWindow, &placedX, &placedY);
    // Screen coordinates are packed as two 16-bit words, as the system packs
    // them: a window left of the screen's origin gives a negative x.
    const auto word = [](int value) { return static_cast<LPARAM>(static_cast<std::uint16_t>(value)); };
    // The second position lies left of the screen's origin. There x is -400 + 30 = -370, which
    // packs as the word 65166 and gives 30 again only if it is read back as signed. The expected y
    // is 767 - 20 = 747 for both positions.
    for (const auto& [windowX, windowY] : {std::pair{placedX, placedY}, std::pair{-400, 9}}) {
        SDL_SetWindowPosition(window->sdlWindow, windowX, windowY);
        m_input.events.clear();
        // The high word 0x0078 is 120, one notch of the wheel. Wheel messages carry screen
        // coordinates, unlike the other mouse messages, so the window's position is added here and
        // must be taken off again by the procedure.
        Send(WM_MOUSEWHEEL, 0x00780000, (word(windowY + 20) << 16) | word(windowX + 30));
        ASSERT_EQ(m_input.events.size(), 1u);
        EXPECT_EQ(m_input.events[0].position, ((767u - 20u) << 16) | 30u) << windowX << ", " << windowY;
    }
    SDL_SetWindowPosition(window->sdlWindow, placedX, placedY);
}

TEST_F(RenderWindowProcTest, MouseWithoutInputDevicesPostsNothing)
{
    m_input.deviceFlags = 0;
    Send(WM_LBUTTONDOWN, 0, 0);
    // First an input object without devices, then no object at all; the empty event list checked
    // below covers both messages.
    Zel::SetWindowInput(nullptr);
    Send(WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(m_input.events.empty());
    EXPECT_EQ(PostMouseMove(0, 1, 2), 0);

    Zel::SetWindowInput(&m_input);
    // The device flags are still 0, so PostMouseMove posts without regard to them. It also passes
    // y on unflipped: 7 stays 7.
    EXPECT_EQ(PostMouseMove(0, 5, 7), 1);
    ASSERT_EQ(m_input.events.size(), 1u);
    EXPECT_EQ(m_input.events[0].type, WM_MOUSEMOVE);
    EXPECT_EQ(m_input.events[0].position, (7u << 16) | 5u);
}

TEST_F(RenderWindowProcTest, ClientAreaCursorIsHiddenThroughTheInputObject)
{
    // The low word of lParam is the hit-test code. The result 1 tells the system that the cursor
    // has been dealt with, so it does not set one of its own.
    EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Zel::GetMainWindow()), HTCLIENT), 1);
    EXPECT_EQ(m_input.cursorShown, false);
}

TEST_F(RenderWindowProcTest, CloseAsksTheClientToQuitAndKeepsTheWindow)
{
    // The default handling of WM_CLOSE would destroy the window. Here the client gets its quit
    // marks and the window record must still be found afterwards.
    EXPECT_EQ(Send(WM_CLOSE, 0), 0);
    EXPECT_EQ(Core().endReached, 1);
    EXPECT_EQ(Core().quitAfterEnding, 1);
    EXPECT_NE(Zel::FindWindowRecord(Zel::GetMainWindow()), nullptr);
}

TEST_F(RenderWindowProcTest, FocusAndMaximise)
{
    Send(WM_KILLFOCUS, 0);
    EXPECT_FALSE(Core().inputActive);
    Send(WM_SETFOCUS, 0);
    EXPECT_TRUE(Core().inputActive);

    // The wParam is the kind of resize: 0 is an ordinary one and 2 is maximised, and only the
    // latter requests a display change.
    Send(WM_SIZE, 0);
    EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, 0);
    Send(WM_SIZE, 2);
    EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, 2);
}

TEST_F(RenderWindowProcTest, ActivationPausesAndResumesWithoutClearingThePlayersPause)
{
    struct Case {
        bool playerPaused;
        bool expectedPausedAfter;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        GetAppHost()->StartServer();
        CServerExoApp& server = *GetAppHost()->GetServer();
        ActivateApp();
        server.ChangePauseBit(CClientExoApp::kPlayerPauseBit, c.playerPaused);

        DeactivateApp();
        EXPECT_FALSE(IsAppActive());
        // Deactivating uses the player's own pause bit, so the bit is set in both cases. Whether
        // it was set before has to be remembered, since the bit alone no longer tells.
        EXPECT_TRUE(server.IsPaused(CClientExoApp::kPlayerPauseBit));
        EXPECT_TRUE(m_sound.IsPaused());
        EXPECT_FALSE(Core().inputActive);

        ActivateApp();
        EXPECT_TRUE(IsAppActive());
        // With the player not paused the bit goes off, on, off; with the player paused it stays on
        // throughout.
        EXPECT_EQ(server.IsPaused(CClientExoApp::kPlayerPauseBit), c.expectedPausedAfter);
        EXPECT_FALSE(m_sound.IsPaused());
        EXPECT_TRUE(Core().inputActive);
    }
}

TEST_F(RenderWindowProcTest, ActivationMessagesOfAWindowedGame)
{
    FakeRenderer& renderer = m_renderer;
    SetVorpen(&renderer);
    // The program must be active first, or the message that follows would have nothing to
    // deactivate.
    ActivateApp();
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(IsAppActive());
    // A windowed game leaves the gamma alone and, on return, asks for no display change.
    EXPECT_EQ(renderer.gammaResets, 0);
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(IsAppActive());
    EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, 0);

    // Without an input object the message is left to the default.
    Zel::SetWindowInput(nullptr);
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(IsAppActive());
}

TEST_F(RenderWindowProcTest, ActivationMessagesOfAFullScreenGame)
{
    FakeRenderer& renderer = m_renderer;
    renderer.fullScreen = true;
    SetVorpen(&renderer);
    ActivateApp();
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(IsAppActive());
    // Losing activation in full screen resets the gamma once, so that other programs are not shown
    // with the game's setting.
    EXPECT_EQ(renderer.gammaResets, 1);

    // Coming back asks for the full-screen display again and puts the
    // game's gamma back.
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, 2);
    EXPECT_EQ(renderer.gammaRestores, 1);
}

} // namespace
