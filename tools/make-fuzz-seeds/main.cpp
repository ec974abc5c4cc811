// Writes the seed corpus of every fuzz target.
//
//   make-fuzz-seeds <corpus-folder>
#include <cstdio>
#include <map>
#include <string>

#include "datatools/DataFolder.h"
#include "FuzzSeeds.h"

namespace {

std::map<std::string, FuzzSeeds::SeedMaker>& Makers()
{
    // Constructed on the first call, so Register can run from static initialisers in other source
    // files, in whatever order, before main starts.
    static std::map<std::string, FuzzSeeds::SeedMaker> makers;
    return makers;
}

} // namespace

bool FuzzSeeds::Register(const char* target, SeedMaker maker)
{
    // Registering the same target again replaces its earlier maker.
    Makers()[target] = maker;
    // The constant result lets a call initialise a namespace-scope variable, which runs it before
    // main.
    return true;
}

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-seeds <corpus-folder>\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    std::string error;
    for (const auto& [target, maker] : Makers()) {
        int index = 0;
        for (const std::string& seed : maker()) {
            // Numbering restarts for each target: three seeds become seed-0, seed-1 and seed-2, in
            // the order the maker returns them.
            const auto path = corpus / target / ("seed-" + std::to_string(index++));
            if (!DataTools::WriteDataFile(path, seed, &error)) {
                std::fprintf(stderr, "make-fuzz-seeds: %s\n", error.c_str());
                // The first failed write ends the run, so targets later in name order get nothing.
                return 1;
            }
        }
        // A target without seeds still needs its folder.
        std::filesystem::create_directories(corpus / target);
    }
    return 0;
}
