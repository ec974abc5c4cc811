// The shading stages of the fragment-program path: the mesh renderers call
// the stage callback with a stage kind and up to four textures; it binds the
// textures to their units and chooses the fragment-program number, which
// the state front-end turns into a program of the engine's shader set.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"

class CVorTexture;

namespace GLRender {

void ShadingStageCallback(int kind, CVorTexture* texture0, CVorTexture* texture1, CVorTexture* texture2,
                          CVorTexture* texture3);
// Fragment registers 0 and 1 from a colour and a fourth value, when
// fragment programs exist.
void SetCombinerConstantFP0(const Vector& colour, float alpha);
void SetCombinerConstantFP1(const Vector& colour, float alpha);
// Sets the program numbers of the stages that have their own.
void AssignFragmentProgramNumbers();
// Reads the program error string and position; nothing acts on them.
void CheckProgramError();

// The marks the stage callback keeps between calls (tests read them).
struct StageMarks {
    bool unitsInUse = false;
    bool textureGeneration = false;
};
const StageMarks& GetStageMarks();

} // namespace GLRender
