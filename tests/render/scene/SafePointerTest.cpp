/*
 * Checks both directions of the link between a SafePointer and its target. The target lists the
 * addresses of the pointers set on it, so its death can null them; a pointer that dies, is cleared
 * or is set elsewhere takes its own entry out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render/scene/Gob.h"
#include "render/scene/SafePointer.h"

namespace {

struct Tracked : SafePointerList<Tracked> {
    virtual ~Tracked() = default;
};

TEST(SafePointerTest, TenPointersOnAGobGrowTheListInRegistrationOrder)
{
    // Declared before the pointers, so at the end of the test they die first and unregister from a
    // live gob.
    Gob target("safe_pointer_target");
    SafePointer<CVorObject> pointers[10];
    for (int i = 0; i < 10; ++i) {
        pointers[i].Set(&target);
        // The ninth pointer, i = 8, no longer fits in 8 entries and doubles the capacity.
        EXPECT_EQ(target.GetSafePointerCapacity(), i < 8 ? 8 : 16) << i;
    }
    ASSERT_EQ(target.GetSafePointerCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(target.GetSafePointerEntry(i), reinterpret_cast<CVorObject**>(&pointers[i]));
}

TEST(SafePointerTest, TargetDeathNullsEveryPointerAndPointerDeathUnregisters)
{
    SafePointer<Tracked> a, b, c;
    auto target = std::make_unique<Tracked>();
    a.Set(target.get());
    b.Set(target.get());
    {
        SafePointer<Tracked> scoped(target.get());
        EXPECT_EQ(target->GetSafePointerCount(), 3);
    }
    c.Set(target.get());
    EXPECT_EQ(target->GetSafePointerCount(), 3);
    target.reset();
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(c.Get(), nullptr);
}

TEST(SafePointerTest, SettingTwiceRegistersOnceAtTheEndAndClearRemovesOnlyItsEntry)
{
    Tracked target;
    SafePointer<Tracked> first(&target), second(&target), third(&target);
    // Setting the same target again moves the entry to the end: first, second, third becomes
    // second, third, first.
    first.Set(&target);
    ASSERT_EQ(target.GetSafePointerCount(), 3);
    EXPECT_EQ(target.GetSafePointerEntry(2), reinterpret_cast<Tracked**>(&first));

    second.Clear();
    ASSERT_EQ(target.GetSafePointerCount(), 2);
    EXPECT_EQ(target.GetSafePointerEntry(0), reinterpret_cast<Tracked**>(&third));
    EXPECT_EQ(target.GetSafePointerEntry(1), reinterpret_cast<Tracked**>(&first));

    Tracked other;
    first.Set(&other);
    EXPECT_EQ(target.GetSafePointerCount(), 1);
    EXPECT_EQ(other.GetSafePointerCount(), 1);
}

} // namespace
