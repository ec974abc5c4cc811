#include "gui/hud/MiscTextLines.h"

#include <fstream>
#include <vector>

namespace {

constexpr const char* kMiscTextFile = "data/misc.txt";
// A file longer than this is not a table of notices: the rest is left out.
constexpr std::size_t kMaxLines = 1024;

const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> read;
        std::ifstream file(kMiscTextFile);
        for (std::string line; read.size() < kMaxLines && std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            read.push_back(line);
        }
        return read;
    }();
    return lines;
}

} // namespace

const std::string& GetMiscTextLine(std::size_t line)
{
    static const std::string none;
    const std::vector<std::string>& lines = Lines();
    return line < lines.size() ? lines[line] : none;
}
