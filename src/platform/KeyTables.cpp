/*
 * Translates between the key codes of SDL, the PC keyboard, Win32 virtual keys and DirectInput.
 * BuildKeyTables derives the lookups from two fixed tables and SDL's current keyboard layout, then
 * puts them into one shared object that the query functions read. Until it has run, the scan code,
 * virtual key and DirectInput lookups find nothing and answer 0 or SDLK_UNKNOWN. The layout is
 * read only during the build, so a layout change shows after another build. Inside the build a
 * virtual key may carry a weak mark, which lets a better claim replace it; KeycodeToVirtualKey
 * strips that mark from its answers.
 */
#include "platform/KeyTables.h"

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace Zel {

namespace {

// The array size is fixed by this number, so it must change together with the rows: one row too
// many does not compile, and a missing row leaves a zeroed one at the end.
constexpr std::size_t kKeyTableRowCount = 240;
// Matches the size of SDL 2's scancode range, so a valid scancode can index the tables directly.
constexpr std::size_t kScancodeCount = 512;
// Must exceed each plain code, extended code and override value, because LinkScanCodes indexes
// with them unchecked. The largest override in the key table is 0x145.
constexpr std::size_t kPCScanCodeCount = 1024;
// One entry for each value of a virtual key's low byte.
constexpr std::size_t kVirtualKeyCount = 256;
// Set 1 keeps its key codes in the low seven bits; the eighth bit marks a release there, so the
// table needs no entries above 0x7F.
constexpr std::size_t kPCSet1CodeCount = 128;
// Keeps the low byte and drops marks above it: the keypad Enter row's 0x800D becomes 0x0D, the
// same virtual key as Return.
constexpr std::uint16_t kVirtualKeyMask = 0xFF;
// NumLock and Pause share this low byte; neither may claim it from the
// set-1 table (NumLock gets its extended code from the key table).
constexpr std::uint16_t kAmbiguousPCScanCode = 0x45;

// Columns: scancode, US keycode, PC scan code override, virtual key,
// DirectInput key code.
constexpr std::array<KeyTableRow, kKeyTableRowCount> kKeyTable = {{
    {SDL_SCANCODE_A,                  SDLK_a,                  0, 0x41, 0x1E},
    {SDL_SCANCODE_B,                  SDLK_b,                  0, 0x42, 0x30},
    {SDL_SCANCODE_C,                  SDLK_c,                  0, 0x43, 0x2E},
    {SDL_SCANCODE_D,                  SDLK_d,                  0, 0x44, 0x20},
    {SDL_SCANCODE_E,                  SDLK_e,                  0, 0x45, 0x12},
    {SDL_SCANCODE_F,                  SDLK_f,                  0, 0x46, 0x21},
    {SDL_SCANCODE_G,                  SDLK_g,                  0, 0x47, 0x22},
    {SDL_SCANCODE_H,                  SDLK_h,                  0, 0x48, 0x23},
    {SDL_SCANCODE_I,                  SDLK_i,                  0, 0x49, 0x17},
    {SDL_SCANCODE_J,                  SDLK_j,                  0, 0x4A, 0x24},
    {SDL_SCANCODE_K,                  SDLK_k,                  0, 0x4B, 0x25},
    {SDL_SCANCODE_L,                  SDLK_l,                  0, 0x4C, 0x26},
    {SDL_SCANCODE_M,                  SDLK_m,                  0, 0x4D, 0x32},
    {SDL_SCANCODE_N,                  SDLK_n,                  0, 0x4E, 0x31},
    {SDL_SCANCODE_O,                  SDLK_o,                  0, 0x4F, 0x18},
    {SDL_SCANCODE_P,                  SDLK_p,                  0, 0x50, 0x19},
    {SDL_SCANCODE_Q,                  SDLK_q,                  0, 0x51, 0x10},
    {SDL_SCANCODE_R,                  SDLK_r,                  0, 0x52, 0x13},
    {SDL_SCANCODE_S,                  SDLK_s,                  0, 0x53, 0x1F},
    {SDL_SCANCODE_T,                  SDLK_t,                  0, 0x54, 0x14},
    {SDL_SCANCODE_U,                  SDLK_u,                  0, 0x55, 0x16},
    {SDL_SCANCODE_V,                  SDLK_v,                  0, 0x56, 0x2F},
    {SDL_SCANCODE_W,                  SDLK_w,                  0, 0x57, 0x11},
    {SDL_SCANCODE_X,                  SDLK_x,                  0, 0x58, 0x2D},
    {SDL_SCANCODE_Y,                  SDLK_y,                  0, 0x59, 0x15},
    {SDL_SCANCODE_Z,                  SDLK_z,                  0, 0x5A, 0x2C},
    {SDL_SCANCODE_1,                  SDLK_1,                  0, 0x31, 0x02},
    {SDL_SCANCODE_2,                  SDLK_2,                  0, 0x32, 0x03},
    {SDL_SCANCODE_3,                  SDLK_3,                  0, 0x33, 0x04},
    {SDL_SCANCODE_4,                  SDLK_4,                  0, 0x34, 0x05},
    {SDL_SCANCODE_5,                  SDLK_5,                  0, 0x35, 0x06},
    {SDL_SCANCODE_6,                  SDLK_6,                  0, 0x36, 0x07},
    {SDL_SCANCODE_7,                  SDLK_7,                  0, 0x37, 0x08},
    {SDL_SCANCODE_8,                  SDLK_8,                  0, 0x38, 0x09},
    {SDL_SCANCODE_9,                  SDLK_9,                  0, 0x39, 0x0A},
    {SDL_SCANCODE_0,                  SDLK_0,                  0, 0x30, 0x0B},
    {SDL_SCANCODE_RETURN,             SDLK_RETURN,             0, 0x0D, 0x1C},
    {SDL_SCANCODE_ESCAPE,             SDLK_ESCAPE,             0, 0x1B, 0x01},
    {SDL_SCANCODE_BACKSPACE,          SDLK_BACKSPACE,          0, 0x08, 0x0E},
    {SDL_SCANCODE_TAB,                SDLK_TAB,                0, 0x09, 0x0F},
    {SDL_SCANCODE_SPACE,              SDLK_SPACE,              0, 0x20, 0x39},
    {SDL_SCANCODE_MINUS,              SDLK_MINUS,              0, 0xBD, 0x0C},
    {SDL_SCANCODE_EQUALS,             SDLK_EQUALS,             0, 0xBB, 0x0D},
    {SDL_SCANCODE_LEFTBRACKET,        SDLK_LEFTBRACKET,        0, 0xDB, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET,       SDLK_RIGHTBRACKET,       0, 0xDD, 0x1B},
    {SDL_SCANCODE_BACKSLASH,          SDLK_BACKSLASH,          0, 0xDC, 0x2B},
    {SDL_SCANCODE_NONUSHASH,          SDLK_HASH,               0, 0, 0},
    {SDL_SCANCODE_SEMICOLON,          SDLK_SEMICOLON,          0, 0xBA, 0x27},
    {SDL_SCANCODE_APOSTROPHE,         SDLK_QUOTE,              0, 0xDE, 0x28},
    {SDL_SCANCODE_GRAVE,              SDLK_BACKQUOTE,          0, 0xC0, 0x29},
    {SDL_SCANCODE_COMMA,              SDLK_COMMA,              0, 0xBC, 0x33},
    {SDL_SCANCODE_PERIOD,             SDLK_PERIOD,             0, 0xBE, 0x34},
    {SDL_SCANCODE_SLASH,              SDLK_SLASH,              0, 0xBF, 0x35},
    {SDL_SCANCODE_CAPSLOCK,           SDLK_CAPSLOCK,           0, 0x14, 0x3A},
    {SDL_SCANCODE_F1,                 SDLK_F1,                 0, 0x70, 0x3B},
    {SDL_SCANCODE_F2,                 SDLK_F2,                 0, 0x71, 0x3C},
    {SDL_SCANCODE_F3,                 SDLK_F3,                 0, 0x72, 0x3D},
    {SDL_SCANCODE_F4,                 SDLK_F4,                 0, 0x73, 0x3E},
    {SDL_SCANCODE_F5,                 SDLK_F5,                 0, 0x74, 0x3F},
    {SDL_SCANCODE_F6,                 SDLK_F6,                 0, 0x75, 0x40},
    {SDL_SCANCODE_F7,                 SDLK_F7,                 0, 0x76, 0x41},
    {SDL_SCANCODE_F8,                 SDLK_F8,                 0, 0x77, 0x42},
    {SDL_SCANCODE_F9,                 SDLK_F9,                 0, 0x78, 0x43},
    {SDL_SCANCODE_F10,                SDLK_F10,                0, 0x79, 0x44},
    {SDL_SCANCODE_F11,                SDLK_F11,                0, 0x7A, 0x57},
    {SDL_SCANCODE_F12,                SDLK_F12,                0, 0x7B, 0x58},
    {SDL_SCANCODE_PRINTSCREEN,        SDLK_PRINTSCREEN,        0, 0x2C, 0},
    {SDL_SCANCODE_SCROLLLOCK,         SDLK_SCROLLLOCK,         0, 0x91, 0x46},
    {SDL_SCANCODE_PAUSE,              SDLK_PAUSE,              0, 0x13, 0xC5},
    {SDL_SCANCODE_INSERT,             SDLK_INSERT,             0, 0x2D, 0xD2},
    {SDL_SCANCODE_HOME,               SDLK_HOME,               0, 0x24, 0xC7},
    {SDL_SCANCODE_PAGEUP,             SDLK_PAGEUP,             0, 0x21, 0xC9},
    {SDL_SCANCODE_DELETE,             SDLK_DELETE,             0, 0x2E, 0xD3},
    {SDL_SCANCODE_END,                SDLK_END,                0, 0x23, 0xCF},
    {SDL_SCANCODE_PAGEDOWN,           SDLK_PAGEDOWN,           0, 0x22, 0xD1},
    {SDL_SCANCODE_RIGHT,              SDLK_RIGHT,              0, 0x27, 0xCD},
    {SDL_SCANCODE_LEFT,               SDLK_LEFT,               0, 0x25, 0xCB},
    {SDL_SCANCODE_DOWN,               SDLK_DOWN,               0, 0x28, 0xD0},
    {SDL_SCANCODE_UP,                 SDLK_UP,                 0, 0x26, 0xC8},
    {SDL_SCANCODE_NUMLOCKCLEAR,       SDLK_NUMLOCKCLEAR,       0x145, 0x90, 0x45},
    {SDL_SCANCODE_KP_DIVIDE,          SDLK_KP_DIVIDE,          0, 0x6F, 0xB5},
    {SDL_SCANCODE_KP_MULTIPLY,        SDLK_KP_MULTIPLY,        0, 0x6A, 0x37},
    {SDL_SCANCODE_KP_MINUS,           SDLK_KP_MINUS,           0, 0x6D, 0x4A},
    {SDL_SCANCODE_KP_PLUS,            SDLK_KP_PLUS,            0, 0x6B, 0x4E},
    {SDL_SCANCODE_KP_ENTER,           SDLK_KP_ENTER,           0, 0x800D, 0x9C},
    {SDL_SCANCODE_KP_1,               SDLK_KP_1,               0, 0x61, 0x4F},
    {SDL_SCANCODE_KP_2,               SDLK_KP_2,               0, 0x62, 0x50},
    {SDL_SCANCODE_KP_3,               SDLK_KP_3,               0, 0x63, 0x51},
    {SDL_SCANCODE_KP_4,               SDLK_KP_4,               0, 0x64, 0x4B},
    {SDL_SCANCODE_KP_5,               SDLK_KP_5,               0, 0x65, 0x4C},
    {SDL_SCANCODE_KP_6,               SDLK_KP_6,               0, 0x66, 0x4D},
    {SDL_SCANCODE_KP_7,               SDLK_KP_7,               0, 0x67, 0x47},
    {SDL_SCANCODE_KP_8,               SDLK_KP_8,               0, 0x68, 0x48},
    {SDL_SCANCODE_KP_9,               SDLK_KP_9,               0, 0x69, 0x49},
    {SDL_SCANCODE_KP_0,               SDLK_KP_0,               0, 0x60, 0x52},
    {SDL_SCANCODE_KP_PERIOD,          SDLK_KP_PERIOD,          0, 0x6E, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH,     0,                       0, 0, 0},
    {SDL_SCANCODE_APPLICATION,        SDLK_APPLICATION,        0, 0x5D, 0xDD},
    {SDL_SCANCODE_POWER,              SDLK_POWER,              0, 0, 0xDE},
    {SDL_SCANCODE_KP_EQUALS,          SDLK_KP_EQUALS,          0, 0, 0x8D},
    {SDL_SCANCODE_F13,                SDLK_F13,                0, 0x7C, 0x64},
    {SDL_SCANCODE_F14,                SDLK_F14,                0, 0x7D, 0x65},
    {SDL_SCANCODE_F15,                SDLK_F15,                0, 0x7E, 0x66},
    {SDL_SCANCODE_F16,                SDLK_F16,                0, 0x7F, 0},
    {SDL_SCANCODE_F17,                SDLK_F17,                0, 0x80, 0},
    {SDL_SCANCODE_F18,                SDLK_F18,                0, 0x81, 0},
    {SDL_SCANCODE_F19,                SDLK_F19,                0, 0x82, 0},
    {SDL_SCANCODE_F20,                SDLK_F20,                0, 0x83, 0},
    {SDL_SCANCODE_F21,                SDLK_F21,                0, 0x84, 0},
    {SDL_SCANCODE_F22,                SDLK_F22,                0, 0x85, 0},
    {SDL_SCANCODE_F23,                SDLK_F23,                0, 0x86, 0},
    {SDL_SCANCODE_F24,                SDLK_F24,                0, 0x87, 0},
    {SDL_SCANCODE_EXECUTE,            SDLK_EXECUTE,            0, 0x2B, 0},
    {SDL_SCANCODE_HELP,               SDLK_HELP,               0, 0x2F, 0},
    {SDL_SCANCODE_MENU,               SDLK_MENU,               0, 0, 0},
    {SDL_SCANCODE_SELECT,             SDLK_SELECT,             0, 0x29, 0},
    {SDL_SCANCODE_STOP,               SDLK_STOP,               0, 0, 0x95},
    {SDL_SCANCODE_AGAIN,              SDLK_AGAIN,              0, 0, 0},
    {SDL_SCANCODE_UNDO,               SDLK_UNDO,               0, 0, 0},
    {SDL_SCANCODE_CUT,                SDLK_CUT,                0, 0, 0},
    {SDL_SCANCODE_COPY,               SDLK_COPY,               0, 0, 0},
    {SDL_SCANCODE_PASTE,              SDLK_PASTE,              0, 0, 0},
    {SDL_SCANCODE_FIND,               SDLK_FIND,               0, 0, 0},
    {SDL_SCANCODE_MUTE,               SDLK_MUTE,               0, 0xAD, 0xA0},
    {SDL_SCANCODE_VOLUMEUP,           SDLK_VOLUMEUP,           0, 0xAF, 0xB0},
    {SDL_SCANCODE_VOLUMEDOWN,         SDLK_VOLUMEDOWN,         0, 0xAE, 0xAE},
    {SDL_SCANCODE_KP_COMMA,           SDLK_KP_COMMA,           0, 0x6C, 0xB3},
    {SDL_SCANCODE_KP_EQUALSAS400,     SDLK_KP_EQUALSAS400,     0, 0, 0x8D},
    {SDL_SCANCODE_INTERNATIONAL1,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL2,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL3,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL4,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL5,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL6,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL7,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL8,     0,                       0, 0, 0},
    {SDL_SCANCODE_INTERNATIONAL9,     0,                       0, 0, 0},
    {SDL_SCANCODE_LANG1,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG2,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG3,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG4,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG5,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG6,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG7,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG8,              0,                       0, 0, 0},
    {SDL_SCANCODE_LANG9,              0,                       0, 0, 0},
    {SDL_SCANCODE_ALTERASE,           SDLK_ALTERASE,           0, 0, 0},
    {SDL_SCANCODE_SYSREQ,             SDLK_SYSREQ,             0, 0, 0xB7},
    {SDL_SCANCODE_CANCEL,             SDLK_CANCEL,             0, 0x03, 0},
    {SDL_SCANCODE_CLEAR,              SDLK_CLEAR,              0, 0x0C, 0},
    {SDL_SCANCODE_PRIOR,              SDLK_PRIOR,              0, 0, 0},
    {SDL_SCANCODE_RETURN2,            SDLK_RETURN2,            0, 0, 0},
    {SDL_SCANCODE_SEPARATOR,          SDLK_SEPARATOR,          0, 0, 0},
    {SDL_SCANCODE_OUT,                SDLK_OUT,                0, 0, 0},
    {SDL_SCANCODE_OPER,               SDLK_OPER,               0, 0, 0},
    {SDL_SCANCODE_CLEARAGAIN,         SDLK_CLEARAGAIN,         0, 0, 0},
    {SDL_SCANCODE_CRSEL,              SDLK_CRSEL,              0, 0xF7, 0},
    {SDL_SCANCODE_EXSEL,              SDLK_EXSEL,              0, 0xF8, 0},
    {SDL_SCANCODE_KP_00,              SDLK_KP_00,              0, 0, 0},
    {SDL_SCANCODE_KP_000,             SDLK_KP_000,             0, 0, 0},
    {SDL_SCANCODE_THOUSANDSSEPARATOR, SDLK_THOUSANDSSEPARATOR, 0, 0, 0},
    {SDL_SCANCODE_DECIMALSEPARATOR,   SDLK_DECIMALSEPARATOR,   0, 0, 0},
    {SDL_SCANCODE_CURRENCYUNIT,       SDLK_CURRENCYUNIT,       0, 0, 0},
    {SDL_SCANCODE_CURRENCYSUBUNIT,    SDLK_CURRENCYSUBUNIT,    0, 0, 0},
    {SDL_SCANCODE_KP_LEFTPAREN,       SDLK_KP_LEFTPAREN,       0, 0, 0},
    {SDL_SCANCODE_KP_RIGHTPAREN,      SDLK_KP_RIGHTPAREN,      0, 0, 0},
    {SDL_SCANCODE_KP_LEFTBRACE,       SDLK_KP_LEFTBRACE,       0, 0, 0},
    {SDL_SCANCODE_KP_RIGHTBRACE,      SDLK_KP_RIGHTBRACE,      0, 0, 0},
    {SDL_SCANCODE_KP_TAB,             SDLK_KP_TAB,             0, 0, 0},
    {SDL_SCANCODE_KP_BACKSPACE,       SDLK_KP_BACKSPACE,       0, 0, 0},
    {SDL_SCANCODE_KP_A,               SDLK_KP_A,               0, 0, 0},
    {SDL_SCANCODE_KP_B,               SDLK_KP_B,               0, 0, 0},
    {SDL_SCANCODE_KP_C,               SDLK_KP_C,               0, 0, 0},
    {SDL_SCANCODE_KP_D,               SDLK_KP_D,               0, 0, 0},
    {SDL_SCANCODE_KP_E,               SDLK_KP_E,               0, 0, 0},
    {SDL_SCANCODE_KP_F,               SDLK_KP_F,               0, 0, 0},
    {SDL_SCANCODE_KP_XOR,             SDLK_KP_XOR,             0, 0, 0},
    {SDL_SCANCODE_KP_POWER,           SDLK_KP_POWER,           0, 0, 0},
    {SDL_SCANCODE_KP_PERCENT,         SDLK_KP_PERCENT,         0, 0, 0},
    {SDL_SCANCODE_KP_LESS,            SDLK_KP_LESS,            0, 0, 0},
    {SDL_SCANCODE_KP_GREATER,         SDLK_KP_GREATER,         0, 0, 0},
    {SDL_SCANCODE_KP_AMPERSAND,       SDLK_KP_AMPERSAND,       0, 0, 0},
    {SDL_SCANCODE_KP_DBLAMPERSAND,    SDLK_KP_DBLAMPERSAND,    0, 0, 0},
    {SDL_SCANCODE_KP_VERTICALBAR,     SDLK_KP_VERTICALBAR,     0, 0, 0},
    {SDL_SCANCODE_KP_DBLVERTICALBAR,  SDLK_KP_DBLVERTICALBAR,  0, 0, 0},
    {SDL_SCANCODE_KP_COLON,           SDLK_KP_COLON,           0, 0, 0},
    {SDL_SCANCODE_KP_HASH,            SDLK_KP_HASH,            0, 0, 0},
    {SDL_SCANCODE_KP_SPACE,           SDLK_KP_SPACE,           0, 0, 0},
    {SDL_SCANCODE_KP_AT,              SDLK_KP_AT,              0, 0, 0},
    {SDL_SCANCODE_KP_EXCLAM,          SDLK_KP_EXCLAM,          0, 0, 0},
    {SDL_SCANCODE_KP_MEMSTORE,        SDLK_KP_MEMSTORE,        0, 0, 0},
    {SDL_SCANCODE_KP_MEMRECALL,       SDLK_KP_MEMRECALL,       0, 0, 0},
    {SDL_SCANCODE_KP_MEMCLEAR,        SDLK_KP_MEMCLEAR,        0, 0, 0},
    {SDL_SCANCODE_KP_MEMADD,          SDLK_KP_MEMADD,          0, 0, 0},
    {SDL_SCANCODE_KP_MEMSUBTRACT,     SDLK_KP_MEMSUBTRACT,     0, 0, 0},
    {SDL_SCANCODE_KP_MEMMULTIPLY,     SDLK_KP_MEMMULTIPLY,     0, 0, 0},
    {SDL_SCANCODE_KP_MEMDIVIDE,       SDLK_KP_MEMDIVIDE,       0, 0, 0},
    {SDL_SCANCODE_KP_PLUSMINUS,       SDLK_KP_PLUSMINUS,       0, 0, 0},
    {SDL_SCANCODE_KP_CLEAR,           SDLK_KP_CLEAR,           0, 0, 0},
    {SDL_SCANCODE_KP_CLEARENTRY,      SDLK_KP_CLEARENTRY,      0, 0, 0},
    {SDL_SCANCODE_KP_BINARY,          SDLK_KP_BINARY,          0, 0, 0},
    {SDL_SCANCODE_KP_OCTAL,           SDLK_KP_OCTAL,           0, 0, 0},
    {SDL_SCANCODE_KP_DECIMAL,         SDLK_KP_DECIMAL,         0, 0, 0},
    {SDL_SCANCODE_KP_HEXADECIMAL,     SDLK_KP_HEXADECIMAL,     0, 0, 0},
    {SDL_SCANCODE_LCTRL,              SDLK_LCTRL,              0, 0xA2, 0x1D},
    {SDL_SCANCODE_LSHIFT,             SDLK_LSHIFT,             0, 0xA0, 0x2A},
    {SDL_SCANCODE_LALT,               SDLK_LALT,               0, 0xA4, 0x38},
    {SDL_SCANCODE_LGUI,               SDLK_LGUI,               0, 0x5B, 0xDB},
    {SDL_SCANCODE_RCTRL,              SDLK_RCTRL,              0, 0xA3, 0x9D},
    {SDL_SCANCODE_RSHIFT,             SDLK_RSHIFT,             0, 0xA1, 0x36},
    {SDL_SCANCODE_RALT,               SDLK_RALT,               0, 0xA5, 0xB8},
    {SDL_SCANCODE_RGUI,               SDLK_RGUI,               0, 0x5C, 0xDC},
    {SDL_SCANCODE_MODE,               SDLK_MODE,               0, 0, 0},
    {SDL_SCANCODE_AUDIONEXT,          SDLK_AUDIONEXT,          0, 0xB0, 0x99},
    {SDL_SCANCODE_AUDIOPREV,          SDLK_AUDIOPREV,          0, 0xB1, 0x90},
    {SDL_SCANCODE_AUDIOSTOP,          SDLK_AUDIOSTOP,          0, 0xB2, 0xA4},
    {SDL_SCANCODE_AUDIOPLAY,          SDLK_AUDIOPLAY,          0, 0xB3, 0xA2},
    {SDL_SCANCODE_AUDIOMUTE,          SDLK_AUDIOMUTE,          0, 0xAD, 0xA0},
    {SDL_SCANCODE_MEDIASELECT,        SDLK_MEDIASELECT,        0, 0xB5, 0xED},
    {SDL_SCANCODE_WWW,                SDLK_WWW,                0, 0, 0},
    {SDL_SCANCODE_MAIL,               SDLK_MAIL,               0, 0xB4, 0xEC},
    {SDL_SCANCODE_CALCULATOR,         SDLK_CALCULATOR,         0, 0xB7, 0xA1},
    {SDL_SCANCODE_COMPUTER,           SDLK_COMPUTER,           0, 0xB6, 0xEB},
    {SDL_SCANCODE_AC_SEARCH,          SDLK_AC_SEARCH,          0, 0xAA, 0xE5},
    {SDL_SCANCODE_AC_HOME,            SDLK_AC_HOME,            0, 0xAC, 0xB2},
    {SDL_SCANCODE_AC_BACK,            SDLK_AC_BACK,            0, 0xA6, 0xEA},
    {SDL_SCANCODE_AC_FORWARD,         SDLK_AC_FORWARD,         0, 0xA7, 0xE9},
    {SDL_SCANCODE_AC_STOP,            SDLK_AC_STOP,            0, 0xA9, 0xE8},
    {SDL_SCANCODE_AC_REFRESH,         SDLK_AC_REFRESH,         0, 0xA8, 0xE7},
    {SDL_SCANCODE_AC_BOOKMARKS,       SDLK_AC_BOOKMARKS,       0, 0xAB, 0xE6},
    {SDL_SCANCODE_BRIGHTNESSDOWN,     SDLK_BRIGHTNESSDOWN,     0, 0, 0},
    {SDL_SCANCODE_BRIGHTNESSUP,       SDLK_BRIGHTNESSUP,       0, 0, 0},
    {SDL_SCANCODE_DISPLAYSWITCH,      SDLK_DISPLAYSWITCH,      0, 0, 0},
    {SDL_SCANCODE_KBDILLUMTOGGLE,     SDLK_KBDILLUMTOGGLE,     0, 0, 0},
    {SDL_SCANCODE_KBDILLUMDOWN,       SDLK_KBDILLUMDOWN,       0, 0, 0},
    {SDL_SCANCODE_KBDILLUMUP,         SDLK_KBDILLUMUP,         0, 0, 0},
    {SDL_SCANCODE_EJECT,              SDLK_EJECT,              0, 0, 0},
    {SDL_SCANCODE_SLEEP,              SDLK_SLEEP,              0, 0x5F, 0xDF},
    {SDL_SCANCODE_APP1,               SDLK_APP1,               0, 0, 0},
    {SDL_SCANCODE_APP2,               SDLK_APP2,               0, 0, 0},
}};

// SDL scancodes of the PC set-1 scan codes. Where an extended key (E0
// prefix) shares a code with a keypad key, the entry names the extended key;
// BuildScanCodeLinks moves the plain code back to the keypad. Pause sits at
// 0x59 so that it has a code of its own.
constexpr std::array<SDL_Scancode, kPCSet1CodeCount> kPCSet1ToScancode = {{
    // 0x00
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1, SDL_SCANCODE_2,
    SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5, SDL_SCANCODE_6,
    SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0,
    SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB,
    // 0x10
    SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
    SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I,
    SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_RETURN, SDL_SCANCODE_LCTRL, SDL_SCANCODE_A, SDL_SCANCODE_S,
    // 0x20
    SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,
    SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON,
    SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
    // 0x30
    SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA,
    SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_PRINTSCREEN,
    SDL_SCANCODE_LALT, SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_F1,
    SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
    // 0x40
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9,
    SDL_SCANCODE_F10, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_HOME,
    SDL_SCANCODE_UP, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_LEFT,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_END,
    // 0x50
    SDL_SCANCODE_DOWN, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE,
    SDL_SCANCODE_SYSREQ, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_F11,
    SDL_SCANCODE_F12, SDL_SCANCODE_PAUSE, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_LGUI,
    SDL_SCANCODE_RGUI, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_POWER, SDL_SCANCODE_SLEEP,
    // 0x60
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_F13, SDL_SCANCODE_F14, SDL_SCANCODE_F15, SDL_SCANCODE_F16,
    SDL_SCANCODE_F17, SDL_SCANCODE_F18, SDL_SCANCODE_F19, SDL_SCANCODE_F20,
    SDL_SCANCODE_F21, SDL_SCANCODE_F22, SDL_SCANCODE_F23, SDL_SCANCODE_UNKNOWN,
    // 0x70
    SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_LANG2, SDL_SCANCODE_LANG1, SDL_SCANCODE_INTERNATIONAL1,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_F24, SDL_SCANCODE_LANG4,
    SDL_SCANCODE_LANG3, SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_INTERNATIONAL5,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_UNKNOWN,
}};

// Virtual keys handed out to keycodes that get none from the layout or from their own row. The
// array size is written out, so it has to follow the list when an entry is added or removed.
constexpr std::array<std::uint16_t, 84> kSpareVirtualKeys = {{
    0x07, 0x0A, 0x0B, 0x0E, 0x0F, 0x16, 0x1A,
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
    0x5E,
    0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xB8, 0xB9,
    0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD,
    0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
    0xE0, 0xE1, 0xE3, 0xE4, 0xE6,
    0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5,
}};

// One complete set of lookups, filled by the build steps in turn. A zero entry means that no code
// is known, which works because 0 is also SDL's unknown scancode and unknown keycode.
struct KeyLookups {
    // Together with pcToScancode this forms a two-way link; whoever changes one side has to change
    // the other, or the two directions disagree.
    std::array<std::uint16_t, kScancodeCount> scancodeToPC{};
    // Scancodes run up to 511, so the values need more than a byte.
    std::array<std::uint16_t, kPCScanCodeCount> pcToScancode{};
    // One direction only, since several scancodes can share a DirectInput code: both mute rows
    // have 0xA0.
    std::array<std::uint8_t, kScancodeCount> scancodeToDIK{};
    // Values may still carry the weak mark, so a reader has to mask them before use as a virtual
    // key or an index.
    std::map<SDL_Keycode, std::uint16_t> keycodeToVirtualKey;
    // Indexed by the low byte alone. Where several keycodes share a virtual key, only one of them
    // can be kept here.
    std::array<SDL_Keycode, kVirtualKeyCount> virtualKeyToKeycode{};
};

// Zeroed before the first build and replaced as a whole by BuildKeyTables. There is no lock, so a
// build must not overlap with a lookup on another thread.
KeyLookups g_lookups;

// A weak virtual key is a stopgap: BuildVirtualKeys lets a plain one take its place for the same
// keycode and prefers plain ones in the reverse table.
bool IsWeak(std::uint16_t virtualKey)
{
    return (virtualKey & kWeakVirtualKey) != 0;
}

std::size_t ScancodeIndex(SDL_Scancode scancode)
{
    // The unsigned result lets IsScancodeInRange do with one comparison, because a negative
    // scancode turns into a very large index and fails it.
    return static_cast<std::size_t>(scancode);
}

bool IsScancodeInRange(SDL_Scancode scancode)
{
    return ScancodeIndex(scancode) < kScancodeCount;
}

// An E0-prefixed code names the right-hand or keypad twin of its plain key.
SDL_Scancode ExtendedKeyScancode(SDL_Scancode scancode)
{
    // Chosen when the extended bit is set: 0x1C is Return by itself and keypad Enter with the
    // prefix. Keys not listed pass through, so prefixed 0x47 stays Home, the name the set-1 table
    // gives it.
    switch (scancode) {
    case SDL_SCANCODE_RETURN: return SDL_SCANCODE_KP_ENTER;
    case SDL_SCANCODE_SLASH: return SDL_SCANCODE_KP_DIVIDE;
    case SDL_SCANCODE_CAPSLOCK: return SDL_SCANCODE_KP_PLUS;
    case SDL_SCANCODE_LCTRL: return SDL_SCANCODE_RCTRL;
    case SDL_SCANCODE_LALT: return SDL_SCANCODE_RALT;
    default: return scancode;
    }
}

// Without the prefix, the navigation codes belong to the keypad.
SDL_Scancode PlainKeyScancode(SDL_Scancode scancode)
{
    // The counterpart for codes without the prefix: 0x47 is listed as Home in the set-1 table and
    // becomes keypad 7 here, and 0x37 becomes keypad multiply rather than Print Screen. Keys not
    // listed have the same meaning either way and pass through.
    switch (scancode) {
    case SDL_SCANCODE_PRINTSCREEN: return SDL_SCANCODE_KP_MULTIPLY;
    case SDL_SCANCODE_INSERT: return SDL_SCANCODE_KP_0;
    case SDL_SCANCODE_HOME: return SDL_SCANCODE_KP_7;
    case SDL_SCANCODE_PAGEUP: return SDL_SCANCODE_KP_9;
    case SDL_SCANCODE_DELETE: return SDL_SCANCODE_KP_PERIOD;
    case SDL_SCANCODE_END: return SDL_SCANCODE_KP_1;
    case SDL_SCANCODE_PAGEDOWN: return SDL_SCANCODE_KP_3;
    case SDL_SCANCODE_RIGHT: return SDL_SCANCODE_KP_6;
    case SDL_SCANCODE_LEFT: return SDL_SCANCODE_KP_4;
    case SDL_SCANCODE_DOWN: return SDL_SCANCODE_KP_2;
    case SDL_SCANCODE_UP: return SDL_SCANCODE_KP_8;
    default: return scancode;
    }
}

// Writes both directions but does not undo older links of either code. A caller therefore makes
// sure that the scancode is still free, as BuildScanCodeLinks does, or first clears the old
// partners, as ApplyScanCodeOverrides does. Neither index is checked.
void LinkScanCodes(KeyLookups& lookups, SDL_Scancode scancode, std::uint16_t pcScanCode)
{
    lookups.scancodeToPC[ScancodeIndex(scancode)] = pcScanCode;
    lookups.pcToScancode[pcScanCode] = static_cast<std::uint16_t>(scancode);
}

// Every plain and extended set-1 code; the first code to reach a scancode
// keeps it.
void BuildScanCodeLinks(KeyLookups& lookups)
{
    // Counting upwards visits the plain codes before their extended forms, so a key reachable both
    // ways keeps its plain code. The count starts at 1 because 0 stands for no code.
    for (std::uint16_t pcScanCode = 1; pcScanCode < 2 * kExtendedScanCode; ++pcScanCode) {
        const std::uint16_t lowByte = pcScanCode & 0xFF;
        // A low byte of 0 names no key even with the extended bit, and the last test keeps the
        // index inside the 128-entry table.
        if (lowByte == 0 || lowByte == kAmbiguousPCScanCode || lowByte >= kPCSet1CodeCount)
            continue;
        SDL_Scancode scancode = kPCSet1ToScancode[lowByte];
        if (scancode == SDL_SCANCODE_UNKNOWN)
            continue;
        // The set-1 table has one entry per low byte, so the extended bit decides which twin is
        // meant: 0x48 gives keypad 8 without it and the Up arrow with it.
        scancode = (pcScanCode & kExtendedScanCode) ? ExtendedKeyScancode(scancode)
                                                     : PlainKeyScancode(scancode);
        // F1 shows the rule: plain 0x3B links it first, and when the extended form of 0x3B arrives
        // with the same scancode, the link is left alone and the extended code stays without a
        // scancode.
        if (lookups.scancodeToPC[ScancodeIndex(scancode)] == 0)
            LinkScanCodes(lookups, scancode, pcScanCode);
    }
}

// Gives a row's scancode the PC code written in the table, whatever the set-1 pass linked, so it
// has to run after that pass. NumLock is the one row with an override: the set-1 pass skipped its
// low byte 0x45, so it arrives here unlinked and leaves linked to 0x145.
void ApplyScanCodeOverrides(KeyLookups& lookups)
{
    for (const KeyTableRow& row : kKeyTable) {
        const std::uint16_t pcScanCode = row.pcScanCodeOverride;
        if (pcScanCode == 0)
            continue;
        const std::uint16_t previousPC = lookups.scancodeToPC[ScancodeIndex(row.scancode)];
        // The scancode's old PC code must stop pointing at it, or two PC codes would lead to the
        // same scancode while only one leads back.
        if (previousPC != 0)
            lookups.pcToScancode[previousPC] = 0;
        // The same for the other side: a scancode that held this PC code loses it. Zero means that
        // nobody held it, so entry 0 is not written.
        const std::uint16_t previousScancode = lookups.pcToScancode[pcScanCode];
        if (previousScancode != 0)
            lookups.scancodeToPC[previousScancode] = 0;
        // With both old partners released, the new pair is the only link that either code has.
        LinkScanCodes(lookups, row.scancode, pcScanCode);
    }
}

// Copies the DirectInput column, zeros included, so a key without such a code answers 0. It
// depends on neither the layout nor the scan code links and could run at any point of the build.
void BuildDirectInputCodes(KeyLookups& lookups)
{
    for (const KeyTableRow& row : kKeyTable)
        lookups.scancodeToDIK[ScancodeIndex(row.scancode)] = row.directInputKey;
}

// The virtual key of each US keycode, so that a key keeps the virtual key of
// the character it produces on the current layout.
std::map<SDL_Keycode, std::uint16_t> VirtualKeysByTableKeycode()
{
    // Keyed by the US keycode column and not by the physical key, which is what lets
    // BuildVirtualKeys ask which virtual key belongs to a character wherever the layout puts it.
    std::map<SDL_Keycode, std::uint16_t> byKeycode;
    for (const KeyTableRow& row : kKeyTable) {
        // Rows lacking either half would add useless entries: the international keys have no
        // keycode, and the # row has no virtual key. Were a keycode listed twice, emplace would
        // keep the first row's value.
        if (row.keycode != SDLK_UNKNOWN && row.virtualKey != 0)
            byKeycode.emplace(row.keycode, row.virtualKey);
    }
    return byKeycode;
}

// The spares that no row claims as its own virtual key.
std::set<std::uint16_t> FreeSpareVirtualKeys()
{
    // The set also sorts the spares, so they are handed out from the lowest upwards and the same
    // layout gives the same assignment on each build.
    std::set<std::uint16_t> spares(kSpareVirtualKeys.begin(), kSpareVirtualKeys.end());
    // Compares low bytes, since a row's virtual key can have bits above them. Rows with virtual
    // key 0 erase nothing, because 0 is not a spare.
    for (const KeyTableRow& row : kKeyTable)
        spares.erase(static_cast<std::uint16_t>(row.virtualKey & kVirtualKeyMask));
    return spares;
}

// Removes the lowest spare from the caller's set, so no two keycodes receive the same one. The
// first is 0x07, returned with the weak mark. An empty set gives 0, which the caller takes as no
// virtual key.
std::uint16_t TakeSpareVirtualKey(std::set<std::uint16_t>& spares)
{
    if (spares.empty())
        return 0;
    const std::uint16_t spare = *spares.begin();
    spares.erase(spares.begin());
    return spare | kWeakVirtualKey;
}

// Works in two passes. The first walks the key table and picks a virtual key for the keycode each
// scancode produces on the current layout; the second inverts the finished map. The inversion has
// to wait, because a later row can still replace a weak choice made by an earlier one.
void BuildVirtualKeys(KeyLookups& lookups)
{
    const std::map<SDL_Keycode, std::uint16_t> byTableKeycode = VirtualKeysByTableKeycode();
    std::set<std::uint16_t> spares = FreeSpareVirtualKeys();
    std::map<SDL_Keycode, std::uint16_t>& result = lookups.keycodeToVirtualKey;

    for (const KeyTableRow& row : kKeyTable) {
        // This is where the user's layout enters: the keycode is what the physical key produces
        // now, which can differ from the row's US keycode.
        const SDL_Keycode keycode = SDL_GetKeyFromScancode(row.scancode);
        if (keycode == SDLK_UNKNOWN)
            continue;
        // The character decides first. On a French layout the key at the US Q position produces a,
        // so it gets 0x41, the virtual key of A, and not the 0x51 of its own row.
        const auto fromLayout = byTableKeycode.find(keycode);
        // A keycode that the table does not know falls back to the physical key's row: where a
        // layout puts é on the 2 key, é gets 0x32. The result can still be 0 when the row has no
        // virtual key either.
        const std::uint16_t virtualKey =
            fromLayout != byTableKeycode.end() ? fromLayout->second : row.virtualKey;

        const auto existing = result.find(keycode);
        // Two physical keys can produce the same keycode, and the earlier row normally wins. If
        // the backslash key gives # and so takes 0xDC, the later non-US # key with the same
        // keycode changes nothing.
        if (existing != result.end()) {
            // The exception: a weak entry, such as a spare, gives way to a real virtual key. A
            // newcomer that is weak itself, or has none, does not replace it.
            if (IsWeak(existing->second) && virtualKey != 0 && !IsWeak(virtualKey))
                existing->second = virtualKey;
            // Leaving here also keeps the pool intact, since a keycode that already has an entry
            // must not use up another spare.
            continue;
        }
        // Spares are taken only when both the layout and the row gave nothing, because the pool is
        // limited. Once it is empty, the keycode stays out of the map and later lookups answer 0.
        const std::uint16_t chosen = virtualKey != 0 ? virtualKey : TakeSpareVirtualKey(spares);
        if (chosen != 0)
            result.emplace(keycode, chosen);
    }

    // Remembers for each low byte whether a plain virtual key has been entered, because the marks
    // are lost once only the keycode is stored.
    std::array<bool, kVirtualKeyCount> enteredPlain{};
    // The map runs in ascending keycode order. Among equals the last one stays: when both mute
    // keys have their usual SDL keycodes, they share 0xAD and the entry ends as SDLK_AUDIOMUTE,
    // the higher keycode.
    for (const auto& [keycode, virtualKey] : lookups.keycodeToVirtualKey) {
        const std::size_t index = virtualKey & kVirtualKeyMask;
        // A weak key never displaces a plain one, whichever comes first: it is skipped here if it
        // comes later and overwritten below if it came earlier.
        if (IsWeak(virtualKey) && enteredPlain[index])
            continue;
        lookups.virtualKeyToKeycode[index] = keycode;
        // Set to true by a plain key. A weak key gets here only while the flag is false, so it
        // never clears a true one.
        enteredPlain[index] = !IsWeak(virtualKey);
    }
}

} // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
// It shows the US rows as written, not the result of the current layout.
std::span<const KeyTableRow> GetKeyTable()
{
    return kKeyTable;
}

// Gives the full list, including spares that a build has handed out; the build works on its own
// copy.
std::span<const std::uint16_t> GetSpareVirtualKeys()
{
    return kSpareVirtualKeys;
}

// Has to run before the lookups are of use, and again for a changed keyboard layout to take
// effect. Each run starts from empty tables, so no link of the previous layout survives.
void BuildKeyTables()
{
    // The work is done on a local object, so an exception while the maps grow leaves the shared
    // tables as they were.
    KeyLookups lookups;
    // The set-1 links come first, because the overrides correct them; in the opposite order the
    // overrides would have no old links to release. The other two steps fill separate fields and
    // do not depend on these.
    BuildScanCodeLinks(lookups);
    ApplyScanCodeOverrides(lookups);
    BuildDirectInputCodes(lookups);
    BuildVirtualKeys(lookups);
    g_lookups = std::move(lookups);
}

std::uint16_t ScancodeToPCScanCode(SDL_Scancode scancode)
{
    // A scancode of 512 or more, or a negative one, answers 0, the same as a key without a PC
    // code. The caller cannot tell the two apart.
    return IsScancodeInRange(scancode) ? g_lookups.scancodeToPC[ScancodeIndex(scancode)] : 0;
}

std::uint16_t KeycodeToVirtualKey(SDL_Keycode keycode)
{
    const auto found = g_lookups.keycodeToVirtualKey.find(keycode);
    // Masking removes the weak mark, so a caller sees a plain value from 0 to 0xFF; a spare stored
    // as 0x07 with the mark comes out as 0x07. Unknown keycodes answer 0.
    return found != g_lookups.keycodeToVirtualKey.end() ? found->second & kVirtualKeyMask : 0;
}

SDL_Keycode VirtualKeyToKeycode(std::uint16_t virtualKey)
{
    // Expects a masked virtual key: 0x0D is looked up, while 0x800D is out of range and answers
    // SDLK_UNKNOWN. Virtual keys that no keycode received answer the same, as their entries are
    // still zero.
    return virtualKey < kVirtualKeyCount ? g_lookups.virtualKeyToKeycode[virtualKey] : SDLK_UNKNOWN;
}

// Turns a left or right modifier into the key without a side, and returns other values unchanged.
std::uint16_t GenericVirtualKey(std::uint16_t virtualKey)
{
    constexpr std::uint16_t kLeftShift = 0xA0;
    constexpr std::uint16_t kRightAlt = 0xA5;
    constexpr std::uint16_t kShift = 0x10;
    // The bounds are inclusive, so exactly the six values 0xA0 to 0xA5 go on. Integer division
    // then joins each pair: 0xA0 and 0xA1 give 0x10, 0xA2 and 0xA3 give 0x11, 0xA4 and 0xA5 give
    // 0x12.
    if (virtualKey < kLeftShift || virtualKey > kRightAlt)
        return virtualKey;
    // Left and right come in pairs: shift, control, alt.
    return static_cast<std::uint16_t>(kShift + (virtualKey - kLeftShift) / 2);
}

std::uint8_t ScancodeToDIK(SDL_Scancode scancode)
{
    // Answers 0 both for a scancode out of range and for a key whose row has no DirectInput code,
    // such as F16; the A key gives 0x1E.
    return IsScancodeInRange(scancode) ? g_lookups.scancodeToDIK[ScancodeIndex(scancode)] : 0;
}

} // namespace Zel
