// Files that ship inside the application bundle rather than in the game's
// resource archives: the full path of a bundle resource, and a plain
// read-only file over it. The bundle's resource folder of the platform layer
// stands in for the application bundle. The fixed-function emulation reads
// its shader files whole through them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace OpenGLES {

// The full path of the bundle's resource of that name (in lower case, as the
// engine names every file); empty when the bundle holds no such file, and
// for an empty name or one with a folder separator or a parent step, which
// could reach outside it.
std::string GetBundleResourcePath(const char* name);

// A read-only file of a full platform path: the C library's calls, their
// results passed through.
class PlainTextFile {
public:
    explicit PlainTextFile(std::string path) : m_path(std::move(path)) {}
    ~PlainTextFile() { Close(); }
    PlainTextFile(const PlainTextFile&) = delete;
    PlainTextFile& operator=(const PlainTextFile&) = delete;

    const std::string& GetPath() const { return m_path; }
    // True when a handle was obtained (mode "r").
    bool Open();
    // fseek's result; -1 while closed.
    int Seek(long offset, int origin);
    // ftell's result; -1 while closed.
    long Tell();
    // The number of items read; 0 while closed.
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t itemCount);
    // fclose's result; 0 when it was not open.
    int Close();

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
};

} // namespace OpenGLES
