#include "render/gles1/BundleResource.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/DeviceServices.h"

namespace OpenGLES {

std::string BundleResourcePath(const char* fileName)
{
    if (!fileName || !*fileName)
        return {};
    const std::string_view name(fileName);
    // The bundle answers only for its own files: no folders, no way out.
    if (name.find('/') != std::string_view::npos || name == "." || name == "..")
        return {};
    const std::filesystem::path path = Zel::GetBundleFilePath(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    return path.string();
}

} // namespace OpenGLES
