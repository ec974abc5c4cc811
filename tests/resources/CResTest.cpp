/*
 * Checks the life of a resource from binding a name to freeing its bytes, together with the memory
 * budget that governs it. A holder binds a name to a resource shared by other holders of the same
 * key; Pin loads the bytes and charges them to the budget, and the last Unpin parks them on a
 * release list. Parked bytes are reused by a later Pin or freed when memory runs short. Prefetch
 * requests, prefix reads and forced frees are tested against the same pin, load and budget counts.
 * Most tests follow one order: write files, add the directory, bind, pin, unpin.
 */
#include "resources/CRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "resources/CResHelper.h"

namespace {

using CResTest = ResourceManagerFixture;

TEST_F(CResTest, HoldersOfOneKeyShareOneResource)
{
    Write("dir/shared.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    auto first = Hold("shared");
    // Names are folded to lower case, so both spellings lead to the same key and to one object.
    auto second = Hold("SHARED");
    ASSERT_NE(first->GetRes(), nullptr);
    EXPECT_EQ(first->GetRes(), second->GetRes());
    EXPECT_EQ(TestRes::s_live, 1);
    EXPECT_STREQ(second->GetResName().GetCString(), "shared");

    first.reset();
    // Dropping the first holder must not delete the resource, since the second one still uses it.
    // It goes away with the last holder.
    EXPECT_EQ(TestRes::s_live, 1);
    EXPECT_EQ(PinnedText(*second), "bytes");
    second.reset();
    EXPECT_EQ(TestRes::s_live, 0);
    // A new holder makes a new object, attached like the first.
    EXPECT_EQ(PinnedText(*Hold("shared")), "bytes");
}

TEST_F(CResTest, BindingTheBoundNameAgainDoesNothing)
{
    Write("dir/name.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = Hold("name");
    TestRes* const resource = holder->GetRes();
    holder->SetResName("NAME", true);
    EXPECT_EQ(holder->GetRes(), resource);
    // No request was made.
    EXPECT_EQ(resource->CancelPrefetch(), 0);

    // An empty name unbinds the holder, and as it was the last one the resource is deleted.
    holder->SetResName("");
    EXPECT_EQ(holder->GetRes(), nullptr);
    EXPECT_EQ(TestRes::s_live, 0);
}

TEST_F(CResTest, ANameNoSourceHoldsFailsAtThePin)
{
    const auto holder = Hold("missing");
    // Binding does not fail for an unknown name: the holder gets an object without a source behind
    // it, so a caller has to check the result of Pin and not of GetRes.
    ASSERT_NE(holder->GetRes(), nullptr);
    EXPECT_EQ(holder->GetRes()->Pin(), nullptr);
    // A failed Pin leaves the count unchanged, so it must not be matched by an Unpin.
    EXPECT_EQ(holder->GetRes()->GetPinCount(), 0);
    CResName name;
    std::uint16_t type = 0;
    EXPECT_FALSE(holder->GetRes()->GetNameAndType(name, type));
    // Rebinding deletes the unattached object.
    Write("dir/present.txt", "present");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    holder->SetResName("present");
    // One live object means the old one was deleted when the new one was made.
    EXPECT_EQ(TestRes::s_live, 1);
    EXPECT_EQ(PinnedText(*holder), "present");
}

TEST_F(CResTest, PinAndUnpinCount)
{
    Write("dir/res.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    struct Case {
        const char* what;
        int pins;
        std::vector<int> unpins;
    };
    // Unpin answers the count it found, not the one it leaves, except that the final release gives
    // 0. Three pins therefore give 3, 2, 0, and a call without a pin gives -1.
    const Case cases[] = {
        {"one pin, two unpins", 1, {0, -1}},
        {"three pins", 3, {3, 2, 0, -1}},
        {"no pin", 0, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder of the previous case is gone by now, so every case starts with a new resource
        // whose load count is zero.
        const auto holder = Hold("res");
        TestRes* const resource = holder->GetRes();
        for (int i = 0; i < c.pins; ++i) {
            ASSERT_NE(resource->Pin(), nullptr);
        }
        EXPECT_EQ(resource->GetPinCount(), c.pins);
        std::vector<int> answers;
        for (std::size_t i = 0; i < c.unpins.size(); ++i) {
            answers.push_back(resource->Unpin());
        }
        EXPECT_EQ(answers, c.unpins);
        // Three pins still read the file once, and unpinning alone reads nothing.
        EXPECT_EQ(resource->GetLoads(), c.pins > 0 ? 1 : 0);
    }
}

TEST_F(CResTest, BadDataIsNotKept)
{
    struct Case {
        const char* file;
        const char* contents;
    };
    const Case cases[] = {
        {"dir/rejected.txt", "BAD data"},
        {"dir/empty.txt", ""},
    };
    for (const Case& c : cases) {
        Write(c.file, c.contents);
    }
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    for (const char* name : {"rejected", "empty"}) {
        SCOPED_TRACE(name);
        const auto holder = Hold(name);
        EXPECT_EQ(holder->GetRes()->Pin(), nullptr);
        EXPECT_EQ(holder->GetRes()->GetDataPointer(), nullptr);
        // The full budget shows that whatever the failed load charged was returned.
        EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    }
}

TEST_F(CResTest, ReleasedResourcesAreFreedNewestFirstWhenMemoryRunsShort)
{
    constexpr int kParked = 40;
    constexpr std::size_t kSize = 64 * 1024;
    constexpr std::size_t kLargeSize = 100 * 1024;
    constexpr std::int64_t kSpare = 50 * 1024;
    // The budget holds the 40 parked files with 50 KiB to spare. The large file needs 100 KiB, so
    // it cannot be loaded without freeing something.
    UseBudget(kParked * static_cast<std::int64_t>(kSize) + kSpare);
    for (int i = 0; i < kParked; ++i) {
        Write("dir/r" + std::to_string(i) + ".txt", std::string(kSize, static_cast<char>('a' + i % 26)));
    }
    Write("dir/large.txt", std::string(kLargeSize, 'L'));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));

    std::vector<std::unique_ptr<TextHolder>> holders;
    for (int i = 0; i < kParked; ++i) {
        holders.push_back(Hold(("r" + std::to_string(i)).c_str()));
        ASSERT_EQ(PinnedText(*holders.back()).size(), kSize);
    }
    EXPECT_EQ(Manager().GetBudgetRemaining(), kSpare);
    // Pinning again takes the newest off the release list without reading it.
    TestRes* const newest = holders.back()->GetRes();
    ASSERT_NE(newest->Pin(), nullptr);
    EXPECT_EQ(newest->GetLoads(), 1);

    // The charge frees one pass of the 16 most recently parked (1 MiB).
    const auto large = Hold("large");
    ASSERT_NE(large->GetRes()->Pin(), nullptr);
    for (int i = 0; i < kParked; ++i) {
        // With 40 files this is true for indices 23 to 38, sixteen in all. Index 39 is newer but
        // pinned again, so it is off the release list and must keep its bytes.
        const bool freed = i >= kParked - 17 && i < kParked - 1;
        EXPECT_EQ(holders[i]->GetRes()->GetDataPointer() == nullptr, freed) << i;
    }
    // In KiB: 50 spare + 16 x 64 freed - 100 for the large file = 974.
    EXPECT_EQ(Manager().GetBudgetRemaining(),
              kSpare + 16 * static_cast<std::int64_t>(kSize) - static_cast<std::int64_t>(kLargeSize));
    // Both have to be released first, otherwise the passes below could not free them and the
    // budget would not return to its limit.
    EXPECT_EQ(newest->Unpin(), 0);
    EXPECT_EQ(large->GetRes()->Unpin(), 0);

    // A pass asked for directly frees the rest.
    while (Manager().FreeReleasedResources()) {
    }
    for (const auto& holder : holders) {
        EXPECT_EQ(holder->GetRes()->GetDataPointer(), nullptr);
    }
    EXPECT_EQ(Manager().GetBudgetRemaining(), Manager().GetBudgetLimit());
}

TEST_F(CResTest, ABudgetTooSmallStillLoads)
{
    UseBudget(4);
    Write("dir/res.txt", "twelve bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = Hold("res");
    ASSERT_NE(holder->GetRes()->Pin(), nullptr);
    // The budget is a target and not a hard limit: with nothing to free the load goes ahead and
    // the remainder drops to -8. Code that reads it has to expect negative values.
    EXPECT_EQ(Manager().GetBudgetRemaining(), 4 - 12);
    holder->GetRes()->Unpin();
}

// A resource class that wants room before or after its bytes.
class SpacedRes : public TestRes {
public:
    // The space is chosen in the constructor because it has to be known before the first load
    // allocates the buffer. A holder is given only the class, so the two classes below fix the
    // flags in default constructors.
    SpacedRes(bool leading, bool trailing)
    {
        SetLeadingSpace(leading);
        SetTrailingSpace(trailing);
    }
};
class LeadingRes : public SpacedRes {
public:
    LeadingRes() : SpacedRes(true, false) {}
};
class TrailingRes : public SpacedRes {
public:
    TrailingRes() : SpacedRes(false, true) {}
};

TEST_F(CResTest, SpaceAroundTheDataIsZeroed)
{
    Write("dir/res.txt", "payload");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    CResHelper<LeadingRes, kTypeTxt> leading;
    leading.SetResName("res");
    const std::uint8_t* data = leading.GetRes()->Pin();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 7), "payload");
    // The data pointer addresses the payload itself, so the leading space is reached by stepping
    // back from it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) - CRes::kLeadingSpaceBytes,
                          CRes::kLeadingSpaceBytes),
              std::string(CRes::kLeadingSpaceBytes, '\0'));
    leading.GetRes()->Unpin();
    // Unbinding here is needed: the next holder uses the same name and type, and while this
    // resource lives it would share the object without trailing space.
    leading.SetResName("");

    CResHelper<TrailingRes, kTypeTxt> trailing;
    trailing.SetResName("res");
    data = trailing.GetRes()->Pin();
    ASSERT_NE(data, nullptr);
    // The payload has 7 bytes, so the trailing space begins right behind it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + 7, CRes::kTrailingSpaceBytes),
              std::string(CRes::kTrailingSpaceBytes, '\0'));
    trailing.GetRes()->Unpin();
}

TEST_F(CResTest, AResourceDeletedWhilePinnedKeepsItsBytes)
{
    Write("dir/res.txt", "still here");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    auto holder = Hold("res");
    const std::uint8_t* const data = holder->GetRes()->Pin();
    ASSERT_NE(data, nullptr);
    // Deletes the resource with one pin outstanding. The object goes at once, but its buffer stays
    // so that the pointer taken above remains readable, and a warning records it.
    holder.reset();
    EXPECT_EQ(TestRes::s_live, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 10), "still here");
    EXPECT_NE(Warnings().find("deleted while pinned"), std::string::npos);
}

TEST_F(CResTest, ReadPrefixLeavesTheResourceUnloaded)
{
    Write("dir/res.txt", "0123456789");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = Hold("res");
    TestRes* const resource = holder->GetRes();
    struct Case {
        int count;
        std::string prefix;
    };
    // The counts are shorter than, equal to and beyond the 10 bytes of the file. Asking for 64
    // succeeds and delivers 10, so a caller must look at the size and not at the count it passed.
    const Case cases[] = {{4, "0123"}, {10, "0123456789"}, {64, "0123456789"}};
    for (const Case& c : cases) {
        std::string buffer(64, '\0');
        ASSERT_TRUE(resource->ReadPrefix(c.count, buffer.data())) << c.count;
        EXPECT_EQ(buffer.substr(0, c.prefix.size()), c.prefix);
        // On an unloaded resource this size is the number of bytes just read, 4 after the first
        // case, and not the size of the file.
        EXPECT_EQ(resource->GetDataSize(), static_cast<std::int32_t>(c.prefix.size()));
        EXPECT_EQ(resource->GetDataPointer(), nullptr);
    }
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    // The size of loaded data is left alone.
    ASSERT_NE(resource->Pin(), nullptr);
    char small[2];
    ASSERT_TRUE(resource->ReadPrefix(2, small));
    EXPECT_EQ(resource->GetDataSize(), 10);
    resource->Unpin();
    EXPECT_FALSE(Hold("absent")->GetRes()->ReadPrefix(2, small));
}

TEST_F(CResTest, PrefetchRequestsAreCounted)
{
    Write("dir/res.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    auto holder = std::make_unique<TextHolder>();
    // Binding with true makes the first request and Prefetch the second, so cancelling one leaves
    // 1.
    holder->SetResName("res", true);
    TestRes* const resource = holder->GetRes();
    EXPECT_TRUE(resource->Prefetch());
    EXPECT_EQ(resource->CancelPrefetch(), 1);
    EXPECT_TRUE(resource->Prefetch());
    // A loaded resource needs no reading ahead.
    ASSERT_NE(resource->Pin(), nullptr);
    EXPECT_FALSE(resource->Prefetch());
    // Two requests were open before the Pin. An answer of 0 instead of 1 shows that loading the
    // resource settled both.
    EXPECT_EQ(resource->CancelPrefetch(), 0);
    resource->Unpin();
    holder.reset();
    EXPECT_EQ(TestRes::s_live, 0);
}

TEST_F(CResTest, FreeDataGivesTheBufferBack)
{
    Write("dir/res.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = Hold("res");
    TestRes* const resource = holder->GetRes();
    ASSERT_NE(resource->Pin(), nullptr);
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget - 5);
    // Takes the buffer away although the resource is pinned, so pointers from that Pin must not be
    // used afterwards. The pin itself remains and is still balanced by an Unpin.
    Manager().FreeData(resource);
    EXPECT_EQ(resource->GetDataPointer(), nullptr);
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    resource->Unpin();
}

TEST_F(CResTest, AResourceWhoseBufferWasGivenBackParksLikeAnyOther)
{
    Write("dir/res.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    auto holder = Hold("res");
    TestRes* const resource = holder->GetRes();
    ASSERT_NE(resource->Pin(), nullptr);
    Manager().FreeData(resource);
    EXPECT_EQ(resource->Unpin(), 0);

    // Read again, then released: the bytes are parked for reuse.
    EXPECT_EQ(PinnedText(*holder), "bytes");
    // The text is still in memory although nothing pins it, which proves the resource was parked
    // and not freed at the last Unpin.
    EXPECT_EQ(resource->Data(), "bytes");
    EXPECT_EQ(PinnedText(*holder), "bytes");
    // One load for the first Pin and one after FreeData. The third use found the parked bytes and
    // read nothing.
    EXPECT_EQ(resource->GetLoads(), 2);

    // The release list keeps nothing of a deleted resource.
    holder.reset();
    while (Manager().FreeReleasedResources()) {
    }
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
}

TEST_F(CResTest, AHolderWithoutARequestLeavesOtherRequestsAlone)
{
    Write("dir/res.txt", "bytes");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto first = Hold("res");
    TestRes* const resource = first->GetRes();
    ASSERT_NE(resource->Pin(), nullptr);
    // Loaded: this holder's prefetch makes no request.
    auto loadedWhenBound = std::make_unique<TextHolder>();
    loadedWhenBound->SetResName("res", true);
    // Releasing and then emptying the list leaves the resource bound but unloaded, the state in
    // which a new holder's prefetch makes a real request.
    resource->Unpin();
    while (Manager().FreeReleasedResources()) {
    }
    ASSERT_EQ(resource->GetDataPointer(), nullptr);

    const auto requesting = std::make_unique<TextHolder>();
    requesting->SetResName("res", true);
    // Both holders share the resource, so this one must remember that it made no request. If it
    // cancelled one anyway, it would take away the request of the other holder and the step below
    // would find nothing to read.
    loadedWhenBound.reset();
    // Without a background reader a step reads the queue head at once.
    Manager().ServicePrefetchQueue();
    EXPECT_EQ(resource->Data(), "bytes");
}

} // namespace
