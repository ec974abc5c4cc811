// The part fields a model's controllers drive, and the two numberings that
// name them: the codes of the binary model form and those of the text form.
// A code means different fields on different part kinds (text 124 is a
// light's vertical displacement and a mesh's self-illumination colour), so
// it is resolved against the kind of the part it is applied to each time,
// never once for the shared controller. Only float, vector and orientation
// fields are named; a code for anything else resolves to None.
#pragma once

#include <cstdint>

enum class PartField : std::uint16_t {
    None,
    // Every part.
    Position,
    Orientation,
    Scale,
    // Meshes.
    ColorA,
    ColorB,
    SelfIllumColor,
    Alpha,
    // Lights.
    LightColor,
    Radius,
    ShadowRadius,
    VerticalDisplacement,
    Multiplier,
    // Emitters: the emitter's animatable properties in their field order,
    // EmitterFirst + index.
    EmitterFirst = 64,
};

// The number of emitter fields the binary form's codes name, in the part's
// field order; the first kEmitterAnimatedCount are its animatable
// properties (PartEmitter.h), the rest its derived state.
inline constexpr int kEmitterFieldCount = 77;
inline constexpr int kEmitterAnimatedCount = 48;

inline PartField EmitterField(int index)
{
    return static_cast<PartField>(static_cast<int>(PartField::EmitterFirst) + index);
}
// The emitter property index of a field; -1 for a field of another kind.
int EmitterFieldIndex(PartField field);

// The field a binary-form code names on a part made from a node of the given
// type word; the binary mark bits of the code are ignored.
PartField TranslateControllerTarget(std::uint32_t code, std::uint16_t nodeType);
// The field a text-form code names on a part of the given node type.
PartField TextControllerTarget(std::uint32_t code, std::uint16_t nodeType);
// True when some part kind has a field for the binary-form code.
bool IsAnimatableControllerCode(std::uint32_t code);
