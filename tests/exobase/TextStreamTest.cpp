/*
 * Exercises text streams that come either from provider hooks or from a disk file, and the line,
 * block and raw readers that work on them. The fixture installs a static in-memory provider as the
 * open and close hooks and resets its records before each test. Opening yields a stream and a size
 * value, and both go back together on closing, which lets the provider's records show what was
 * released. Open streams form a stack, so readers called without a stream depend on the order of
 * opening and closing.
 */
#include "exobase/TextStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/WinRuntime.h"

namespace {

// Ends in a separator because Base() appends the file name directly.
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\streamtest\\";

// Turns an engine path into one that std::filesystem can use. The check is an EXPECT because a
// fatal ASSERT can't be used in a function that returns a value.
std::filesystem::path DevicePath(const std::string& name)
{
    char path[Zel::kMaxPathBuffer];
    EXPECT_TRUE(Zel::TranslateWindowsPathChecked(name.c_str(), path, sizeof(path)));
    return path;
}

// A resource provider serving texts by "base.extension" (the extension as
// the opener gave it). Texts under a name starting with '~' are marked with
// the complemented size value.
struct Provider {
    static inline std::map<std::string, std::string> texts;
    static inline std::vector<std::string> requests;
    // Size values in the order in which the close hook received them.
    static inline std::vector<int> releasedSizeValues;
    // Buffers handed out and not yet given back; TearDown requires zero.
    static inline int outstanding = 0;

    static char* Open(const char* base, const char* extension, int* sizeValue, int)
    {
        // Recorded before the lookup, so requests that find nothing are listed too.
        requests.push_back(std::string(base) + "|" + extension);
        const auto found = texts.find(std::string(base) + "." + extension);
        if (found == texts.end()) {
            return nullptr;
        }
        const int size = static_cast<int>(found->second.size());
        *sizeValue = base[0] == '~' ? ~size : size;
        ++outstanding;
        // No terminator: a memory stream must stop at its size.
        char* data = new char[found->second.size() + 1];
        std::memcpy(data, found->second.data(), found->second.size());
        return data;
    }

    // Must release with delete[], since Open allocates with new[].
    static void Close(char* data, int sizeValue)
    {
        releasedSizeValues.push_back(sizeValue);
        --outstanding;
        delete[] data;
    }
};

class TextStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an interrupted earlier run may have left, so that a stale file can't satisfy
        // an open.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Provider::texts.clear();
        Provider::requests.clear();
        Provider::releasedSizeValues.clear();
        Provider::outstanding = 0;
        TextStreamOpenHook = &Provider::Open;
        TextStreamCloseHook = &Provider::Close;
    }

    void TearDown() override
    {
        EXPECT_EQ(Provider::outstanding, 0);
        // The hooks are global, so they are unset to keep later tests from reaching this provider.
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        std::filesystem::remove_all(m_folder);
    }

    void WriteFile(const std::string& name, const std::string& contents) const
    {
        // Binary mode keeps CR LF as written. The temporary stream is destroyed at the end of the
        // statement, so the contents are on disk before anyone opens the file.
        std::ofstream(m_folder / name, std::ios::binary) << contents;
    }

    static std::string Base(const char* name) { return kFolder + std::string(name); }

    // Opens the text from a file or from the provider, reads every line and
    // closes the stream.
    std::vector<std::string> ReadLines(const std::string& text, bool fromFile)
    {
        int sizeValue = 0;
        if (fromFile) {
            WriteFile("lines.txt", text);
        } else {
            Provider::texts["lines.txt"] = text;
        }
        // The string from Base() lives until the whole call is over, so its c_str() stays good
        // that long. A text left in the provider by an earlier memory read doesn't shadow the
        // file, because the file's base includes the folder and so gives another key.
        TextStream* stream = OpenTextStream(fromFile ? Base("lines").c_str() : "lines", "txt",
                                            &sizeValue, 0);
        EXPECT_NE(stream, nullptr);
        std::vector<std::string> lines;
        while (const char* line = ReadTextLine()) {
            // Copied at once, so the result doesn't depend on the returned pointer outliving the
            // next read.
            lines.emplace_back(line);
        }
        CloseTextStream(stream, sizeValue);
        return lines;
    }

    const std::filesystem::path m_folder = DevicePath(kFolder);
};

TEST_F(TextStreamTest, LinesKeepTheirEndingsAndOverLongOnesComeInPieces)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* label;
        std::string text;
        Lines fromMemory;
        Lines fromFile;
    };
    const std::string longMemoryLine(9000, 'm');
    const std::string longFileLine(5000, 'f');
    // Memory lines are cut after 8191 characters and file lines after 3999. The 9000-character
    // line therefore comes as 8191 and 809 from memory, but as 3999, 3999 and 1002 from a file,
    // with the line feed on the last piece. The 5000-character line is whole in memory and 3999
    // plus 1001 from a file.
    const Case cases[] = {
        {"last line without a line feed", "a\nbc", {"a\n", "bc"}, {"a\n", "bc"}},
        {"CR LF", "a\r\nb\r\n", {"a\r\n", "b\r\n"}, {"a\r\n", "b\r\n"}},
        {"empty lines", "\n\nx", {"\n", "\n", "x"}, {"\n", "\n", "x"}},
        {"nothing", "", {}, {}},
        {"memory line over its buffer", longMemoryLine + "\nz",
         {longMemoryLine.substr(0, 8191), longMemoryLine.substr(8191) + "\n", "z"},
         {longMemoryLine.substr(0, 3999), longMemoryLine.substr(3999, 3999),
          longMemoryLine.substr(7998) + "\n", "z"}},
        {"file line over its limit", longFileLine, {longFileLine},
         {longFileLine.substr(0, 3999), longFileLine.substr(3999)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadLines(c.text, false), c.fromMemory);
        EXPECT_EQ(ReadLines(c.text, true), c.fromFile);
    }
}

TEST_F(TextStreamTest, OpensTheProviderFirstThenTheFile)
{
    struct Case {
        const char* label;
        const char* base;
        const char* extension;
        int flags;
        const char* firstLine;
        // What the opener must report: 1 for a disk file, otherwise the provider's own value
        // unchanged. "from provider" with its line feed gives 14, and the marked text of seven
        // bytes gives ~7, which is -8.
        int sizeValue;
    };
    WriteFile("config.txt", "from disk\n");
    WriteFile("bare", "bare file\n");
    Provider::texts["served.txt"] = "from provider\n";
    Provider::texts["~marked.txt"] = "marked\n";
    // Named strings, because the case table keeps only their c_str() pointers.
    const std::string config = Base("config");
    const std::string bare = Base("bare");
    const std::string none = Base("none");
    const Case cases[] = {
        {"dotted extension", config.c_str(), ".txt", 0, "from disk\n", 1},
        {"plain extension", config.c_str(), "txt", 0, "from disk\n", 1},
        {"no extension", bare.c_str(), nullptr, 0, "bare file\n", 1},
        {"provider", "served", "txt", 0, "from provider\n", 14},
        {"provider only", "served", "txt", kTextStreamProviderOnly, "from provider\n", 14},
        {"complemented size", "~marked", "txt", 0, "marked\n", ~7},
        {"provider only, nothing served", config.c_str(), "txt", kTextStreamProviderOnly,
         nullptr, 0},
        {"missing", none.c_str(), "txt", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case, so the check at the end sees this case's release alone.
        Provider::releasedSizeValues.clear();
        int sizeValue = 0;
        TextStream* stream = OpenTextStream(c.base, c.extension, &sizeValue, c.flags);
        ASSERT_EQ(stream != nullptr, c.firstLine != nullptr);
        if (!stream) {
            continue;
        }
        EXPECT_EQ(sizeValue, c.sizeValue);
        EXPECT_STREQ(ReadTextLine(), c.firstLine);
        EXPECT_EQ(ReadTextLine(), nullptr);
        CloseTextStream(stream, sizeValue);
        // Works because no text served here is one byte long, so 1 can only mean a file.
        const bool fromProvider = c.sizeValue != 1;
        // The close hook must get back exactly what the open hook reported, once, and must not be
        // called for a file.
        EXPECT_EQ(Provider::releasedSizeValues,
                  fromProvider ? std::vector<int>{c.sizeValue} : std::vector<int>{});
    }
    // The provider sees every extension as the opener gave it.
    EXPECT_EQ(Provider::requests.front(), config + "|.txt");
    // The third case passed a null extension, which reaches the provider as an empty string.
    EXPECT_EQ(Provider::requests[2], bare + "|");
}

TEST_F(TextStreamTest, ReadersWorkOnTheTopStream)
{
    // With no stream open, the readers return null.
    EXPECT_EQ(ReadTextLine(), nullptr);
    EXPECT_EQ(ReadTextBlock(1), nullptr);
    Provider::texts["a.txt"] = "a1\na2\na3\n";
    Provider::texts["b.txt"] = "b1\nb2\n";
    int sizeA = 0;
    int sizeB = 0;
    TextStream* a = OpenTextStream("a", "txt", &sizeA, 0);
    EXPECT_STREQ(ReadTextLine(), "a1\n");
    TextStream* b = OpenTextStream("b", "txt", &sizeB, 0);
    EXPECT_STREQ(ReadTextLine(), "b1\n");
    // Reading from a named stream works below the top and moves that stream on, while a null
    // stream means the top one. Once b is closed, a is on top again and continues at its third
    // line.
    EXPECT_STREQ(ReadTextLineFrom(a), "a2\n");
    EXPECT_STREQ(ReadTextLineFrom(nullptr), "b2\n");
    CloseTextStream(b, sizeB);
    EXPECT_STREQ(ReadTextLine(), "a3\n");

    // A detached stream is no longer read, but still closed by its owner.
    DetachTextStream(a);
    // Detaching a second time must change nothing.
    DetachTextStream(a);
    EXPECT_EQ(ReadTextLineFrom(a), nullptr);
    CloseTextStream(a, sizeA);
    CloseTextStream(nullptr, 0);
    // b was closed first with its 6 bytes, then a with 9. Neither the detaching nor the closing of
    // a null stream released anything.
    EXPECT_EQ(Provider::releasedSizeValues, (std::vector<int>{6, 9}));
}

TEST_F(TextStreamTest, PushedFilesAreReadAndClosedLikeOpenedOnes)
{
    WriteFile("pushed.txt", "pushed\n");
    std::FILE* file = std::fopen((m_folder / "pushed.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    TextStream* stream = PushFileTextStream(file);
    EXPECT_STREQ(ReadTextLine(), "pushed\n");
    // The test never closes the file itself, as it now belongs to the stream. The 1 is the size
    // value that the opener reports for disk files.
    CloseTextStream(stream, 1);
}

TEST_F(TextStreamTest, BlocksNeverOutgrowTheLineBuffer)
{
    struct Case {
        const char* label;
        bool fromFile;
        int count;
        const char* block;
        int remainingAfterwards;
    };
    // A request beyond the remaining text is shortened to what is left, but one too large for the
    // buffer, or negative, returns null and consumes nothing, so all 10 digits remain. A count of
    // 0 from memory still takes one character, leaving 9.
    const Case cases[] = {
        {"memory", false, 4, "0123", 6},
        {"memory, more than remains", false, 20, "0123456789", 0},
        {"memory, none asked", false, 0, "0", 9},
        {"memory, over the buffer", false, 8192, nullptr, 10},
        {"file", true, 4, "0123", 6},
        {"file, more than remains", true, 20, "0123456789", 0},
        {"file, over the buffer", true, 500000, nullptr, 10},
        {"negative count", true, -1, nullptr, 10},
    };
    WriteFile("digits.txt", "0123456789");
    Provider::texts["digits.txt"] = "0123456789";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int sizeValue = 0;
        TextStream* stream = OpenTextStream(
            c.fromFile ? Base("digits").c_str() : "digits", "txt", &sizeValue, 0);
        ASSERT_NE(stream, nullptr);
        EXPECT_STREQ(ReadTextBlock(c.count), c.block);
        // What is left shows where the stream stands.
        const char* rest = ReadTextBlock(100);
        // Asking for 100 exceeds the ten digits, so the length is all that was left; a null result
        // counts as 0.
        EXPECT_EQ(rest ? static_cast<int>(std::strlen(rest)) : 0, c.remainingAfterwards);
        CloseTextStream(stream, sizeValue);
    }
}

TEST_F(TextStreamTest, RawBytesAreRefusedBeyondTheEnd)
{
    struct Case {
        const char* label;
        bool fromFile;
        int count;
        const char* bytes;
        const char* rest;
    };
    // Unlike blocks, raw reads are all or nothing: asking for 6 of 5 bytes returns null and leaves
    // the position alone, so the following line read still yields "abcde". A count of 0 also gives
    // null.
    const Case cases[] = {
        {"memory", false, 3, "abc", "de"},
        {"memory, everything", false, 5, "abcde", nullptr},
        {"memory, past the end", false, 6, nullptr, "abcde"},
        {"file", true, 3, "abc", "de"},
        {"file, everything", true, 5, "abcde", nullptr},
        {"file, past the end", true, 6, nullptr, "abcde"},
        {"nothing asked", true, 0, nullptr, "abcde"},
    };
    WriteFile("raw.bin", "abcde");
    Provider::texts["raw.bin"] = "abcde";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int sizeValue = 0;
        TextStream* stream =
            OpenTextStream(c.fromFile ? Base("raw").c_str() : "raw", "bin", &sizeValue, 0);
        ASSERT_NE(stream, nullptr);
        char* bytes = ReadTextBytes(c.count, stream);
        ASSERT_EQ(bytes != nullptr, c.bytes != nullptr);
        if (bytes) {
            // Compared by length, so no terminator is expected after the bytes.
            EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(c.count)), c.bytes);
        }
        // Also called with null, in the cases where the read was refused.
        FreeTextBytes(stream, bytes);
        EXPECT_STREQ(ReadTextLine(), c.rest);
        CloseTextStream(stream, sizeValue);
    }
    EXPECT_EQ(ReadTextBytes(1, nullptr), nullptr);
}

} // namespace
