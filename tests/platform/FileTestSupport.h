// What the platform's file tests share: whole files written and read behind
// the code under test, by device path.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Zel::Test {

// Missing folders on the way are made.
inline void WriteFile(const std::filesystem::path& path, const std::string& data)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

// Empty when the file cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), {});
}

} // namespace Zel::Test
