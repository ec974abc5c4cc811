/*
 * Checks the tables that translate between SDL scancodes and keycodes, PC scan codes, Windows
 * virtual keys and DirectInput keys. BuildKeyTables runs once for the suite, after SDL video has
 * started, and the tests then only read the result. A virtual key is found in two steps, from
 * scancode to SDL keycode and from there to the virtual key. Keys that have no virtual key of
 * their own are given one from a list of spares. The folding of left and right modifiers is tested
 * apart, without SDL.
 */
#include "platform/KeyTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The virtual keys follow SDL's keymap, which needs video; the offscreen
// driver keeps SDL's default US keymap.
class KeyTablesTest : public testing::Test {
protected:
    // One set-up serves all tests of the suite, which works because none of them changes the
    // tables.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Zel::BuildKeyTables();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    static std::uint16_t VirtualKeyOf(SDL_Scancode scancode)
    {
        return Zel::KeycodeToVirtualKey(SDL_GetKeyFromScancode(scancode));
    }
};

TEST_F(KeyTablesTest, TableFollowsSDLScancodesAndUSKeycodes)
{
    const auto table = Zel::GetKeyTable();
    ASSERT_EQ(table.size(), 240u);
    EXPECT_EQ(table.front().scancode, SDL_SCANCODE_A);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Strictly rising scancodes also mean that no key has two rows.
        if (i > 0)
            EXPECT_LT(table[i - 1].scancode, table[i].scancode) << "row " << i;
        EXPECT_EQ(table[i].keycode, SDL_GetKeyFromScancode(table[i].scancode))
            << SDL_GetScancodeName(table[i].scancode) << " (" << table[i].scancode << ")";
    }
}

// One key with its expected code in each numbering; 0 stands for no code there.
struct KeyCase {
    SDL_Scancode scancode;
    std::uint16_t pcScanCode;
    std::uint16_t virtualKey;
    std::uint8_t directInputKey;
};

TEST_F(KeyTablesTest, TranslatesKeys)
{
    // 0x100 in a PC scan code sets extended keys apart: Return is 0x1C and keypad Enter 0x11C,
    // though both give virtual key 0x0D. DirectInput often marks the same difference with 0x80, as
    // in 0x9C, but Pause and Num Lock show that one code cannot simply be derived from the other.
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, 0x1E, 0x41, 0x1E},
        {SDL_SCANCODE_RETURN, 0x1C, 0x0D, 0x1C},
        {SDL_SCANCODE_KP_ENTER, 0x11C, 0x0D, 0x9C},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x145, 0x90, 0x45},
        {SDL_SCANCODE_CAPSLOCK, 0x3A, 0x14, 0x3A},
        {SDL_SCANCODE_PRINTSCREEN, 0x137, 0x2C, 0},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A, 0x37},
        {SDL_SCANCODE_HOME, 0x147, 0x24, 0xC7},
        {SDL_SCANCODE_KP_7, 0x47, 0x67, 0x47},
        {SDL_SCANCODE_SLASH, 0x35, 0xBF, 0x35},
        {SDL_SCANCODE_KP_DIVIDE, 0x135, 0x6F, 0xB5},
        {SDL_SCANCODE_LCTRL, 0x1D, 0xA2, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x11D, 0xA3, 0x9D},
        {SDL_SCANCODE_RALT, 0x138, 0xA5, 0xB8},
        {SDL_SCANCODE_PAUSE, 0x59, 0x13, 0xC5},
        {SDL_SCANCODE_F16, 0x67, 0x7F, 0},
        {SDL_SCANCODE_MUTE, 0, 0xAD, 0xA0},
        {SDL_SCANCODE_KP_COMMA, 0x7E, 0x6C, 0xB3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(Zel::ScancodeToPCScanCode(c.scancode), c.pcScanCode);
        EXPECT_EQ(VirtualKeyOf(c.scancode), c.virtualKey);
        EXPECT_EQ(Zel::ScancodeToDIK(c.scancode), c.directInputKey);
    }
}

TEST_F(KeyTablesTest, WeakKeypadEnterLeavesReturnTheVirtualKey)
{
    const auto table = Zel::GetKeyTable();
    const auto keypadEnter = std::find_if(table.begin(), table.end(), [](const auto& row) {
        return row.scancode == SDL_SCANCODE_KP_ENTER;
    });
    ASSERT_NE(keypadEnter, table.end());
    // The top bit marks a weak row: 0x800D is 0x8000 plus 0x0D. Translating keypad Enter still
    // gives plain 0x0D, but the way back from 0x0D skips this row and finds Return.
    EXPECT_EQ(keypadEnter->virtualKey, 0x800D);

    EXPECT_EQ(Zel::VirtualKeyToKeycode(0x0D), SDLK_RETURN);
    EXPECT_EQ(Zel::VirtualKeyToKeycode(0x41), SDLK_a);
}

TEST_F(KeyTablesTest, KeysWithoutVirtualKeyGetDistinctSpares)
{
    const auto spares = Zel::GetSpareVirtualKeys();
    ASSERT_EQ(spares.size(), 84u);
    const auto isSpare = [&](std::uint16_t key) {
        return std::find(spares.begin(), spares.end(), key) != spares.end();
    };

    const std::uint16_t again = VirtualKeyOf(SDL_SCANCODE_AGAIN);
    const std::uint16_t undo = VirtualKeyOf(SDL_SCANCODE_UNDO);
    EXPECT_TRUE(isSpare(again)) << again;
    EXPECT_TRUE(isSpare(undo)) << undo;
    // Two keys sharing a spare could not be told apart on the way back to a keycode.
    EXPECT_NE(again, undo);
    EXPECT_EQ(Zel::VirtualKeyToKeycode(again), SDLK_AGAIN);
    // The first key that needs one takes the lowest spare.
    EXPECT_EQ(Zel::KeycodeToVirtualKey(SDLK_HASH), spares.front());
}

TEST_F(KeyTablesTest, UnknownCodesGiveZero)
{
    // SDL_NUM_SCANCODES is one past the last valid scancode, so this also tests the upper bound of
    // the lookup.
    EXPECT_EQ(Zel::ScancodeToPCScanCode(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(Zel::ScancodeToDIK(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(Zel::KeycodeToVirtualKey(0x7FFFFFFF), 0);
    EXPECT_EQ(Zel::VirtualKeyToKeycode(0x1234), SDLK_UNKNOWN);
}

TEST(GenericVirtualKeyTest, FoldsLeftAndRightModifiers)
{
    struct Case {
        std::uint16_t virtualKey;
        std::uint16_t generic;
    };
    // 160 to 165 are three left and right pairs that fold to 16, 17 and 18. Their neighbours 159
    // and 166 must stay as they are, which fixes both ends of the range.
    const Case cases[] = {{159, 159}, {160, 16}, {161, 16}, {162, 17},
                          {163, 17},  {164, 18}, {165, 18}, {166, 166}, {0x41, 0x41}};
    for (const Case& c : cases)
        EXPECT_EQ(Zel::GenericVirtualKey(c.virtualKey), c.generic) << c.virtualKey;
}

} // namespace
