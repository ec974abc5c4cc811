// Seeds of the push-answer fuzz target: answers with and without errors.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> PushResponseSeeds()
{
    return {
        "{\"errors\":[]}",
        "{\"id\":\"a1\",\"errors\":[\"invalid token\",{\"code\":3,\"ok\":false}]}",
        "{\"data\":{\"errors\":[1.5e3,null,true]}}",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("push_response", PushResponseSeeds);
