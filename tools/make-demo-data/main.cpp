// Builds the demo data set: turns the readable sources under demo/data into
// the resource folder the engine runs on.
//
//   make-demo-data <sources> <resource-folder>
#include <cstdio>
#include <string>

#include "datatools/DataFolder.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-demo-data <sources> <resource-folder>\n");
        return 2;
    }
    std::string error;
    if (!DataTools::CopyDataTree(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "make-demo-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
