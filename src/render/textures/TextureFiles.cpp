/*
 * Loads whole loose image files into memory, checks each header against the bytes present, and
 * hands back a new[] copy of the pixel data without the header; it also writes uncompressed TGA
 * files. The readers share one path: find and read the file, parse the header, then fill the
 * outputs and copy. Outputs are assigned after the header has passed, so a null answer leaves the
 * caller's variables as they were. A file that cannot be opened or read gives null silently, while
 * a refused header also logs a warning. The hook variables are the state kept between calls.
 */
#include "render/textures/TextureFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exobase/CExoSystem.h"
#include "exobase/CExoText.h"
#include "exobase/FileUtilities.h"
#include "platform/WinRuntime.h"
#include "resources/ByteReader.h"
#include "resources/TextureFileFormats.h"

namespace {

// Byte offsets into the TGA header. Type and depth take one byte each; width and height take two,
// low byte first.
constexpr std::uint64_t kTgaHeaderSize = 18;
constexpr std::uint64_t kTgaTypeOffset = 2;
constexpr std::uint64_t kTgaWidthOffset = 12;
constexpr std::uint64_t kTgaHeightOffset = 14;
constexpr std::uint64_t kTgaDepthOffset = 16;
constexpr std::uint8_t kTgaTypeTrueColour = 2;
// Types 9 to 11 are run-length coded.
constexpr std::uint8_t kTgaFirstRunLengthType = 9;

constexpr const char* kApplicationFolder = "{kApplicationSupportFolderType}\\";

// Lets OpenTPCHook be called without a null test before a provider is installed; none of the
// outputs are written.
std::uint8_t* NoTPCFile(const char*, int*, int*, int*, int*, int*, int*, float*, int*)
{
    return nullptr;
}

// __LINE__ here is the same for every warning, so the function name passed in is what tells the
// callers apart in the log.
void ReportFileWarning(const char* function, const char* what, const std::string& path,
                       const CExoText& reason)
{
    CExoText message;
    message.Format("%s: %s %s: %s", function, what, path.c_str(), reason.GetChars());
    ReportExoWarning(__LINE__, __FILE_NAME__, message.GetChars());
}

void ReportRefusedFile(const char* function, const std::string& path, const CExoText& reason)
{
    ReportFileWarning(function, "refused", path, reason);
}

// The whole file at path, or false when it does not open or read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::FILE* const file = Zel::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // The read below starts wherever this call leaves the file position, so it has to leave it at
    // the start.
    const long length = Zel::GetFileLength(file);
    // A negative length must be caught before the cast to size_t, which would turn -1 into an
    // enormous size. An empty file counts as read, and is left to the header checks to refuse.
    bool read = length >= 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(length));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read;
}

// The name as given, else the name with the extension; the path that opened
// goes to path.
bool ReadNamedFile(const char* name, const char* extension, std::string& path,
                   std::vector<std::uint8_t>& bytes)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    // The exact name wins over the extended one: "a" tries "a" and then "a.tga", while a missing
    // "a.tga" goes on to try "a.tga.tga". After a failure path holds the last name tried.
    path = name;
    if (ReadWholeFile(path, bytes)) {
        return true;
    }
    path = std::string(name) + extension;
    return ReadWholeFile(path, bytes);
}

// A new[] copy of size bytes from offset, which the checks placed inside.
std::uint8_t* CopyOut(const std::vector<std::uint8_t>& bytes, std::uint64_t offset,
                      std::uint64_t size)
{
    // Nothing is range-checked here, so a caller must have validated the header first. Ownership
    // leaves with release(), and the array form matches the caller's delete[].
    auto copy = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(copy.get(), bytes.data() + offset, size);
    return copy.release();
}

// Gives a reason with every refusal. The outputs can already be set when the size check fails, so
// they count only when the answer is true.
bool ReadTgaLayout(const ByteReader& file, int& width, int& height, int& bytesPerPixel,
                   CExoText& reason)
{
    std::uint16_t fileWidth = 0;
    std::uint16_t fileHeight = 0;
    const std::uint8_t* const header = file.GetBytes(0, kTgaHeaderSize);
    // This test has to come first: the field reads below and the size subtraction further down
    // rely on at least 18 bytes being there.
    if (header == nullptr) {
        reason = "the file is shorter than its header";
        return false;
    }
    file.ReadU16(kTgaWidthOffset, fileWidth);
    file.ReadU16(kTgaHeightOffset, fileHeight);
    const std::uint8_t depth = header[kTgaDepthOffset];
    if (header[kTgaTypeOffset] >= kTgaFirstRunLengthType) {
        reason = "run-length images are not read from loose files";
        return false;
    }
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        reason.Format("a depth of %u bits a pixel is not read", depth);
        return false;
    }
    if (fileWidth == 0 || fileHeight == 0) {
        reason.Format("an image of %ux%u pixels has none", fileWidth, fileHeight);
        return false;
    }
    width = fileWidth;
    height = fileHeight;
    bytesPerPixel = depth / 8;
    // Widened to 64 bits before multiplying, since 65535 x 65535 x 4 is 17179344900 bytes and
    // overflows 32 bits. A 256 x 128 image at 24 bits needs 98304 bytes, so a file of 98322 or
    // more passes; extra bytes at the end are ignored.
    const std::uint64_t needed = std::uint64_t{fileWidth} * fileHeight * (depth / 8u);
    if (file.GetSize() - kTgaHeaderSize < needed) {
        reason.Format("the pixels need %llu bytes, the file holds %llu",
                      static_cast<unsigned long long>(needed),
                      static_cast<unsigned long long>(file.GetSize() - kTgaHeaderSize));
        return false;
    }
    return true;
}

// Bytes 0 and 2 of every pixel exchanged: blue-green-red order and red-
// green-blue order are each other's swap.
void SwapRedAndBlue(std::uint8_t* pixels, std::uint64_t count, int bytesPerPixel)
{
    // Needs at least 3 bytes a pixel, as index 2 would otherwise land in a neighbouring pixel.
    // Green and any fourth byte stay put.
    for (std::uint64_t i = 0; i < count; ++i) {
        std::swap(pixels[i * bytesPerPixel], pixels[i * bytesPerPixel + 2]);
    }
}

bool WriteAll(std::FILE* file, const void* bytes, std::size_t size)
{
    return std::fwrite(bytes, 1, size, file) == size;
}

} // namespace

OpenTGAFunction OpenTGAHook = ReadTGAFile;
OpenDDSFunction OpenDDSHook = ReadDDSFile;
Open4PCFunction Open4PCHook = Read4PCFile;
// Adapts ReadPLTFile, which has two outputs, to the hook's three; the last one stays as the caller
// set it.
OpenPLTFunction OpenPLTHook = [](const char* name, int* width, int* height, int*) {
    // The loose file has no header value to give.
    return ReadPLTFile(name, width, height);
};
OpenTPCFunction OpenTPCHook = NoTPCFile;
ReleaseTextureFunction ReleaseTextureHook = nullptr;
ReleasePLTFunction ReleasePLTHook = nullptr;

std::uint8_t* ReadTGAFile(const char* name, int* width, int* height, int* bytesPerPixel)
{
    std::string path;
    std::vector<std::uint8_t> bytes;
    if (!ReadNamedFile(name, ".tga", path, bytes)) {
        return nullptr;
    }
    int fileWidth = 0;
    int fileHeight = 0;
    int pixelBytes = 0;
    CExoText reason;
    if (!ReadTgaLayout(ByteReader(bytes), fileWidth, fileHeight, pixelBytes, reason)) {
        ReportRefusedFile("ReadTGAFile", path, reason);
        return nullptr;
    }
    const std::uint64_t count = std::uint64_t{static_cast<std::uint32_t>(fileWidth)} *
                                static_cast<std::uint32_t>(fileHeight);
    std::uint8_t* const pixels = CopyOut(bytes, kTgaHeaderSize, count * pixelBytes);
    // Pixels of 1 or 2 bytes have no separate red and blue bytes to exchange.
    if (pixelBytes > 2) {
        SwapRedAndBlue(pixels, count, pixelBytes);
    }
    *width = fileWidth;
    *height = fileHeight;
    *bytesPerPixel = pixelBytes;
    return pixels;
}

std::uint8_t* ReadDDSFile(const char* name, int* width, int* height, int* format,
                          int* topLevelSize, float* alphaMean)
{
    std::string path;
    std::vector<std::uint8_t> bytes;
    if (!ReadNamedFile(name, ".dds", path, bytes)) {
        return nullptr;
    }
    TextureFiles::DdsHeader header;
    CExoText reason;
    // The copy below trusts the dimensions and format accepted here, because CopyOut does not look
    // at the file's length.
    if (!TextureFiles::ReadDdsHeader(ByteReader(bytes), header, reason)) {
        ReportRefusedFile("ReadDDSFile", path, reason);
        return nullptr;
    }
    *width = static_cast<int>(header.width);
    *height = static_cast<int>(header.height);
    *format = static_cast<int>(header.format);
    *topLevelSize = static_cast<int>(header.topLevelSize);
    *alphaMean = header.alphaMean;
    // The header's top level is the first level's size, so the chain lies
    // straight after the header.
    return CopyOut(bytes, TextureFiles::kDdsHeaderSize,
                   TextureFiles::GetCompressedMipChainSize(*width, *height, header.format));
}

std::uint8_t* Read4PCFile(const char* name, int* width, int* height, float* alphaMean,
                          int* format)
{
    std::string path;
    std::vector<std::uint8_t> bytes;
    if (!ReadNamedFile(name, ".4pc", path, bytes)) {
        return nullptr;
    }
    TextureFiles::FourPcHeader header;
    CExoText reason;
    if (!TextureFiles::ReadFourPcHeader(ByteReader(bytes), header, reason)) {
        ReportRefusedFile("Read4PCFile", path, reason);
        return nullptr;
    }
    *width = static_cast<int>(header.width);
    *height = static_cast<int>(header.height);
    *alphaMean = header.alphaMean;
    *format = static_cast<int>(header.format);
    // One operand is widened first so that the product is computed in 64 bits. At 2 bytes a pixel
    // a 64 x 32 image copies 4096 bytes.
    return CopyOut(bytes, TextureFiles::kFourPcHeaderSize,
                   std::uint64_t{header.width} * header.height * TextureFiles::kFourPcBytesPerPixel);
}

std::uint8_t* ReadPLTFile(const char* name, int* width, int* height)
{
    // This reader bypasses ReadNamedFile and so needs its own test: a null name could not be made
    // into a string, and an empty one would look for a file called ".plt".
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const std::string path = std::string(name) + ".plt";
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        return nullptr;
    }
    TextureFiles::PltHeader header;
    CExoText reason;
    if (!TextureFiles::ReadPltFileHeader(ByteReader(bytes), header, reason)) {
        ReportRefusedFile("ReadPLTFile", path, reason);
        return nullptr;
    }
    *width = static_cast<int>(header.width);
    *height = static_cast<int>(header.height);
    return CopyOut(bytes, TextureFiles::kPltFileHeaderSize,
                   std::uint64_t{header.width} * header.height * TextureFiles::kPltBytesPerPixel);
}

std::string GetTGAFilePath(const char* name)
{
    // "shot.tga" becomes "{kApplicationSupportFolderType}\shot.tga". No extension is added, and
    // name must not be null.
    return name[0] == '{' ? std::string(name) : kApplicationFolder + std::string(name);
}

bool WriteTGAFile(const char* name, int width, int height, int bytesPerPixel,
                  const std::uint8_t* pixels)
{
    // The header stores each side in 16 bits, hence the limit of 65535.
    if (name == nullptr || pixels == nullptr || width <= 0 || height <= 0 || width > 0xFFFF ||
        height > 0xFFFF || bytesPerPixel < 1 || bytesPerPixel > 4) {
        return false;
    }
    const std::string target = GetTGAFilePath(name);
    const std::string temporary = target + kTemporaryFileSuffix;
    char targetPath[Zel::kMaxPathBuffer];
    char temporaryPath[Zel::kMaxPathBuffer];
    // fopen is given the path with its alias, whereas ReplaceWithTemporaryCopy is given translated
    // paths, so both names are translated before any pixels are written.
    std::FILE* const file = Zel::fopen(temporary.c_str(), "wb");
    if (file == nullptr ||
        !Zel::TranslateWindowsPathChecked(target.c_str(), targetPath, sizeof targetPath) ||
        !Zel::TranslateWindowsPathChecked(temporary.c_str(), temporaryPath, sizeof temporaryPath)) {
        if (file != nullptr) {
            std::fclose(file);
        }
        ReportFileWarning("WriteTGAFile", "could not write", target, "the file cannot be created");
        return false;
    }
    // The zeroed fields matter too: they declare no image ID, no colour map and a bottom-left
    // origin, which is why the rows below go out last to first.
    std::uint8_t header[kTgaHeaderSize] = {};
    header[kTgaTypeOffset] = kTgaTypeTrueColour;
    // Low byte first: a width of 1024 (0x0400) is stored as 0x00, 0x04.
    header[kTgaWidthOffset] = static_cast<std::uint8_t>(width);
    header[kTgaWidthOffset + 1] = static_cast<std::uint8_t>(width >> 8);
    header[kTgaHeightOffset] = static_cast<std::uint8_t>(height);
    header[kTgaHeightOffset + 1] = static_cast<std::uint8_t>(height >> 8);
    header[kTgaDepthOffset] = static_cast<std::uint8_t>(bytesPerPixel * 8);
    bool complete = WriteAll(file, header, sizeof header);
    // The file's first row is the image's last.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    // Each row is swapped in this scratch copy because the caller's pixels are const.
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = height - 1; y >= 0 && complete; --y) {
        std::memcpy(row.data(), pixels + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        if (bytesPerPixel > 2) {
            SwapRedAndBlue(row.data(), static_cast<std::uint64_t>(width), bytesPerPixel);
        }
        complete = WriteAll(file, row.data(), rowBytes);
    }
    // fclose stands first so that it runs even after a failed write. Its result counts because
    // buffered bytes may reach the disk only at that point.
    complete = std::fclose(file) == 0 && complete;
    // Called after a failed write as well, with complete false, so the helper learns the outcome.
    // The file must already be closed by then.
    if (!ReplaceWithTemporaryCopy(temporaryPath, targetPath, complete)) {
        ReportFileWarning("WriteTGAFile", "could not write", target, "the file was not written completely");
        return false;
    }
    return true;
}
