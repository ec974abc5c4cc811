// SystemParametersInfoA: the fixed answers of the desktop queries and the
// changes accepted without effect. The work area is covered with the display
// settings, whose full-screen client it follows.
#include "platform/win32/SystemParameters.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::int32_t kUntouched = 0x5A5A5A5A;

TEST(SystemParametersTest, QueriesAnswerFixedValues)
{
    struct Case {
        UINT action;
        BOOL result;
        std::int32_t written;
        BOOL resultWithoutValue;
    };
    const Case cases[] = {
        {SPI_GETSCREENSAVETIMEOUT, TRUE, 0, TRUE},
        {SPI_GETSCREENSAVERRUNNING, TRUE, 0, TRUE},
        {SPI_GETSCREENSAVEACTIVE, TRUE, 1, TRUE},
        {SPI_GETFONTSMOOTHING, TRUE, 1, FALSE},
        {SPI_GETWHEELSCROLLLINES, TRUE, 3, FALSE},
        // Queries with nothing to report leave the value alone.
        {SPI_GETMOUSETRAILS, TRUE, kUntouched, TRUE},
        {SPI_GETCURSORSHADOW, TRUE, kUntouched, TRUE},
        {SPI_GETMOUSESONAR, TRUE, kUntouched, TRUE},
        {SPI_SETSCREENSAVEACTIVE, TRUE, kUntouched, TRUE},
        {SPI_SETFOREGROUNDLOCKTIMEOUT, TRUE, kUntouched, TRUE},
        {0x2000, FALSE, kUntouched, FALSE},
        {1, FALSE, kUntouched, FALSE},
    };
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
    for (const Case& c : cases) {
        // Values are 32-bit: the word after them stays as it was.
        std::int32_t value[2] = {kUntouched, kUntouched};
        EXPECT_EQ(SystemParametersInfoA(c.action, 0, value, 0), c.result) << c.action;
        EXPECT_EQ(value[0], c.written) << c.action;
        EXPECT_EQ(value[1], kUntouched) << c.action;
        EXPECT_EQ(SystemParametersInfoA(c.action, 0, nullptr, 0), c.resultWithoutValue)
            << c.action;
    }
}

} // namespace
