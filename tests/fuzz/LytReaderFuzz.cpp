// Fuzzes the room layout reader: an input is a layout text, loaded through a
// layout holder; whatever loads is read entry by entry.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CLYT.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("lyt", data, size);
    CLYT layout;
    if (!layout.Load(FormatReaderFuzzing::kInputName)) {
        return 0;
    }
    for (int i = 0; i <= layout.GetRoomCount(); ++i) {
        layout.GetRoomName(i);
        layout.GetRoomPosition(i);
    }
    for (int i = 0; i <= layout.GetTrackCount(); ++i) {
        layout.GetTrackName(i);
    }
    for (int i = 0; i <= layout.GetThirdCount(); ++i) {
        layout.GetThirdPosition(i);
    }
    for (int i = 0; i <= layout.GetHookCount(); ++i) {
        layout.GetHook(i);
    }
    return 0;
}
