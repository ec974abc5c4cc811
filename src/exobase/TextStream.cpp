#include "exobase/TextStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinRuntime.h"

struct TextStream {
    // Null for a memory stream.
    std::FILE* file = nullptr;
    // The next unread byte of a memory stream and the bytes left after it.
    char* cursor = nullptr;
    int remaining = 0;
    int lineBufferSize = 0;
    // The provider's block, handed back on close.
    char* providerData = nullptr;
    // Allocated at lineBufferSize on first use.
    std::unique_ptr<char[]> lineBuffer;
};

TextStreamOpenFunction TextStreamOpenHook = nullptr;
TextStreamCloseFunction TextStreamCloseHook = nullptr;

namespace {

constexpr int kFileLineBufferSize = 500000;
constexpr int kMemoryLineBufferSize = 8192;
// The C library's line read of a file takes at most this many bytes,
// terminator included.
constexpr int kFileLineLimit = 4000;
// The size value OpenTextStream reports for a file.
constexpr int kFileSizeValue = 1;

// Every open stream in opening order; the last is the top.
std::vector<TextStream*>& StreamStack()
{
    static std::vector<TextStream*> stack;
    return stack;
}

TextStream* Top()
{
    const std::vector<TextStream*>& stack = StreamStack();
    return stack.empty() ? nullptr : stack.back();
}

bool IsOnStack(const TextStream* stream)
{
    const std::vector<TextStream*>& stack = StreamStack();
    return std::find(stack.begin(), stack.end(), stream) != stack.end();
}

// The stack holds the stream until CloseTextStream frees it.
TextStream* Push(std::unique_ptr<TextStream> stream)
{
    StreamStack().push_back(stream.get());
    return stream.release();
}

void RemoveLastOccurrence(const TextStream* stream)
{
    std::vector<TextStream*>& stack = StreamStack();
    const auto found = std::find(stack.rbegin(), stack.rend(), stream);
    if (found != stack.rend()) {
        stack.erase(std::next(found).base());
    }
}

char* LineBuffer(TextStream& stream)
{
    if (!stream.lineBuffer) {
        stream.lineBuffer =
            std::make_unique<char[]>(static_cast<std::size_t>(stream.lineBufferSize));
    }
    return stream.lineBuffer.get();
}

TextStream* PushMemoryStream(char* data, int sizeValue)
{
    auto stream = std::make_unique<TextStream>();
    stream->cursor = data;
    stream->remaining = sizeValue >= 0 ? sizeValue : ~sizeValue;
    stream->lineBufferSize = kMemoryLineBufferSize;
    stream->providerData = data;
    return Push(std::move(stream));
}

// Copies count bytes from the cursor into the line buffer, terminates them
// and moves the cursor past them.
char* TakeMemoryBytes(TextStream& stream, int count)
{
    char* buffer = LineBuffer(stream);
    std::memcpy(buffer, stream.cursor, static_cast<std::size_t>(count));
    buffer[count] = '\0';
    stream.cursor += count;
    stream.remaining -= count;
    return buffer;
}

char* ReadMemoryLine(TextStream& stream)
{
    if (stream.remaining <= 0) {
        return nullptr;
    }
    // Room for the terminator is kept, so an over-long line is cut here and
    // its rest read as the next line.
    const int limit = std::min(stream.remaining, stream.lineBufferSize - 1);
    const auto* lineFeed = static_cast<const char*>(
        std::memchr(stream.cursor, '\n', static_cast<std::size_t>(limit)));
    const int count = lineFeed ? static_cast<int>(lineFeed - stream.cursor) + 1 : limit;
    return TakeMemoryBytes(stream, count);
}

// The bytes of the file from its position to its end; -1 when unknown.
long BytesLeftInFile(std::FILE* file)
{
    const long position = std::ftell(file);
    const long length = Zel::GetFileLength(file);
    return position < 0 || length < position ? -1 : length - position;
}

} // namespace

TextStream* OpenTextStream(const char* baseName, const char* extension, int* sizeValue,
                           int flags)
{
    if (!baseName) {
        return nullptr;
    }
    if (!extension) {
        extension = "";
    }
    if (TextStreamOpenHook) {
        int providerSize = 0;
        if (char* data = TextStreamOpenHook(baseName, extension, &providerSize, flags)) {
            if (sizeValue) {
                *sizeValue = providerSize;
            }
            return PushMemoryStream(data, providerSize);
        }
    }
    if (flags & kTextStreamProviderOnly) {
        return nullptr;
    }

    // An empty extension adds no dot: the Windows file calls the readers
    // were written for drop a trailing dot from a name.
    std::string path = baseName;
    if (extension[0] != '\0' && extension[0] != '.') {
        path += '.';
    }
    path += extension;
    std::FILE* file = Zel::fopen(path.c_str(), "rb");
    if (!file) {
        return nullptr;
    }
    if (sizeValue) {
        *sizeValue = kFileSizeValue;
    }
    return PushFileTextStream(file);
}

TextStream* PushFileTextStream(std::FILE* file)
{
    auto stream = std::make_unique<TextStream>();
    stream->file = file;
    stream->lineBufferSize = kFileLineBufferSize;
    return Push(std::move(stream));
}

void DetachTextStream(TextStream* stream)
{
    RemoveLastOccurrence(stream);
}

void CloseTextStream(TextStream* stream, int sizeValue)
{
    if (!stream) {
        return;
    }
    if (stream->file) {
        std::fclose(stream->file);
    } else if (TextStreamCloseHook && stream->providerData) {
        TextStreamCloseHook(stream->providerData, sizeValue);
    }
    RemoveLastOccurrence(stream);
    delete stream;
}

char* ReadTextLine()
{
    return ReadTextLineFrom(nullptr);
}

char* ReadTextLineFrom(TextStream* stream)
{
    if (!stream) {
        stream = Top();
    }
    if (!stream || !IsOnStack(stream)) {
        return nullptr;
    }
    if (!stream->file) {
        return ReadMemoryLine(*stream);
    }
    return std::fgets(LineBuffer(*stream), kFileLineLimit, stream->file);
}

char* ReadTextBlock(int count)
{
    TextStream* stream = Top();
    // The bytes and their terminator must fit the line buffer.
    if (!stream || count < 0 || count >= stream->lineBufferSize) {
        return nullptr;
    }
    if (stream->file) {
        char* buffer = LineBuffer(*stream);
        const std::size_t read =
            std::fread(buffer, 1, static_cast<std::size_t>(count), stream->file);
        buffer[read] = '\0';
        return buffer;
    }
    if (stream->remaining <= 0) {
        return nullptr;
    }
    return TakeMemoryBytes(*stream, std::max(1, std::min(count, stream->remaining)));
}

char* ReadTextBytes(int count, TextStream* stream)
{
    if (!stream || count <= 0) {
        return nullptr;
    }
    if (!stream->file) {
        if (count > stream->remaining) {
            return nullptr;
        }
        char* bytes = stream->cursor;
        stream->cursor += count;
        stream->remaining -= count;
        return bytes;
    }
    // Measured first, so that a count taken from damaged data cannot force a
    // huge allocation.
    const long left = BytesLeftInFile(stream->file);
    if (left < count) {
        return nullptr;
    }
    auto bytes = std::make_unique<char[]>(static_cast<std::size_t>(count));
    if (std::fread(bytes.get(), 1, static_cast<std::size_t>(count), stream->file) !=
        static_cast<std::size_t>(count)) {
        return nullptr;
    }
    // Released by FreeTextBytes.
    return bytes.release();
}

void FreeTextBytes(TextStream* stream, char* bytes)
{
    if (stream && stream->file) {
        delete[] bytes;
    }
}

TextStream* GetTopTextStream()
{
    return Top();
}

TextStream* PushTextMemoryStream(const char* text, int length)
{
    if (!text || length < 0) {
        return nullptr;
    }
    TextStream* stream = PushMemoryStream(const_cast<char*>(text), length);
    stream->providerData = nullptr;
    return stream;
}
