#include "render/textures/TextureController.h"

#include <cstring>

namespace {

template <class Kind>
std::unique_ptr<TextureController> Make(CVorTextureBasic* owner)
{
    return std::make_unique<Kind>(owner);
}

struct ProcedureType {
    const char* word;
    std::unique_ptr<TextureController> (*make)(CVorTextureBasic*);
};

constexpr ProcedureType kProcedureTypes[] = {
    {"water", Make<WaterTextureController>},     {"life", Make<LifeTextureController>},
    {"perlin", Make<PerlinTextureController>},   {"vandrel", Make<VandrelTextureController>},
    {"wave", Make<WaveTextureController>},       {"cycle", Make<CycleTIDTextureController>},
    {"random", Make<RandomTextureController>},   {"ringtexdistort", Make<RingDistortTextureController>},
};

} // namespace

std::unique_ptr<TextureController> CreateTextureController(const char* procedureType, CVorTextureBasic* owner)
{
    if (!procedureType)
        return nullptr;
    for (const ProcedureType& type : kProcedureTypes) {
        if (std::strcmp(procedureType, type.word) == 0)
            return type.make(owner);
    }
    return nullptr;
}
