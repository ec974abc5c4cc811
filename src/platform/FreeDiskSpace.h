// The free space of the device's documents volume as a query that can fail
// (DeviceServices.cpp), and a figure that stands in for the volume's.
#pragma once

#include <cstdint>
#include <optional>

namespace Zel {

// The free bytes of the file system that holds the documents folder; false,
// with a line in the platform log, when they cannot be read.
bool QueryFreeDiskSpace(std::uint64_t& freeSpace);
// A figure the query gives in place of the file system's, for a device of a
// known size; none (the default) reads the file system.
void SetFreeDiskSpaceFigure(std::optional<std::uint64_t> freeSpace);

} // namespace Zel
