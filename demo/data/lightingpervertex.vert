// The fastest lighting path: the colour is lit once per vertex and
// interpolated across the face.

#if LIGHTING_ENABLED && LIGHTING_HINT == TL_FASTEST
void lightVertex(vec3 normal, vec3 eyePosition)
{
    lightBothSides(normal, eyePosition);
}
#endif
