/*
 * Exercises an untyped doubly linked list through its positions: adding, removing, stepping both
 * ways and searching, then the calls it must refuse. Elements are addresses of fixed letters, so
 * most tests build a list with Fill, change it, and compare the word that Contents reads back. The
 * refusal tests need a base system object in place while they run, because the warnings they count
 * are captured from the standard output.
 */
#include "exobase/CExoLinkedListInternal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exobase/CExoSystem.h"

namespace {

// Elements are letters in a fixed table, so a list's contents read as a word.
char g_letters[] = "abcdefgh";

// The same letter always gives the same address, so tests can compare returned data by pointer and
// may add one letter twice. Only 'a' to 'h' are inside the table; nothing checks the range.
void* Letter(char letter)
{
    return &g_letters[letter - 'a'];
}

// Walks the list both ways and checks that the two walks and the count
// agree, which catches a broken link in either direction.
std::string Contents(const CExoLinkedListInternal& list)
{
    std::string forward;
    // GetNext moves the position first and then answers the data there, so the head has to be read
    // with GetAtPos before the loop. The null check keeps an empty list from calling GetAtPos with
    // null, which would report a warning.
    CExoLinkedListPosition position = list.GetHeadPos();
    if (position != nullptr) {
        forward += *static_cast<char*>(list.GetAtPos(position));
        while (void* data = list.GetNext(position)) {
            forward += *static_cast<char*>(data);
        }
    }
    std::string backward;
    position = list.GetTailPos();
    if (position != nullptr) {
        // Inserting at the front turns the tail-to-head walk into head-to-tail order: c, b, a
        // builds "abc", directly comparable with the forward word.
        backward.insert(0, 1, *static_cast<char*>(list.GetAtPos(position)));
        while (void* data = list.GetPreviousg(position)) {
            backward.insert(0, 1, *static_cast<char*>(data));
        }
    }
    // These are EXPECT checks because a gtest ASSERT can only stand in a function that returns
    // void.
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.GetCount(), static_cast<int>(forward.size()));
    return forward;
}

void ExpectOneWarning(const std::string& output, const std::string& warning)
{
    const std::string::size_type first = output.find(warning);
    EXPECT_NE(first, std::string::npos) << output;
    // Searching again from first + 1 finds a repeat of the warning. If the first search failed,
    // npos + 1 wraps to 0 and the second search finds nothing either, so only the check above
    // fails.
    EXPECT_EQ(output.find(warning, first + 1), std::string::npos) << output;
}

// Warnings are reported through the base system object's log, which echoes
// them to the standard output.
class PublishedSystem {
public:
    PublishedSystem() { SetExoSystem(&m_system); }
    // The destructor body runs before m_system is destroyed, so the global pointer is cleared
    // while the object still exists.
    ~PublishedSystem() { SetExoSystem(nullptr); }

private:
    CExoSystem m_system;
};

// Builds the list by adding each letter at the tail, answering the positions.
std::vector<CExoLinkedListPosition> Fill(CExoLinkedListInternal& list, const std::string& letters)
{
    std::vector<CExoLinkedListPosition> positions;
    for (const char letter : letters) {
        positions.push_back(list.AddTail(Letter(letter)));
    }
    return positions;
}

TEST(CExoLinkedListInternalTest, AddsAtHeadTailAndBeforeAPosition)
{
    CExoLinkedListInternal list;
    const CExoLinkedListPosition c = list.AddTail(Letter('c'));
    EXPECT_EQ(list.GetHeadPos(), c);
    EXPECT_EQ(list.GetTailPos(), c);
    list.AddHead(Letter('a'));
    list.AddTail(Letter('e'));
    list.AddBefore(Letter('b'), c);
    const CExoLinkedListPosition d = list.AddBefore(Letter('d'), list.GetTailPos());
    EXPECT_EQ(list.GetAtPos(d), Letter('d'));
    EXPECT_EQ(Contents(list), "abcde");

    // Adding before the head must also move the list's head to the new node, a different path from
    // adding in the middle.
    const CExoLinkedListPosition head = list.AddBefore(Letter('f'), list.GetHeadPos());
    EXPECT_EQ(list.GetHeadPos(), head);
    EXPECT_EQ(Contents(list), "fabcde");
}

TEST(CExoLinkedListInternalTest, AddHeadToEmptyListMakesTheTailToo)
{
    CExoLinkedListInternal list;
    const CExoLinkedListPosition a = list.AddHead(Letter('a'));
    EXPECT_EQ(list.GetHeadPos(), a);
    EXPECT_EQ(list.GetTailPos(), a);
    EXPECT_EQ(Contents(list), "a");
}

TEST(CExoLinkedListInternalTest, RemoveRelinksNeighboursAndEnds)
{
    // The field removed is an index into before, and so into the positions from Fill. With "abc"
    // and 1, the node of 'b' goes and "ac" stays.
    struct Case {
        const char* name;
        std::string before;
        int removed;
        std::string after;
    };
    const Case cases[] = {
        {"head", "abc", 0, "bc"},
        {"middle", "abc", 1, "ac"},
        {"tail", "abc", 2, "ab"},
        {"only node", "a", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExoLinkedListInternal list;
        const std::vector<CExoLinkedListPosition> positions = Fill(list, c.before);
        EXPECT_EQ(list.Remove(positions[c.removed]), Letter(c.before[c.removed]));
        EXPECT_EQ(Contents(list), c.after);
        // Asking GetAtPos for the ends of an empty list would pass it null, so the emptied list is
        // checked by its null ends instead.
        if (c.after.empty()) {
            EXPECT_EQ(list.GetHeadPos(), nullptr);
            EXPECT_EQ(list.GetTailPos(), nullptr);
        } else {
            EXPECT_EQ(list.GetAtPos(list.GetHeadPos()), Letter(c.after.front()));
            EXPECT_EQ(list.GetAtPos(list.GetTailPos()), Letter(c.after.back()));
        }
    }
}

TEST(CExoLinkedListInternalTest, RemoveHeadAndTailTakeTheEnds)
{
    CExoLinkedListInternal list;
    Fill(list, "abc");
    EXPECT_EQ(list.RemoveHead(), Letter('a'));
    EXPECT_EQ(list.RemoveTail(), Letter('c'));
    EXPECT_EQ(Contents(list), "b");
    EXPECT_EQ(list.RemoveHead(), Letter('b'));
    EXPECT_EQ(list.GetHeadPos(), nullptr);
    EXPECT_EQ(list.GetTailPos(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);

    // A list emptied through RemoveHead has to accept new nodes, and emptying it through
    // RemoveTail must clear both ends as well.
    list.AddTail(Letter('d'));
    EXPECT_EQ(list.RemoveTail(), Letter('d'));
    EXPECT_EQ(list.GetHeadPos(), nullptr);
    EXPECT_EQ(list.GetTailPos(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CExoLinkedListInternalTest, SteppingPastEitherEndClearsThePosition)
{
    CExoLinkedListInternal list;
    Fill(list, "ab");
    // Stepping takes the position by reference. At an end it answers null and sets the position to
    // null, which is what stops loops written on the position.
    CExoLinkedListPosition position = list.GetTailPos();
    EXPECT_EQ(list.GetNext(position), nullptr);
    EXPECT_EQ(position, nullptr);
    position = list.GetHeadPos();
    EXPECT_EQ(list.GetPreviousg(position), nullptr);
    EXPECT_EQ(position, nullptr);
}

TEST(CExoLinkedListInternalTest, WalkCanRemoveTheCurrentNodeAfterSteppingPastIt)
{
    CExoLinkedListInternal list;
    Fill(list, "abcab");
    CExoLinkedListPosition position = list.GetHeadPos();
    while (position != nullptr) {
        const CExoLinkedListPosition current = position;
        // Step before removing: the next position is read from the current node, which must still
        // be linked at that moment. In "abcab" both 'a' nodes go, the first of them the head, and
        // "bcb" remains.
        list.GetNext(position);
        if (list.GetAtPos(current) == Letter('a')) {
            list.Remove(current);
        }
    }
    EXPECT_EQ(Contents(list), "bcb");
}

TEST(CExoLinkedListInternalTest, ContainsComparesDataPointers)
{
    CExoLinkedListInternal list;
    Fill(list, "ab");
    // Equal in value to the table's 'a' but at another address, so a search that compared
    // characters would wrongly find it.
    char anotherA = 'a';
    EXPECT_TRUE(list.Contains(Letter('b')));
    EXPECT_FALSE(list.Contains(&anotherA));
    EXPECT_FALSE(list.Contains(nullptr));
}

// Each misuse answers null, leaves the list as it was and reports exactly one
// warning naming the operation.
TEST(CExoLinkedListInternalTest, MisuseIsReportedOnceAndChangesNothing)
{
    const PublishedSystem system;
    struct Case {
        const char* warning;
        // Wrapping each call in a function gives the different signatures one shape. AddBefore
        // answers a position, hence the explicit void* return type, and the stepping calls need a
        // variable to bind their reference to.
        std::function<void*(CExoLinkedListInternal&)> call;
    };
    const Case cases[] = {
        {"CExoLinkedListInternal::AddBefore() Position parameter is NULL",
         [](CExoLinkedListInternal& list) -> void* { return list.AddBefore(Letter('h'), nullptr); }},
        {"CExoLinkedListInternal::GetAtPos() Position paramter is NULL",
         [](CExoLinkedListInternal& list) { return list.GetAtPos(nullptr); }},
        {"CExoLinkedListInternal::GetNext() Position paramter is NULL",
         [](CExoLinkedListInternal& list) {
             CExoLinkedListPosition position = nullptr;
             return list.GetNext(position);
         }},
        {"CExoLinkedListInternal::GetPreviousg() Position paramter is NULL",
         [](CExoLinkedListInternal& list) {
             CExoLinkedListPosition position = nullptr;
             return list.GetPreviousg(position);
         }},
        {"CExoLinkedListInternal::Remove() Position paramter is NULL",
         [](CExoLinkedListInternal& list) { return list.Remove(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        CExoLinkedListInternal list;
        Fill(list, "ab");
        // Capture starts after Fill and ends before Contents, so the output holds just what the
        // misused call wrote.
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.call(list), nullptr);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Contents(list), "ab");
        ExpectOneWarning(output, c.warning);
    }
}

TEST(CExoLinkedListInternalTest, RemovingFromAnEmptyListIsReportedOnce)
{
    const PublishedSystem system;
    struct Case {
        const char* warning;
        // Both removals share this signature, so a member pointer is enough to pick one for each
        // case.
        void* (CExoLinkedListInternal::*remove)();
    };
    const Case cases[] = {
        {"CExoLinkedListInternal::RemoveHead() Removing from empty List", &CExoLinkedListInternal::RemoveHead},
        {"CExoLinkedListInternal::RemoveTail() Removing from empty List", &CExoLinkedListInternal::RemoveTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        CExoLinkedListInternal list;
        testing::internal::CaptureStdout();
        EXPECT_EQ((list.*c.remove)(), nullptr);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetHeadPos(), nullptr);
        EXPECT_EQ(list.GetTailPos(), nullptr);
        ExpectOneWarning(output, c.warning);
    }
}

} // namespace
