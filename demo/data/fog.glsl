// The fastest fog path: the fog factor of each vertex, interpolated across
// the face. 1 leaves the colour as it is, 0 gives the fog colour.

#if FOG_BUILT && FOG_HINT == TL_FASTEST

#define FOG_EXP 2048
#define FOG_EXP2 2049
#define FOG_LINEAR 9729

uniform mediump int u_fogMode;
uniform mediump float u_fogDensity;
uniform mediump float u_fogStart;
uniform mediump float u_fogEnd;

float fogFactor(float distance)
{
#ifdef FOG_MODE
    int mode = FOG_MODE;
#else
    int mode = u_fogMode;
#endif
    float factor;
    if (mode == FOG_LINEAR)
        factor = (u_fogEnd - distance) / (u_fogEnd - u_fogStart);
    else if (mode == FOG_EXP)
        factor = exp(-u_fogDensity * distance);
    else
        factor = exp(-(u_fogDensity * distance) * (u_fogDensity * distance));
    return clamp(factor, 0.0, 1.0);
}

#endif
