/*
 * Resolves a bare file name to a path in the bundle folder, and reads a file through a C stream
 * whose null handle means closed. While closed, the methods answer with fixed values and the C
 * library is not called.
 */
#include "render/gles1/BundleResource.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/DeviceServices.h"

namespace OpenGLES {

std::string GetBundleResourcePath(const char* name)
{
    if (name == nullptr || *name == '\0')
        return {};
    const std::string_view file(name);
    // The bundle answers only for its own files: no folders, no way out.
    if (file.find_first_of("/\\") != std::string_view::npos || file.find("..") != std::string_view::npos ||
        file == ".")
        return {};
    const std::filesystem::path path = Zel::GetBundleFilePath(file);
    // With an error_code a failed lookup gives false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    return path.string();
}

bool PlainTextFile::Open()
{
    // Reopening closes the earlier stream first, so its handle does not leak and reading starts
    // again at the beginning.
    Close();
    m_file = m_path.empty() ? nullptr : std::fopen(m_path.c_str(), "r");
    return m_file != nullptr;
}

int PlainTextFile::Seek(long offset, int origin)
{
    return m_file != nullptr ? std::fseek(m_file, offset, origin) : -1;
}

long PlainTextFile::Tell()
{
    return m_file != nullptr ? std::ftell(m_file) : -1;
}

std::size_t PlainTextFile::Read(void* buffer, std::size_t itemSize, std::size_t itemCount)
{
    return m_file != nullptr ? std::fread(buffer, itemSize, itemCount, m_file) : 0;
}

int PlainTextFile::Close()
{
    if (m_file == nullptr)
        return 0;
    const int result = std::fclose(m_file);
    m_file = nullptr;
    return result;
}

} // namespace OpenGLES
