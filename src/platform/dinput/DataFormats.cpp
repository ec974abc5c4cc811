/*
 * Builds the object lists of the five predefined DirectInput formats during static initialisation
 * and wraps each in a DIDATAFORMAT. Each list is a fixed-size array filled in order by a builder
 * function, with offsets taken from the state structure the format describes. The formats keep
 * pointers into those arrays, so the lists are globals that live as long as the formats and are
 * defined ahead of them.
 */
#include "platform/dinput/DataFormats.h"

#include <array>
#include <cstddef>

#include "platform/dinput/DirectInputCodes.h"

namespace {

// Three axes and eight buttons.
constexpr std::size_t kMouseObjectCount = 11;
constexpr std::size_t kMouseButtonCount = 8;
// The first two mouse buttons are required, the others optional.
constexpr std::size_t kRequiredMouseButtons = 2;
constexpr std::size_t kKeyCount = 256;
// Six axes, two sliders, four points of view and 32 buttons.
constexpr std::size_t kJoystickObjectCount = 44;
// The position part is 6 + 2 + 4 + 128 = 140 objects; velocity, acceleration and force add 8 each,
// which makes 164.
constexpr std::size_t kJoystick2ObjectCount = 164;
constexpr std::size_t kJoystickButtonCount = 32;
constexpr std::size_t kJoystick2ButtonCount = 128;
constexpr std::size_t kPovCount = 4;

// The low byte holds the kind of object and the bits above it the instance, so this is 0x00FFFF03:
// an axis of whatever instance.
constexpr DWORD kAnyAxis = DIDFT_AXIS | DIDFT_ANYINSTANCE;
constexpr DWORD kAnyButton = DIDFT_BUTTON | DIDFT_ANYINSTANCE;
constexpr DWORD kAnyPov = DIDFT_POV | DIDFT_ANYINSTANCE;
// The key's code is its object's instance number.
constexpr DWORD kInstanceShift = 8;

DWORD Offset(std::size_t offset)
{
    return static_cast<DWORD>(offset);
}

// Count must cover every Add made on the list, because the array does not grow. used ends up as
// the object count the format reports, so a builder that adds an object has to raise its count
// constant too.
template <std::size_t Count>
struct ObjectList {
    std::array<DIOBJECTDATAFORMAT, Count> objects{};
    std::size_t used = 0;

    void Add(const GUID* guid, std::size_t offset, DWORD type, DWORD flags = 0)
    {
        objects[used++] = DIOBJECTDATAFORMAT{guid, Offset(offset), type, flags};
    }
};

template <typename State>
ObjectList<kMouseObjectCount> MakeMouseObjects()
{
    ObjectList<kMouseObjectCount> list;
    list.Add(&GUID_XAxis, offsetof(State, lX), kAnyAxis);
    list.Add(&GUID_YAxis, offsetof(State, lY), kAnyAxis);
    list.Add(&GUID_ZAxis, offsetof(State, lZ), DIDFT_OPTIONAL | kAnyAxis);
    for (std::size_t button = 0; button < kMouseButtonCount; ++button) {
        // Button 1 gets the type 0x00FFFF0C and button 2, the first optional one, 0x80FFFF0C.
        const DWORD optional = button < kRequiredMouseButtons ? 0 : DIDFT_OPTIONAL;
        list.Add(nullptr, offsetof(State, rgbButtons) + button, optional | kAnyButton);
    }
    return list;
}

ObjectList<kKeyCount> MakeKeyboardObjects()
{
    ObjectList<kKeyCount> list;
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        // A key's code serves as both its byte offset in the state and its instance. Key 0x1E has
        // offset 0x1E and type 0x80001E0C.
        list.Add(&GUID_Key, key,
                 DIDFT_OPTIONAL | DIDFT_BUTTON | static_cast<DWORD>(key << kInstanceShift));
    }
    return list;
}

// The position objects both joystick formats start with: six axes, two
// sliders, four points of view, then the buttons.
template <std::size_t Count, typename State>
void AddJoystickPositionObjects(ObjectList<Count>& list, std::size_t buttonCount)
{
    constexpr DWORD kOptionalAxis = DIDFT_OPTIONAL | kAnyAxis;
    list.Add(&GUID_XAxis, offsetof(State, lX), kOptionalAxis, DIDOI_ASPECTPOSITION);
    list.Add(&GUID_YAxis, offsetof(State, lY), kOptionalAxis, DIDOI_ASPECTPOSITION);
    list.Add(&GUID_ZAxis, offsetof(State, lZ), kOptionalAxis, DIDOI_ASPECTPOSITION);
    list.Add(&GUID_RxAxis, offsetof(State, lRx), kOptionalAxis, DIDOI_ASPECTPOSITION);
    list.Add(&GUID_RyAxis, offsetof(State, lRy), kOptionalAxis, DIDOI_ASPECTPOSITION);
    list.Add(&GUID_RzAxis, offsetof(State, lRz), kOptionalAxis, DIDOI_ASPECTPOSITION);
    for (std::size_t slider = 0; slider < 2; ++slider) {
        // Both sliders share one identifier and differ only in offset, 4 bytes apart.
        list.Add(&GUID_Slider, offsetof(State, rglSlider) + slider * sizeof(LONG), kOptionalAxis,
                 DIDOI_ASPECTPOSITION);
    }
    for (std::size_t pov = 0; pov < kPovCount; ++pov) {
        list.Add(&GUID_POV, offsetof(State, rgdwPOV) + pov * sizeof(DWORD),
                 DIDFT_OPTIONAL | kAnyPov);
    }
    for (std::size_t button = 0; button < buttonCount; ++button)
        list.Add(nullptr, offsetof(State, rgbButtons) + button, DIDFT_OPTIONAL | kAnyButton);
}

ObjectList<kJoystickObjectCount> MakeJoystickObjects()
{
    ObjectList<kJoystickObjectCount> list;
    // State appears in no parameter, so it cannot be deduced and the template arguments are
    // spelled out.
    AddJoystickPositionObjects<kJoystickObjectCount, DIJOYSTATE>(list, kJoystickButtonCount);
    return list;
}

// One block of the velocity, acceleration or force objects of the extended
// joystick state: six axes and two sliders from the given offset.
void AddJoystickAspectObjects(ObjectList<kJoystick2ObjectCount>& list, std::size_t first,
                              DWORD aspect)
{
    constexpr DWORD kOptionalAxis = DIDFT_OPTIONAL | kAnyAxis;
    const GUID* const axes[] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                                &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
    std::size_t offset = first;
    // The offset advances by one LONG per object, so the block's eight fields must lie next to
    // each other in the state in this order: the axes at first + 0 to first + 20, the sliders at
    // first + 24 and first + 28.
    for (const GUID* axis : axes) {
        list.Add(axis, offset, kOptionalAxis, aspect);
        offset += sizeof(LONG);
    }
}

ObjectList<kJoystick2ObjectCount> MakeJoystick2Objects()
{
    ObjectList<kJoystick2ObjectCount> list;
    AddJoystickPositionObjects<kJoystick2ObjectCount, DIJOYSTATE2>(list, kJoystick2ButtonCount);
    AddJoystickAspectObjects(list, offsetof(DIJOYSTATE2, lVX), DIDOI_ASPECTVELOCITY);
    AddJoystickAspectObjects(list, offsetof(DIJOYSTATE2, lAX), DIDOI_ASPECTACCEL);
    AddJoystickAspectObjects(list, offsetof(DIJOYSTATE2, lFX), DIDOI_ASPECTFORCE);
    return list;
}

// Objects in one source file are initialised in order of definition, so these lists must stay
// above the formats that read their size and address.
const auto g_mouseObjects = MakeMouseObjects<DIMOUSESTATE>();
const auto g_mouse2Objects = MakeMouseObjects<DIMOUSESTATE2>();
const auto g_keyboardObjects = MakeKeyboardObjects();
const auto g_joystickObjects = MakeJoystickObjects();
const auto g_joystick2Objects = MakeJoystick2Objects();

// The result points into list and does not copy it, so pass only a list that outlives the format,
// never a temporary.
template <std::size_t Count>
DIDATAFORMAT MakeFormat(DWORD flags, std::size_t dataSize, const ObjectList<Count>& list)
{
    return DIDATAFORMAT{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), flags,
                        static_cast<DWORD>(dataSize), static_cast<DWORD>(list.used),
                        list.objects.data()};
}

} // namespace

const DIDATAFORMAT c_dfDIMouse = MakeFormat(DIDF_RELAXIS, sizeof(DIMOUSESTATE), g_mouseObjects);
const DIDATAFORMAT c_dfDIMouse2 = MakeFormat(DIDF_RELAXIS, sizeof(DIMOUSESTATE2), g_mouse2Objects);
// The state is one byte per key, so the key count is also its size in bytes.
const DIDATAFORMAT c_dfDIKeyboard = MakeFormat(DIDF_RELAXIS, kKeyCount, g_keyboardObjects);
const DIDATAFORMAT c_dfDIJoystick =
    MakeFormat(DIDF_ABSAXIS, sizeof(DIJOYSTATE), g_joystickObjects);
const DIDATAFORMAT c_dfDIJoystick2 =
    MakeFormat(DIDF_ABSAXIS, sizeof(DIJOYSTATE2), g_joystick2Objects);
