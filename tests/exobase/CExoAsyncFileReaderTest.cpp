// The read-ahead worker: reads handed over one after another all complete,
// a read waits in the worker while the caller goes on, the reader ends
// promptly whether idle or just after a read, and without a platform to run
// the worker on the read is done at once.
#include "exobase/CExoAsyncFileReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformCore.h"

namespace {

class CExoAsyncFileReaderTest : public testing::Test {
protected:
    void SetUp() override { Zel::StartPlatform(nullptr); }
};

// Waits for the worker, not for time to pass; a lost wake-up shows as the
// test's time-out.
void WaitUntilDone(const CExoAsyncFileReader& reader)
{
    while (!reader.IsDone()) {
        std::this_thread::yield();
    }
}

std::FILE* FileHolding(const std::string& bytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

TEST_F(CExoAsyncFileReaderTest, ReadsHandedOverInTurnAllComplete)
{
    struct Case {
        std::size_t itemSize;
        std::size_t count;
        std::size_t bytesRead;
        std::string read;
    };
    // The file holds "abcdefghij".
    const Case cases[] = {
        {1, 4, 4, "abcd"},
        {2, 3, 6, "abcdef"},
        // Only whole items count at the end of the file.
        {4, 3, 8, "abcdefgh"},
        {1, 20, 10, "abcdefghij"},
        {3, 0, 0, ""},
    };
    CExoAsyncFileReader reader;
    EXPECT_FALSE(reader.IsDone());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemSize << " x " << c.count);
        std::FILE* file = FileHolding("abcdefghij");
        std::vector<char> buffer(c.itemSize * c.count);
        reader.ReadAsync(file, buffer.data(), c.itemSize, c.count);
        WaitUntilDone(reader);
        ASSERT_EQ(reader.GetBytesRead(), c.bytesRead);
        EXPECT_EQ(std::string(buffer.data(), c.bytesRead), c.read);
        std::fclose(file);
    }

    // A null stream reads nothing and is still done.
    char untouched = 'x';
    reader.ReadAsync(nullptr, &untouched, 1, 1);
    WaitUntilDone(reader);
    EXPECT_EQ(reader.GetBytesRead(), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(CExoAsyncFileReaderTest, ManyReadsInQuickSuccessionLoseNoWakeUp)
{
    constexpr int kReads = 500;
    std::string contents;
    for (int i = 0; i < kReads; ++i) {
        contents += static_cast<char>('a' + i % 26);
    }
    std::FILE* file = FileHolding(contents);
    CExoAsyncFileReader reader;
    std::string read;
    for (int i = 0; i < kReads; ++i) {
        char byte = 0;
        reader.ReadAsync(file, &byte, 1, 1);
        WaitUntilDone(reader);
        read += byte;
    }
    EXPECT_EQ(read, contents);
    std::fclose(file);
}

TEST_F(CExoAsyncFileReaderTest, ReadAsyncReturnsWhileTheReadWaitsForData)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* source = ::fdopen(ends[0], "rb");
    ASSERT_NE(source, nullptr);
    char buffer[5] = {};
    {
        CExoAsyncFileReader reader;
        reader.ReadAsync(source, buffer, 1, 4);
        // Nothing has been written yet, so the worker is still in its read.
        EXPECT_FALSE(reader.IsDone());
        ASSERT_EQ(::write(ends[1], "wxyz", 4), 4);
        WaitUntilDone(reader);
        EXPECT_EQ(reader.GetBytesRead(), 4u);
    }
    EXPECT_STREQ(buffer, "wxyz");
    std::fclose(source);
    ::close(ends[1]);
}

TEST_F(CExoAsyncFileReaderTest, EndsWhetherIdleOrJustAfterARead)
{
    // Each destruction must return; a quit that never reaches the worker
    // hangs here.
    for (int i = 0; i < 50; ++i) {
        CExoAsyncFileReader idle;
    }
    std::FILE* file = FileHolding("abc");
    for (int i = 0; i < 50; ++i) {
        CExoAsyncFileReader reader;
        char bytes[3] = {};
        std::rewind(file);
        reader.ReadAsync(file, bytes, 1, 3);
        WaitUntilDone(reader);
    }
    std::fclose(file);
}

TEST_F(CExoAsyncFileReaderTest, AReadTheCallerPerformedIsDoneWithItsBytes)
{
    CExoAsyncFileReader reader;
    std::FILE* file = FileHolding("abc");
    char bytes[3] = {};
    reader.ReadAsync(file, bytes, 1, 3);
    WaitUntilDone(reader);
    reader.CompleteAsync(40);
    EXPECT_TRUE(reader.IsDone());
    EXPECT_EQ(reader.GetBytesRead(), 40u);
    std::fclose(file);
}

TEST_F(CExoAsyncFileReaderTest, WithoutAWorkerTheReadIsDoneAtOnce)
{
    Zel::ShutdownPlatform();
    {
        CExoAsyncFileReader reader;
        std::FILE* file = FileHolding("abc");
        char bytes[4] = {};
        reader.ReadAsync(file, bytes, 1, 3);
        EXPECT_TRUE(reader.IsDone());
        EXPECT_EQ(reader.GetBytesRead(), 3u);
        EXPECT_STREQ(bytes, "abc");
        std::fclose(file);
    }
    Zel::StartPlatform(nullptr);
}

} // namespace
