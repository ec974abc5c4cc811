/*
 * Writes the entries in the order given into a new deflated archive, replacing a file already at
 * the path.
 */
#include "datatools/ZipBuilder.h"

#include <zip.h>

namespace DataTools {

bool BuildZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const ZipEntry& entry : entries) {
        const zip_fileinfo info{};
        // After the first failure the short circuit skips the remaining entries.
        written = written &&
                  zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                  zipWriteInFileInZip(zip, entry.data.data(),
                                      static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first in the test so that it runs even after a failed entry, since it also
    // releases the handle.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

} // namespace DataTools
