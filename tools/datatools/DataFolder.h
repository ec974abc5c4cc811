// Writing the files of a data folder (the demo data and the tests' fixtures):
// each file is written whole to a temporary name and renamed into place, so
// a folder never holds half a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace DataTools {

// Writes bytes to path, creating missing folders; false with a message in
// error when any step fails.
bool WriteDataFile(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// Copies every file below sources into destination, keeping relative paths.
bool CopyDataTree(const std::filesystem::path& sources, const std::filesystem::path& destination,
                  std::string* error);

// The engine names every file in lower case, so a data folder's files and
// folders must be named so too. False, naming the first file or folder below
// root (root itself aside) whose name holds an upper-case letter; a root
// that does not exist holds no names.
bool CheckLowerCaseNames(const std::filesystem::path& root, std::string* error);

// The same rule for one relative path, as an archive manifest writes it.
bool IsLowerCaseName(std::string_view name);

} // namespace DataTools
