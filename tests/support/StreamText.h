// Test providers of the text-stream layer hand out a terminated copy of a
// text, which the stream's close hook deletes.
#pragma once

#include <cstring>
#include <string>

namespace Zel::Test {

inline char* CopyStreamText(const std::string& text, int* sizeValue)
{
    char* data = new char[text.size() + 1];
    std::memcpy(data, text.c_str(), text.size() + 1);
    *sizeValue = static_cast<int>(text.size());
    return data;
}

inline void DeleteStreamText(char* data, int)
{
    delete[] data;
}

} // namespace Zel::Test
