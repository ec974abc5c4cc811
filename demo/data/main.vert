// Vertex stage of the fixed-function emulation: transforms the vertex, takes
// its colour from the lights or the colour array and hands texture
// coordinates, fog and clip distances to the fragment stage. The program
// assembly puts define lines in front of this file; a feature whose define
// is present is decided when the program is built, one whose define is
// absent at run time from its uniform. The other vertex files follow this
// one in the same shader.

#define TL_FASTEST 4353
#define TL_NICEST 4354

#ifdef POSITION_ENABLED
#define POSITION_ON (POSITION_ENABLED != 0)
#else
#define POSITION_ON u_positionEnabled
#endif

#ifdef NORMAL_ENABLED
#define NORMAL_ON (NORMAL_ENABLED != 0)
#else
#define NORMAL_ON u_normalEnabled
#endif

#ifdef FOG_ENABLED
#define FOG_ON (FOG_ENABLED != 0)
#else
#define FOG_ON u_fogEnabled
#endif
// Whether the program has fog at all, decided now or at run time.
#if !defined(FOG_ENABLED) || FOG_ENABLED
#define FOG_BUILT 1
#else
#define FOG_BUILT 0
#endif

#ifdef RESCALE_NORMAL_ENABLED
#define RESCALE_NORMAL_ON (RESCALE_NORMAL_ENABLED != 0)
#else
#define RESCALE_NORMAL_ON u_rescaleNormalEnabled
#endif

#ifdef NORMALIZE_ENABLED
#define NORMALIZE_ON (NORMALIZE_ENABLED != 0)
#else
#define NORMALIZE_ON u_normalizeEnabled
#endif

#define ANY_CLIP_PLANE_ENABLED (CLIP_PLANE0_ENABLED || CLIP_PLANE1_ENABLED || CLIP_PLANE2_ENABLED || CLIP_PLANE3_ENABLED || CLIP_PLANE4_ENABLED || CLIP_PLANE5_ENABLED)

attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec4 a_color;

uniform mat4 u_modelViewProjectionMatrix;
uniform mat4 u_modelViewMatrix;
uniform mat3 u_transposeAdjointModelViewMatrix;
uniform float u_rescaleNormalFactor;

uniform bool u_positionEnabled;
uniform bool u_normalEnabled;
uniform bool u_rescaleNormalEnabled;
uniform bool u_normalizeEnabled;
uniform bool u_fogEnabled;
uniform bool u_texCoord0Enabled;
uniform bool u_texCoord1Enabled;
uniform bool u_texCoord2Enabled;

varying vec4 v_frontColor;
varying vec4 v_backColor;
varying vec4 v_texCoord0;
varying vec4 v_texCoord1;
varying vec4 v_texCoord2;
varying float v_fogFactor;
varying float v_eyeDistance;
varying vec3 v_clipDistances0;
varying vec3 v_clipDistances1;

// Defined by the files that follow, each where its feature is compiled in.
void lightVertex(vec3 normal, vec3 eyePosition);
void clipVertex(vec4 eyePosition);
void passTexCoord0();
void passTexCoord1();
void passTexCoord2();
float fogFactor(float distance);

const vec4 c_noTexCoord = vec4(0.0, 0.0, 0.0, 1.0);

vec3 eyeNormal()
{
    if (!NORMAL_ON)
        return vec3(0.0, 0.0, 1.0);
    vec3 normal = u_transposeAdjointModelViewMatrix * a_normal;
    if (RESCALE_NORMAL_ON)
        normal *= u_rescaleNormalFactor;
    if (NORMALIZE_ON)
        normal = normalize(normal);
    return normal;
}

void passTexCoords()
{
    v_texCoord0 = c_noTexCoord;
    v_texCoord1 = c_noTexCoord;
    v_texCoord2 = c_noTexCoord;
#ifdef TEXCOORD0_ENABLED
#if TEXCOORD0_ENABLED
    passTexCoord0();
#endif
#else
    if (u_texCoord0Enabled)
        passTexCoord0();
#endif
#ifdef TEXCOORD1_ENABLED
#if TEXCOORD1_ENABLED
    passTexCoord1();
#endif
#else
    if (u_texCoord1Enabled)
        passTexCoord1();
#endif
#ifdef TEXCOORD2_ENABLED
#if TEXCOORD2_ENABLED
    passTexCoord2();
#endif
#else
    if (u_texCoord2Enabled)
        passTexCoord2();
#endif
}

void main()
{
    vec4 position = POSITION_ON ? a_position : vec4(0.0, 0.0, 0.0, 1.0);
    vec4 eyePosition = u_modelViewMatrix * position;
    gl_Position = u_modelViewProjectionMatrix * position;

#if LIGHTING_ENABLED
    lightVertex(eyeNormal(), eyePosition.xyz);
#else
    // Without a colour array a_color holds the current colour, which is
    // the vertex colour GL gives every vertex then.
    v_frontColor = a_color;
    v_backColor = v_frontColor;
#endif

    passTexCoords();

    v_eyeDistance = abs(eyePosition.z);
    v_fogFactor = 1.0;
#if FOG_BUILT && FOG_HINT == TL_FASTEST
    if (FOG_ON)
        v_fogFactor = fogFactor(v_eyeDistance);
#endif

    v_clipDistances0 = vec3(1.0);
    v_clipDistances1 = vec3(1.0);
#if ANY_CLIP_PLANE_ENABLED
    clipVertex(eyePosition);
#endif
}
