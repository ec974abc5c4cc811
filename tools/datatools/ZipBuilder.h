// Writes zip archives entry by entry, names taken as given, so tests can
// make archives that no folder would pack: names that climb out of the
// folder, absolute names, and entries of any size.
#pragma once

#include <string>
#include <vector>

namespace DataTools {

struct ZipEntry {
    std::string name;
    std::string data;
};

// False when the archive cannot be written.
bool BuildZip(const std::string& path, const std::vector<ZipEntry>& entries);

} // namespace DataTools
