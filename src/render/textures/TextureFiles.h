// Where the texture layer gets its pixels: a set of provider hooks that
// answer a texture's pixels by name and take them back when the layer is
// done, the loose-file readers the hooks hold until the client installs the
// resource-backed providers, and the writer of uncompressed TGA files that
// the screenshots use.
//
// A buffer a loose-file reader answers is a new[] array that belongs to the
// caller, which deletes it with delete[] while the release hooks are null;
// once providers are installed the pixels belong to the resource manager and
// go back through the release hooks. Every reader refuses a file whose
// header its bytes cannot hold, with a warning that names the file. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

// Pixels of the image called name: width, height and bytes a pixel.
using OpenTGAFunction = std::uint8_t* (*)(const char* name, int* width, int* height,
                                          int* bytesPerPixel);
// The first mip level, followed by the rest of the chain.
using OpenDDSFunction = std::uint8_t* (*)(const char* name, int* width, int* height, int* format,
                                          int* topLevelSize, float* alphaMean);
using Open4PCFunction = std::uint8_t* (*)(const char* name, int* width, int* height,
                                          float* alphaMean, int* format);
using OpenPLTFunction = std::uint8_t* (*)(const char* name, int* width, int* height, int* value);
using OpenTPCFunction = std::uint8_t* (*)(const char* name, int* width, int* height,
                                          int* encoding, int* compressedSize,
                                          int* uncompressedTotal, int* trailerLength,
                                          float* alphaMean, int* mipCount);
using ReleaseTextureFunction = void (*)(std::uint8_t* pixels, int width, int height,
                                        int bytesPerPixel, int compressedBytes, int dataSize,
                                        int trailerLength, int processed);
using ReleasePLTFunction = void (*)(std::uint8_t* pixels, int width, int height);

// The hooks; the open hooks hold the loose-file readers from program start
// (the TPC hook a reader that finds nothing), the release hooks are null.
extern OpenTGAFunction OpenTGAHook;
extern OpenDDSFunction OpenDDSHook;
extern Open4PCFunction Open4PCHook;
extern OpenPLTFunction OpenPLTHook;
extern OpenTPCFunction OpenTPCHook;
extern ReleaseTextureFunction ReleaseTextureHook;
extern ReleasePLTFunction ReleasePLTHook;

// Loose-file readers. Each opens the name as given, else the name with its
// extension (PLT: only the name with ".plt"), through the runtime's fopen;
// null when nothing opens or the file is refused.

// The 18-byte header, then width x height x bytes a pixel; colour pixels
// come back with bytes 0 and 2 exchanged (red first). Run-length images and
// depths other than 8, 16, 24 and 32 bits are refused.
std::uint8_t* ReadTGAFile(const char* name, int* width, int* height, int* bytesPerPixel);
// The whole mip chain after the 20-byte header.
std::uint8_t* ReadDDSFile(const char* name, int* width, int* height, int* format,
                          int* topLevelSize, float* alphaMean);
// width x height x 2 bytes after the 16-byte header.
std::uint8_t* Read4PCFile(const char* name, int* width, int* height, float* alphaMean,
                          int* format);
// width x height x 2 bytes after the 48-byte loose-file header.
std::uint8_t* ReadPLTFile(const char* name, int* width, int* height);

// The path WriteTGAFile writes a name to: the name as given when it starts
// with "{" (an aliased path), else the name in the application's folder.
std::string GetTGAFilePath(const char* name);

// Writes an uncompressed TGA under GetTGAFilePath of the name. Rows go bottom row first
// and colour pixels as blue, green, red; the file is written beside its
// target and renamed into place once complete. False, with a warning, when
// it cannot be.
bool WriteTGAFile(const char* name, int width, int height, int bytesPerPixel,
                  const std::uint8_t* pixels);
