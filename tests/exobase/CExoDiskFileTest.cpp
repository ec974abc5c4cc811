/*
 * Checks the disk file class against real files in a folder reached through an alias. The first
 * tests cover name lookup, plain reading and writing, and the choice between an archive and its
 * packed form. The later ones inject the open and sleep calls, so that transfers fail a set number
 * of times and the retry loop can be followed through its pauses, reopen modes and error text.
 * That text is gathered outside the file object, so tests take it after the calls they check.
 */
#include "exobase/CExoDiskFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "exobase/CExoAsyncFileReader.h"
#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "platform/WinRuntime.h"
#include "support/AliasedFolderFixture.h"

namespace {

constexpr std::uint16_t kTypeTga = 3;
constexpr std::uint16_t kTypeDak = 9998;
constexpr std::uint16_t kTypeErf = 9997;
// Error messages name a file by this unresolved form, so the retry tests build their expected path
// from it and not from the real folder.
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\disktest";

class DiskFileTest : public Zel::Test::AliasedFolderFixture {
protected:
    DiskFileTest() : AliasedFolderFixture("DISK", kFolder) {}

    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        // Discards text left by earlier tests, since some tests below expect none at all.
        TakeFileErrorText();
    }

    // Reads from the current position, at most 1000 bytes, and gives an empty string for a file
    // that did not open.
    static std::string ReadAll(CExoDiskFile& file)
    {
        CExoText text;
        file.ReadText(text, 1000);
        return text.GetChars();
    }
};

TEST_F(DiskFileTest, OpensAnAliasedNameWithTheExtensionOfItsType)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        bool opens;
    };
    // The alias and the file name match in any case. Without a type no extension is added, so
    // "DISK:image" finds nothing although image.tga exists; an unknown alias or none at all fails
    // too.
    const Case cases[] = {
        {"DISK:image", kTypeTga, true},
        {"disk:IMAGE", kTypeTga, true},
        {"DISK:image.tga", kResourceTypeNone, true},
        {"DISK:image", kResourceTypeNone, false},
        {"DISK:missing", kTypeTga, false},
        {"NOPE:image", kTypeTga, false},
        {"image", kTypeTga, false},
    };
    WriteFile("image.tga", "pixels");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExoDiskFile file(c.name, c.type, "rb");
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(ReadAll(file), c.opens ? "pixels" : "");
    }
}

TEST_F(DiskFileTest, AFileThatDidNotOpenAnswersZeroOrFalse)
{
    CExoDiskFile file("DISK:missing", kTypeTga, "rb");
    char buffer[4] = {};
    CExoText text("old");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.IsPackedVariant());
    EXPECT_FALSE(file.Flush());
    EXPECT_EQ(file.GetOffset(), 0);
    // The size is -1 and not 0, which tells an unopened file from an empty one.
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_FALSE(file.Seek(0, SEEK_SET));
    EXPECT_EQ(file.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Write("data", 1, 4), 0u);
    EXPECT_EQ(file.ReadText(text, 4), 0u);
    EXPECT_EQ(file.WriteCString("data"), 0u);
    // Neither the failed open nor the calls on the unopened file count as transfer errors, so
    // nothing is logged.
    EXPECT_TRUE(TakeFileErrorText().IsEmpty());
}

TEST_F(DiskFileTest, WritesSeeksAndReadsBack)
{
    {
        // The inner scope closes the file, so that buffered bytes are on disk before it is opened
        // again for reading.
        CExoDiskFile file("DISK:notes", 10, "wb");
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.WriteCString("abc"), 3u);
        EXPECT_EQ(file.WriteText(CExoText("defg")), 4u);
        // The length is explicit, so the zero byte is written like any other and the offset
        // becomes 3 + 4 + 2 = 9.
        EXPECT_EQ(file.Write("\0\1", 1, 2), 2u);
        EXPECT_EQ(file.GetOffset(), 9);
    }
    CExoDiskFile file("DISK:notes", 10, "rb");
    // Moving off the start first shows that GetSize keeps the position: the offset must still be 2
    // afterwards.
    EXPECT_TRUE(file.Seek(2, SEEK_SET));
    EXPECT_EQ(file.GetSize(), 9);
    EXPECT_EQ(file.GetOffset(), 2);

    CExoText text;
    EXPECT_EQ(file.ReadText(text, 4), 4u);
    EXPECT_STREQ(text.GetChars(), "cdef");
    EXPECT_TRUE(file.SeekEnd());
    EXPECT_EQ(file.GetOffset(), 9);
    // A read at the end also clears the text, which still held "cdef".
    EXPECT_EQ(file.ReadText(text, 10), 0u);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(file.SeekBeginning());
    char buffer[6] = {};
    // Read answers in bytes, not items: three items of two give 6. The second call finds three
    // bytes left, which make one whole item, so it gives 2.
    EXPECT_EQ(file.Read(buffer, 2, 3), 6u);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    // Only whole items count.
    EXPECT_EQ(file.Read(buffer, 2, 3), 2u);
}

TEST_F(DiskFileTest, ReadTextStopsAtTheEndOfTheFile)
{
    WriteFile("four.txt", "1234");
    CExoDiskFile file("DISK:four", 10, "rb");
    CExoText text;
    EXPECT_EQ(file.ReadText(text, 10), 4u);
    EXPECT_STREQ(text.GetChars(), "1234");
}

// Reads of an archive take its packed form when one lies beside it; writes
// and names that only contain an archive extension never do.
TEST_F(DiskFileTest, PackedVariantsReplaceArchivesOnlyForReads)
{
    struct Case {
        const char* label;
        const char* name;
        std::uint16_t type;
        const char* mode;
        bool packed;
        const char* contents;
    };
    // A read turns .dak into .dzk and .erf into .ezf, and works even when only the packed file
    // exists. Modes with a plus can write and stay with the plain file. The extension is compared
    // by exact case, so x.DAK still finds x.dak on disk but does not lead to the packed form.
    const Case cases[] = {
        {"dak read", "DISK:x", kTypeDak, "rb", true, "packed dak"},
        {"erf read", "DISK:x", kTypeErf, "rb", true, "packed erf"},
        {"text read", "DISK:x", kTypeDak, "r", true, "packed dak"},
        {"only the packed one", "DISK:y", kTypeDak, "rb", true, "packed y"},
        {"update", "DISK:x", kTypeDak, "r+b", false, "plain dak"},
        {"append", "DISK:x", kTypeDak, "a+b", false, "plain dak"},
        {"folder named like an archive", "DISK:a.dak\\z", kTypeTga, "rb", false, "plain z"},
        {"extension that starts alike", "DISK:x.dakota", kResourceTypeNone, "rb", false,
         "plain dakota"},
        {"other case", "DISK:x.DAK", kResourceTypeNone, "rb", false, "plain dak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(m_folder);
        WriteFile("x.dak", "plain dak");
        WriteFile("x.dzk", "packed dak");
        WriteFile("x.erf", "plain erf");
        WriteFile("x.ezf", "packed erf");
        WriteFile("y.dzk", "packed y");
        WriteFile("a.dak/z.tga", "plain z");
        // This file and x.dzkota are decoys: replacing the extension anywhere in the path, and not
        // just at its end, would open one of them.
        WriteFile("a.dzk/z.tga", "packed z");
        WriteFile("x.dakota", "plain dakota");
        WriteFile("x.dzkota", "packed dakota");

        CExoDiskFile file(c.name, c.type, c.mode);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.IsPackedVariant(), c.packed);
        EXPECT_EQ(ReadAll(file), c.contents);
    }
}

TEST_F(DiskFileTest, WritingAnArchiveNeverTouchesItsPackedForm)
{
    // Only the packed form exists at first, so following it as a read does would overwrite it; the
    // write has to create x.dak beside it.
    WriteFile("x.dzk", "packed");
    {
        CExoDiskFile file("DISK:x", kTypeDak, "wb");
        EXPECT_FALSE(file.IsPackedVariant());
        EXPECT_EQ(file.WriteCString("new"), 3u);
    }
    EXPECT_EQ(ReadFile("x.dak"), "new");
    EXPECT_EQ(ReadFile("x.dzk"), "packed");
}

// Streams whose transfers fail on demand, over the real file, so that the
// retries meet real error flags, reopen modes and file contents.
class FailingStreams {
public:
    // Counts the coming transfers that are to fail; each failure uses one up. The counts live here
    // and not in the stream, so they carry on across a reopen.
    int readFailures = 0;
    int writeFailures = 0;
    // Opens after this many succeed; negative for never.
    int opensBeforeFailure = -1;
    std::vector<std::string> openModes;
    std::vector<std::uint32_t> sleeps;

    // The calls capture this object and each open stream points back to it, so it must outlive the
    // file; the tests declare it first for that reason. Sleeps are only recorded, otherwise ten
    // retries of 500 milliseconds would take five seconds.
    CExoDiskFileCalls Calls()
    {
        return {[this](const char* path, const char* mode) { return Open(path, mode); },
                [this](std::uint32_t milliseconds) { sleeps.push_back(milliseconds); }};
    }

private:
    // Made for each successful open and deleted by Close, so a retry that reopens the file gets a
    // new one.
    struct Cookie {
        FailingStreams* owner;
        std::FILE* file;
    };

    std::FILE* Open(const char* path, const char* mode)
    {
        // Noted before the open can be refused, so refused attempts are counted as well.
        openModes.emplace_back(mode);
        // A start value of 2 lets two opens through and refuses from the third on, as it stays at
        // 0. A start of -1 moves away from 0 and does not refuse.
        if (opensBeforeFailure == 0) {
            return nullptr;
        }
        --opensBeforeFailure;
        std::FILE* file = Zel::fopen(path, mode);
        if (!file) {
            return nullptr;
        }
        const cookie_io_functions_t calls = {&Read, &Write, &Seek, &Close};
        std::FILE* stream = fopencookie(new Cookie{this, file}, mode, calls);
        // Unbuffered, so that every transfer reaches the cookie at once.
        setvbuf(stream, nullptr, _IONBF, 0);
        return stream;
    }

    static ssize_t Read(void* cookie, char* buffer, std::size_t size)
    {
        auto* self = static_cast<Cookie*>(cookie);
        if (self->owner->readFailures > 0) {
            --self->owner->readFailures;
            // The negative result sets the stream's error flag, whereas the end of the file
            // returns 0; this difference decides whether a short read is retried.
            return -1;
        }
        return static_cast<ssize_t>(std::fread(buffer, 1, size, self->file));
    }

    // A failing write gets half of the bytes out, as a full disk would.
    static ssize_t Write(void* cookie, const char* buffer, std::size_t size)
    {
        auto* self = static_cast<Cookie*>(cookie);
        const bool fails = self->owner->writeFailures > 0;
        if (fails) {
            --self->owner->writeFailures;
        }
        // For "BODY" this lets "BO" through. A short count, not a negative one, is how a cookie's
        // write function reports an error.
        const std::size_t count = fails ? size / 2 : size;
        return static_cast<ssize_t>(std::fwrite(buffer, 1, count, self->file));
    }

    static int Seek(void* cookie, off64_t* position, int origin)
    {
        auto* self = static_cast<Cookie*>(cookie);
        // The stream expects the resulting absolute position back through the pointer, and the
        // offset passed in may be relative to the current position or the end, so it is asked of
        // the file after the move.
        if (fseeko(self->file, *position, origin) != 0) {
            return -1;
        }
        *position = ftello(self->file);
        return 0;
    }

    static int Close(void* cookie)
    {
        auto* self = static_cast<Cookie*>(cookie);
        const int result = std::fclose(self->file);
        delete self;
        return result;
    }
};

TEST_F(DiskFileTest, FailedReadsAreRetriedFromTheSamePosition)
{
    struct Case {
        int failures;
        int opensBeforeFailure;
        std::size_t bytes;
        int attempts;
        bool openAfterwards;
        const char* lastLine;
    };
    // The first read plus ten retries make eleven tries, so ten failures still recover and eleven
    // give up with 0 bytes but an open file. In the last row the constructor and the first reopen
    // use up both permitted opens; the second reopen is refused and the file stays closed.
    const Case cases[] = {
        {1, -1, 4, 1, true, "FAILED READ (%s) - ATTEMPT 0 - Asked for 4 bytes got 0 bytes\n"},
        {10, -1, 4, 10, true, "FAILED READ (%s) - ATTEMPT 9 - Asked for 4 bytes got 0 bytes\n"},
        {11, -1, 0, 10, true, "FAILED READ (%s) - ATTEMPT 9 - Asked for 4 bytes got 0 bytes\n"},
        {2, 2, 0, 2, false, "File handle failed to reopen\n"},
    };
    WriteFile("data.txt", "skipBODY");
    const std::string path = kFolder + std::string("\\data.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        FailingStreams streams;
        streams.opensBeforeFailure = c.opensBeforeFailure;
        CExoDiskFile file("DISK:data", 10, "rb", streams.Calls());
        ASSERT_TRUE(file.Seek(4, SEEK_SET));
        // Set only after the open and the seek, so that the failures fall on the read under test.
        streams.readFailures = c.failures;

        char buffer[5] = {};
        EXPECT_EQ(file.Read(buffer, 1, 4), c.bytes);
        // The file holds "skipBODY", so a retry that did not return to position 4 after reopening
        // would deliver "skip".
        EXPECT_EQ(std::string(buffer), c.bytes ? "BODY" : "");
        EXPECT_EQ(file.IsOpen(), c.openAfterwards);
        // The vector holds one 500 for each attempt, so every failed try is followed by one pause,
        // including the last before giving up.
        EXPECT_EQ(streams.sleeps, std::vector<std::uint32_t>(c.attempts, 500));
        // One more than the attempts, for the constructor's own open.
        EXPECT_EQ(streams.openModes.size(), static_cast<std::size_t>(c.attempts + 1));
        EXPECT_EQ(streams.openModes.back(), "rb");

        const std::string text = TakeFileErrorText().GetChars();
        CExoText lastLine;
        lastLine.Format(c.lastLine, path.c_str());
        EXPECT_TRUE(text.ends_with(lastLine.GetChars())) << text;
    }
}

TEST_F(DiskFileTest, RetriedWritesKeepWhatWasWrittenBefore)
{
    struct Case {
        const char* mode;
        int failures;
        std::size_t bytes;
        const char* contents;
        const char* lastLines;
    };
    // Each failure leaves "BO" at position 6. The retry goes back there and writes all four bytes,
    // which yields HEADERBODY and not HEADERBOBODY. After eleven failures the two bytes of the
    // last try remain and are reported as written.
    const Case cases[] = {
        {"wb", 1, 4, "HEADERBODY",
         "FAILED WRITE (%s) - ATTEMPT 0 - Tried to write 4 bytes at position 6, actually wrote "
         "2 bytes\nFile write recovered.\n"},
        {"ab", 1, 4, "HEADERBODY",
         "FAILED WRITE (%s) - ATTEMPT 0 - Tried to write 4 bytes at position 6, actually wrote "
         "2 bytes\nFile write recovered.\n"},
        {"wb", 11, 2, "HEADERBO",
         "FAILED WRITE (%s) - ATTEMPT 9 - Tried to write 4 bytes at position 6, actually wrote "
         "2 bytes\nFile write failed.  Giving up\n"},
    };
    const std::string path = kFolder + std::string("\\out.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + std::to_string(c.failures));
        // Without this the append row would add to the file left by the row before.
        std::filesystem::remove(m_folder / "out.txt");
        {
            FailingStreams streams;
            CExoDiskFile file("DISK:out", 10, c.mode, streams.Calls());
            ASSERT_EQ(file.WriteCString("HEADER"), 6u);
            streams.writeFailures = c.failures;
            EXPECT_EQ(file.WriteCString("BODY"), c.bytes);
            // The reopen must not use the original mode: "wb" would cut off HEADER, and "ab" would
            // place the retry after the partial bytes.
            EXPECT_EQ(streams.openModes.back(), "r+b");
        }
        EXPECT_EQ(ReadFile("out.txt"), c.contents);
        const std::string text = TakeFileErrorText().GetChars();
        CExoText lastLines;
        lastLines.Format(c.lastLines, path.c_str());
        EXPECT_TRUE(text.ends_with(lastLines.GetChars())) << text;
    }
}

TEST_F(DiskFileTest, ARetryReopensThePackedFormItRead)
{
    WriteFile("x.dak", "plain");
    WriteFile("x.dzk", "packed");
    FailingStreams streams;
    CExoDiskFile file("DISK:x", kTypeDak, "rb", streams.Calls());
    streams.readFailures = 1;
    char buffer[7] = {};
    EXPECT_EQ(file.Read(buffer, 1, 6), 6u);
    EXPECT_STREQ(buffer, "packed");
    // The message names the packed file, so the retry works from the path that was really opened;
    // deriving it again from the type would risk switching to x.dak and its different bytes.
    EXPECT_NE(std::string(TakeFileErrorText().GetChars()).find("x.dzk"), std::string::npos);
}

TEST_F(DiskFileTest, ShortReadsAtTheEndAreNotRetried)
{
    WriteFile("short.txt", "ab");
    FailingStreams streams;
    CExoDiskFile file("DISK:short", 10, "rb", streams.Calls());
    char buffer[4] = {};
    // Two bytes followed by the end of the file set no error flag, so the short count is the
    // answer, without a pause or a message.
    EXPECT_EQ(file.Read(buffer, 1, 4), 2u);
    EXPECT_TRUE(streams.sleeps.empty());
    EXPECT_TRUE(TakeFileErrorText().IsEmpty());
}

TEST_F(DiskFileTest, AsynchronousReadsFinishOnTheWorker)
{
    WriteFile("async.txt", "worker bytes");
    // The read has to complete with no reader registered as well as with one.
    for (const bool withReader : {false, true}) {
        SCOPED_TRACE(withReader);
        std::unique_ptr<CExoAsyncFileReader> reader;
        if (withReader) {
            reader = std::make_unique<CExoAsyncFileReader>();
            SetExoAsyncFileReader(reader.get());
        }
        CExoDiskFile file("DISK:async", 10, "rb");
        char buffer[13] = {};
        file.ReadAsync(buffer, 1, 12);
        // The worker may write to the buffer until the read is done, so the buffer must stay alive
        // and is looked at only after this loop.
        while (!file.IsAsyncReadDone()) {
            std::this_thread::yield();
        }
        EXPECT_STREQ(buffer, "worker bytes");
        // The registration holds a plain pointer, so it is withdrawn before the reader is
        // destroyed at the end of this pass.
        SetExoAsyncFileReader(nullptr);
    }
}

} // namespace
