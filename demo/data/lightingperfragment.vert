// The nicest lighting path. The fragment stage has no lighting file of its
// own, so the vertex is lit here as well, with the normal brought back to
// unit length whatever the normalising state, which keeps highlights right
// under scaled modelview matrices.

#if LIGHTING_ENABLED && LIGHTING_HINT == TL_NICEST
void lightVertex(vec3 normal, vec3 eyePosition)
{
    lightBothSides(normalize(normal), eyePosition);
}
#endif
