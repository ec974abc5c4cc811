/*
 * Writes, copies and name-checks trees of data files with std::filesystem. CopyDataTree passes
 * each regular file it finds to WriteDataFile, so copies go through the same temporary name and
 * rename. CheckLowerCaseNames walks a tree itself and asks IsLowerCaseName about one file or
 * folder name at a time. The error pointer is written without a null check, so it must point to a
 * string.
 */
#include "datatools/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace DataTools {

namespace fs = std::filesystem;

bool WriteDataFile(const fs::path& path, std::string_view bytes, std::string* error)
{
    std::error_code code;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), code);
    if (code) {
        *error = "cannot create " + path.parent_path().string() + ": " + code.message();
        return false;
    }
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test makes a failed final flush show up in the stream state, so a
        // short file is never renamed to path.
        out.close();
        if (!out) {
            *error = "cannot write " + temporary.string();
            fs::remove(temporary, code);
            return false;
        }
    }
    fs::rename(temporary, path, code);
    if (code) {
        *error = "cannot rename " + temporary.string() + ": " + code.message();
        // The message is built first because remove overwrites code.
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

bool CopyDataTree(const fs::path& sources, const fs::path& destination, std::string* error)
{
    std::error_code code;
    fs::recursive_directory_iterator it(sources, code);
    if (code) {
        *error = "cannot read " + sources.string() + ": " + code.message();
        return false;
    }
    for (const auto& entry : it) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            *error = "cannot read " + entry.path().string();
            return false;
        }
        if (!WriteDataFile(destination / fs::relative(entry.path(), sources), bytes, error))
            return false;
    }
    return true;
}

bool IsLowerCaseName(std::string_view name)
{
    // The unsigned char parameter matters, since isupper is undefined for negative char values.
    // Digits, dots and separators pass, so a whole relative path can be tested at once.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c); });
}

bool CheckLowerCaseNames(const fs::path& root, std::string* error)
{
    std::error_code code;
    if (!fs::exists(root, code))
        return true;
    fs::recursive_directory_iterator it(root, code);
    const fs::recursive_directory_iterator end;
    for (; !code && it != end; it.increment(code)) {
        if (!IsLowerCaseName(it->path().filename().string())) {
            *error = it->path().string() + ": file names must be lower case";
            return false;
        }
    }
    // A failed increment also ends the loop, so code tells a read error from a finished walk.
    if (code) {
        *error = "cannot read " + root.string() + ": " + code.message();
        return false;
    }
    return true;
}

} // namespace DataTools
