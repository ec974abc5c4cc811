// Fuzzes the warp's module list: an input is two lists of file names, the
// resource images and the module archives, one name a line, the lists
// parted by a NUL. Each list is sorted as the folder listing is, then the
// two are merged. Every name listed must be the base of a file of either
// list that is no script image, and the list can never be longer than the
// files.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "gui/frontend/ModuleList.h"

namespace {

std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        ModuleList::InsertSorted(names, line);
    return names;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsBaseOf(const std::string& name, const std::vector<std::string>& files)
{
    return std::any_of(files.begin(), files.end(), [&name](const std::string& file) {
        return file.size() == name.size() + 4 && file.compare(0, name.size(), name) == 0 &&
               Lower(file).find("_s.rim") == std::string::npos;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::vector<std::string> rims = SortedLines(input.substr(0, split));
    const std::vector<std::string> mods =
        SortedLines(split == std::string::npos ? std::string() : input.substr(split + 1));
    for (const std::vector<std::string>* list : {&rims, &mods}) {
        if (!std::is_sorted(list->begin(), list->end(),
                            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); }))
            std::abort();
    }
    const std::vector<std::string> names = ModuleList::MergeModuleNames(rims, mods);
    if (names.size() > rims.size() + mods.size())
        std::abort();
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (!IsBaseOf(names[index], rims) && !IsBaseOf(names[index], mods))
            std::abort();
        ModuleList::IsPlainModuleName(names[index]);
    }
    return 0;
}
