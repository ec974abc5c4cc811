// Seeds of the module list fuzz target: resource images with their script
// halves beside module archives of the same and other names, names equal
// but for case, and names no longer than their extension.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> ModuleListSeeds()
{
    using namespace std::string_literals;
    return {
        "abc.rim\nabc_s.rim\n\0abc.mod\nxyz.mod\n"s,
        "ABC.rim\n\0abc.mod\n"s,
        "bb.rim\ndd.rim\nzzzzzzzzzzzz.rim\n\0aa.mod\ncc.mod\nzzzzzzzzzzzzzz.mod\n"s,
        ".rim\nm.rim\n\0mod\nx_S.RIM\n"s,
    };
}

} // namespace

ZEL_FUZZ_SEEDS("module_list", ModuleListSeeds);
