// Fragment stage of the fixed-function emulation: the texture environment of
// up to three units, fog, the alpha test and user clip planes. As in the
// vertex stage, a feature whose define the program assembly put in front is
// decided when the program is built, one without at run time from its
// uniform. The combine sources and operands are defines only; without them
// each unit takes the defaults of the fixed-function pipeline.

#define TL_FASTEST 4353

precision mediump float;
// The GL enumerations compared below do not all fit a 16-bit integer.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp int;
#endif

// GL enumeration values the state arrives in.
#define ENV_ADD 260
#define ENV_BLEND 3042
#define ENV_REPLACE 7681
#define ENV_MODULATE 8448
#define ENV_DECAL 8449
#define ENV_SUBTRACT 34023
#define ENV_COMBINE 34160
#define ENV_ADD_SIGNED 34164
#define ENV_INTERPOLATE 34165
#define ENV_DOT3_RGB 34478
#define ENV_DOT3_RGBA 34479
#define ENV_BLUR 34559
#define SOURCE_CONSTANT 34166
#define SOURCE_PRIMARY_COLOR 34167
#define SOURCE_PREVIOUS 34168
#define OPERAND_SRC_COLOR 768
#define OPERAND_ONE_MINUS_SRC_COLOR 769
#define OPERAND_SRC_ALPHA 770
#define OPERAND_ONE_MINUS_SRC_ALPHA 771
#define FORMAT_ALPHA 6406
#define FORMAT_RGBA 6408
#define FORMAT_LUMINANCE_ALPHA 6410
#define FUNC_NEVER 512
#define FUNC_LESS 513
#define FUNC_EQUAL 514
#define FUNC_LEQUAL 515
#define FUNC_GREATER 516
#define FUNC_NOTEQUAL 517
#define FUNC_GEQUAL 518
#define FOG_EXP 2048
#define FOG_LINEAR 9729

#ifdef TEXTURE0_ENABLED
#define TEXTURE0_ON (TEXTURE0_ENABLED != 0)
#else
#define TEXTURE0_ON u_texture0Enabled
#endif
#ifdef TEXTURE1_ENABLED
#define TEXTURE1_ON (TEXTURE1_ENABLED != 0)
#else
#define TEXTURE1_ON u_texture1Enabled
#endif
#ifdef TEXTURE2_ENABLED
#define TEXTURE2_ON (TEXTURE2_ENABLED != 0)
#else
#define TEXTURE2_ON u_texture2Enabled
#endif

#ifdef FOG_ENABLED
#define FOG_ON (FOG_ENABLED != 0)
#else
#define FOG_ON u_fogEnabled
#endif
#ifdef ALPHA_TEST_ENABLED
#define ALPHA_TEST_ON (ALPHA_TEST_ENABLED != 0)
#else
#define ALPHA_TEST_ON u_alphaTestEnabled
#endif

#ifndef TEXTURE0_ENV_SRC0_RGB
#define TEXTURE0_ENV_SRC0_RGB 0
#endif
#ifndef TEXTURE0_ENV_SRC1_RGB
#define TEXTURE0_ENV_SRC1_RGB 34168
#endif
#ifndef TEXTURE0_ENV_SRC2_RGB
#define TEXTURE0_ENV_SRC2_RGB 34166
#endif
#ifndef TEXTURE0_ENV_OPERAND0_RGB
#define TEXTURE0_ENV_OPERAND0_RGB 768
#endif
#ifndef TEXTURE0_ENV_OPERAND1_RGB
#define TEXTURE0_ENV_OPERAND1_RGB 768
#endif
#ifndef TEXTURE0_ENV_OPERAND2_RGB
#define TEXTURE0_ENV_OPERAND2_RGB 768
#endif
#ifndef TEXTURE0_ENV_SRC0_ALPHA
#define TEXTURE0_ENV_SRC0_ALPHA 0
#endif
#ifndef TEXTURE0_ENV_SRC1_ALPHA
#define TEXTURE0_ENV_SRC1_ALPHA 0
#endif
#ifndef TEXTURE0_ENV_SRC2_ALPHA
#define TEXTURE0_ENV_SRC2_ALPHA 0
#endif
#ifndef TEXTURE0_ENV_OPERAND0_ALPHA
#define TEXTURE0_ENV_OPERAND0_ALPHA 770
#endif
#ifndef TEXTURE0_ENV_OPERAND1_ALPHA
#define TEXTURE0_ENV_OPERAND1_ALPHA 770
#endif
#ifndef TEXTURE0_ENV_OPERAND2_ALPHA
#define TEXTURE0_ENV_OPERAND2_ALPHA 770
#endif
#ifndef TEXTURE1_ENV_SRC0_RGB
#define TEXTURE1_ENV_SRC0_RGB 1
#endif
#ifndef TEXTURE1_ENV_SRC1_RGB
#define TEXTURE1_ENV_SRC1_RGB 34168
#endif
#ifndef TEXTURE1_ENV_SRC2_RGB
#define TEXTURE1_ENV_SRC2_RGB 34166
#endif
#ifndef TEXTURE1_ENV_OPERAND0_RGB
#define TEXTURE1_ENV_OPERAND0_RGB 768
#endif
#ifndef TEXTURE1_ENV_OPERAND1_RGB
#define TEXTURE1_ENV_OPERAND1_RGB 768
#endif
#ifndef TEXTURE1_ENV_OPERAND2_RGB
#define TEXTURE1_ENV_OPERAND2_RGB 768
#endif
#ifndef TEXTURE1_ENV_SRC0_ALPHA
#define TEXTURE1_ENV_SRC0_ALPHA 0
#endif
#ifndef TEXTURE1_ENV_SRC1_ALPHA
#define TEXTURE1_ENV_SRC1_ALPHA 0
#endif
#ifndef TEXTURE1_ENV_SRC2_ALPHA
#define TEXTURE1_ENV_SRC2_ALPHA 0
#endif
#ifndef TEXTURE1_ENV_OPERAND0_ALPHA
#define TEXTURE1_ENV_OPERAND0_ALPHA 770
#endif
#ifndef TEXTURE1_ENV_OPERAND1_ALPHA
#define TEXTURE1_ENV_OPERAND1_ALPHA 770
#endif
#ifndef TEXTURE1_ENV_OPERAND2_ALPHA
#define TEXTURE1_ENV_OPERAND2_ALPHA 770
#endif
#ifndef TEXTURE2_ENV_SRC0_RGB
#define TEXTURE2_ENV_SRC0_RGB 2
#endif
#ifndef TEXTURE2_ENV_SRC1_RGB
#define TEXTURE2_ENV_SRC1_RGB 34168
#endif
#ifndef TEXTURE2_ENV_SRC2_RGB
#define TEXTURE2_ENV_SRC2_RGB 34166
#endif
#ifndef TEXTURE2_ENV_OPERAND0_RGB
#define TEXTURE2_ENV_OPERAND0_RGB 768
#endif
#ifndef TEXTURE2_ENV_OPERAND1_RGB
#define TEXTURE2_ENV_OPERAND1_RGB 768
#endif
#ifndef TEXTURE2_ENV_OPERAND2_RGB
#define TEXTURE2_ENV_OPERAND2_RGB 768
#endif
#ifndef TEXTURE2_ENV_SRC0_ALPHA
#define TEXTURE2_ENV_SRC0_ALPHA 0
#endif
#ifndef TEXTURE2_ENV_SRC1_ALPHA
#define TEXTURE2_ENV_SRC1_ALPHA 0
#endif
#ifndef TEXTURE2_ENV_SRC2_ALPHA
#define TEXTURE2_ENV_SRC2_ALPHA 0
#endif
#ifndef TEXTURE2_ENV_OPERAND0_ALPHA
#define TEXTURE2_ENV_OPERAND0_ALPHA 770
#endif
#ifndef TEXTURE2_ENV_OPERAND1_ALPHA
#define TEXTURE2_ENV_OPERAND1_ALPHA 770
#endif
#ifndef TEXTURE2_ENV_OPERAND2_ALPHA
#define TEXTURE2_ENV_OPERAND2_ALPHA 770
#endif

varying vec4 v_frontColor;
varying vec4 v_backColor;
varying vec4 v_texCoord0;
varying vec4 v_texCoord1;
varying vec4 v_texCoord2;
varying float v_fogFactor;
varying float v_eyeDistance;
varying vec3 v_clipDistances0;
varying vec3 v_clipDistances1;

uniform bool u_texture0Enabled;
uniform sampler2D u_texture0Sampler;
uniform int u_texture0Format;
uniform int u_texture0EnvMode;
uniform int u_texture0EnvCombineRGB;
uniform int u_texture0EnvCombineAlpha;
uniform vec4 u_texture0EnvColor;
uniform float u_texture0EnvRGBScale;
uniform float u_texture0EnvAlphaScale;
uniform float u_texture0EnvBlurAmount;
uniform bool u_texture1Enabled;
uniform sampler2D u_texture1Sampler;
uniform int u_texture1Format;
uniform int u_texture1EnvMode;
uniform int u_texture1EnvCombineRGB;
uniform int u_texture1EnvCombineAlpha;
uniform vec4 u_texture1EnvColor;
uniform float u_texture1EnvRGBScale;
uniform float u_texture1EnvAlphaScale;
uniform float u_texture1EnvBlurAmount;
uniform bool u_texture2Enabled;
uniform sampler2D u_texture2Sampler;
uniform int u_texture2Format;
uniform int u_texture2EnvMode;
uniform int u_texture2EnvCombineRGB;
uniform int u_texture2EnvCombineAlpha;
uniform vec4 u_texture2EnvColor;
uniform float u_texture2EnvRGBScale;
uniform float u_texture2EnvAlphaScale;
uniform float u_texture2EnvBlurAmount;

uniform bool u_fogEnabled;
uniform bool u_alphaTestEnabled;
uniform int u_alphaFunc;
uniform float u_alphaFuncValue;
uniform vec3 u_fogColor;
uniform mediump int u_fogMode;
uniform mediump float u_fogDensity;
uniform mediump float u_fogStart;
uniform mediump float u_fogEnd;

struct Stage {
    int format;
    int mode;
    int combineRGB;
    int combineAlpha;
    vec4 constant;
    float rgbScale;
    float alphaScale;
};

// Combine sources and operands; a source below 32 is that unit's texture.
struct Sources {
    ivec3 rgb;
    ivec3 rgbOperand;
    ivec3 alpha;
    ivec3 alphaOperand;
};

// The blur mode samples a coarser mipmap level, by its blur amount.
vec4 sampleUnit(sampler2D sampler, vec4 coord, int mode, float blurAmount)
{
    if (mode == ENV_BLUR)
        return texture2DProj(sampler, coord, blurAmount);
    return texture2DProj(sampler, coord);
}

bool formatHasColor(int format)
{
    return format != FORMAT_ALPHA;
}

bool formatHasAlpha(int format)
{
    return format == FORMAT_ALPHA || format == FORMAT_RGBA || format == FORMAT_LUMINANCE_ALPHA;
}

vec4 sourceValue(int source, vec4 previous, vec4 primary, vec4 constant, vec4 texels[3])
{
    if (source == SOURCE_PREVIOUS)
        return previous;
    if (source == SOURCE_CONSTANT)
        return constant;
    if (source == SOURCE_PRIMARY_COLOR)
        return primary;
    if (source == 1)
        return texels[1];
    if (source == 2)
        return texels[2];
    return texels[0];
}

vec3 colorOperand(int operand, vec4 value)
{
    if (operand == OPERAND_ONE_MINUS_SRC_COLOR)
        return vec3(1.0) - value.rgb;
    if (operand == OPERAND_SRC_ALPHA)
        return vec3(value.a);
    if (operand == OPERAND_ONE_MINUS_SRC_ALPHA)
        return vec3(1.0 - value.a);
    return value.rgb;
}

float alphaOperand(int operand, vec4 value)
{
    return operand == OPERAND_ONE_MINUS_SRC_ALPHA ? 1.0 - value.a : value.a;
}

vec3 combineColor(int function, vec3 a0, vec3 a1, vec3 a2)
{
    if (function == ENV_REPLACE)
        return a0;
    if (function == ENV_ADD)
        return a0 + a1;
    if (function == ENV_ADD_SIGNED)
        return a0 + a1 - 0.5;
    if (function == ENV_INTERPOLATE)
        return a0 * a2 + a1 * (vec3(1.0) - a2);
    if (function == ENV_SUBTRACT)
        return a0 - a1;
    if (function == ENV_DOT3_RGB || function == ENV_DOT3_RGBA)
        return vec3(4.0 * dot(a0 - 0.5, a1 - 0.5));
    return a0 * a1;
}

float combineAlpha(int function, float a0, float a1, float a2)
{
    if (function == ENV_REPLACE)
        return a0;
    if (function == ENV_ADD)
        return a0 + a1;
    if (function == ENV_ADD_SIGNED)
        return a0 + a1 - 0.5;
    if (function == ENV_INTERPOLATE)
        return a0 * a2 + a1 * (1.0 - a2);
    if (function == ENV_SUBTRACT)
        return a0 - a1;
    return a0 * a1;
}

vec4 applyCombine(Stage stage, Sources sources, vec4 previous, vec4 primary, vec4 texels[3])
{
    vec3 rgb0 = colorOperand(sources.rgbOperand.x, sourceValue(sources.rgb.x, previous, primary, stage.constant, texels));
    vec3 rgb1 = colorOperand(sources.rgbOperand.y, sourceValue(sources.rgb.y, previous, primary, stage.constant, texels));
    vec3 rgb2 = colorOperand(sources.rgbOperand.z, sourceValue(sources.rgb.z, previous, primary, stage.constant, texels));
    float alpha0 = alphaOperand(sources.alphaOperand.x, sourceValue(sources.alpha.x, previous, primary, stage.constant, texels));
    float alpha1 = alphaOperand(sources.alphaOperand.y, sourceValue(sources.alpha.y, previous, primary, stage.constant, texels));
    float alpha2 = alphaOperand(sources.alphaOperand.z, sourceValue(sources.alpha.z, previous, primary, stage.constant, texels));
    vec3 rgb = clamp(combineColor(stage.combineRGB, rgb0, rgb1, rgb2) * stage.rgbScale, 0.0, 1.0);
    float alpha = clamp(combineAlpha(stage.combineAlpha, alpha0, alpha1, alpha2) * stage.alphaScale, 0.0, 1.0);
    if (stage.combineRGB == ENV_DOT3_RGBA)
        alpha = rgb.r;
    return vec4(rgb, alpha);
}

// One unit of the texture environment on the colour of the stage before.
vec4 applyStage(Stage stage, Sources sources, vec4 texel, vec4 previous, vec4 primary, vec4 texels[3])
{
    if (stage.mode == ENV_COMBINE)
        return applyCombine(stage, sources, previous, primary, texels);

    bool hasColor = formatHasColor(stage.format);
    bool hasAlpha = formatHasAlpha(stage.format);
    vec3 rgb = previous.rgb;
    float alpha = previous.a;
    if (stage.mode == ENV_REPLACE) {
        if (hasColor)
            rgb = texel.rgb;
        if (hasAlpha)
            alpha = texel.a;
    } else if (stage.mode == ENV_DECAL) {
        if (hasColor)
            rgb = hasAlpha ? mix(previous.rgb, texel.rgb, texel.a) : texel.rgb;
    } else if (stage.mode == ENV_BLEND) {
        if (hasColor)
            rgb = mix(previous.rgb, stage.constant.rgb, texel.rgb);
        if (hasAlpha)
            alpha = previous.a * texel.a;
    } else if (stage.mode == ENV_ADD) {
        if (hasColor)
            rgb = previous.rgb + texel.rgb;
        if (hasAlpha)
            alpha = previous.a * texel.a;
    } else {
        // Modulate, and the blurred texture modulated.
        if (hasColor)
            rgb = previous.rgb * texel.rgb;
        if (hasAlpha)
            alpha = previous.a * texel.a;
    }
    return clamp(vec4(rgb, alpha), 0.0, 1.0);
}

bool passesAlphaTest(float alpha)
{
#ifdef ALPHA_FUNC
    int function = ALPHA_FUNC;
#else
    int function = u_alphaFunc;
#endif
    if (function == FUNC_NEVER)
        return false;
    if (function == FUNC_LESS)
        return alpha < u_alphaFuncValue;
    if (function == FUNC_EQUAL)
        return alpha == u_alphaFuncValue;
    if (function == FUNC_LEQUAL)
        return alpha <= u_alphaFuncValue;
    if (function == FUNC_GREATER)
        return alpha > u_alphaFuncValue;
    if (function == FUNC_NOTEQUAL)
        return alpha != u_alphaFuncValue;
    if (function == FUNC_GEQUAL)
        return alpha >= u_alphaFuncValue;
    return true;
}

// The fog factor worked out for each fragment, where fog is not the
// fastest kind.
float fragmentFogFactor(float distance)
{
    float factor;
    if (u_fogMode == FOG_LINEAR)
        factor = (u_fogEnd - distance) / (u_fogEnd - u_fogStart);
    else if (u_fogMode == FOG_EXP)
        factor = exp(-u_fogDensity * distance);
    else
        factor = exp(-(u_fogDensity * distance) * (u_fogDensity * distance));
    return clamp(factor, 0.0, 1.0);
}

void main()
{
#if CLIP_PLANE0_ENABLED || CLIP_PLANE1_ENABLED || CLIP_PLANE2_ENABLED
    if (any(lessThan(v_clipDistances0, vec3(0.0))))
        discard;
#endif
#if CLIP_PLANE3_ENABLED || CLIP_PLANE4_ENABLED || CLIP_PLANE5_ENABLED
    if (any(lessThan(v_clipDistances1, vec3(0.0))))
        discard;
#endif

    vec4 primary = gl_FrontFacing ? v_frontColor : v_backColor;
    vec4 color = primary;

    vec4 texels[3];
    texels[0] = vec4(1.0);
    texels[1] = vec4(1.0);
    texels[2] = vec4(1.0);
    if (TEXTURE0_ON)
        texels[0] = sampleUnit(u_texture0Sampler, v_texCoord0, u_texture0EnvMode, u_texture0EnvBlurAmount);
    if (TEXTURE1_ON)
        texels[1] = sampleUnit(u_texture1Sampler, v_texCoord1, u_texture1EnvMode, u_texture1EnvBlurAmount);
    if (TEXTURE2_ON)
        texels[2] = sampleUnit(u_texture2Sampler, v_texCoord2, u_texture2EnvMode, u_texture2EnvBlurAmount);
    if (TEXTURE0_ON) {
        Stage stage = Stage(u_texture0Format, u_texture0EnvMode, u_texture0EnvCombineRGB, u_texture0EnvCombineAlpha,
                            u_texture0EnvColor, u_texture0EnvRGBScale, u_texture0EnvAlphaScale);
        Sources sources = Sources(ivec3(TEXTURE0_ENV_SRC0_RGB, TEXTURE0_ENV_SRC1_RGB, TEXTURE0_ENV_SRC2_RGB),
                                  ivec3(TEXTURE0_ENV_OPERAND0_RGB, TEXTURE0_ENV_OPERAND1_RGB, TEXTURE0_ENV_OPERAND2_RGB),
                                  ivec3(TEXTURE0_ENV_SRC0_ALPHA, TEXTURE0_ENV_SRC1_ALPHA, TEXTURE0_ENV_SRC2_ALPHA),
                                  ivec3(TEXTURE0_ENV_OPERAND0_ALPHA, TEXTURE0_ENV_OPERAND1_ALPHA, TEXTURE0_ENV_OPERAND2_ALPHA));
        color = applyStage(stage, sources, texels[0], color, primary, texels);
    }
    if (TEXTURE1_ON) {
        Stage stage = Stage(u_texture1Format, u_texture1EnvMode, u_texture1EnvCombineRGB, u_texture1EnvCombineAlpha,
                            u_texture1EnvColor, u_texture1EnvRGBScale, u_texture1EnvAlphaScale);
        Sources sources = Sources(ivec3(TEXTURE1_ENV_SRC0_RGB, TEXTURE1_ENV_SRC1_RGB, TEXTURE1_ENV_SRC2_RGB),
                                  ivec3(TEXTURE1_ENV_OPERAND0_RGB, TEXTURE1_ENV_OPERAND1_RGB, TEXTURE1_ENV_OPERAND2_RGB),
                                  ivec3(TEXTURE1_ENV_SRC0_ALPHA, TEXTURE1_ENV_SRC1_ALPHA, TEXTURE1_ENV_SRC2_ALPHA),
                                  ivec3(TEXTURE1_ENV_OPERAND0_ALPHA, TEXTURE1_ENV_OPERAND1_ALPHA, TEXTURE1_ENV_OPERAND2_ALPHA));
        color = applyStage(stage, sources, texels[1], color, primary, texels);
    }
    if (TEXTURE2_ON) {
        Stage stage = Stage(u_texture2Format, u_texture2EnvMode, u_texture2EnvCombineRGB, u_texture2EnvCombineAlpha,
                            u_texture2EnvColor, u_texture2EnvRGBScale, u_texture2EnvAlphaScale);
        Sources sources = Sources(ivec3(TEXTURE2_ENV_SRC0_RGB, TEXTURE2_ENV_SRC1_RGB, TEXTURE2_ENV_SRC2_RGB),
                                  ivec3(TEXTURE2_ENV_OPERAND0_RGB, TEXTURE2_ENV_OPERAND1_RGB, TEXTURE2_ENV_OPERAND2_RGB),
                                  ivec3(TEXTURE2_ENV_SRC0_ALPHA, TEXTURE2_ENV_SRC1_ALPHA, TEXTURE2_ENV_SRC2_ALPHA),
                                  ivec3(TEXTURE2_ENV_OPERAND0_ALPHA, TEXTURE2_ENV_OPERAND1_ALPHA, TEXTURE2_ENV_OPERAND2_ALPHA));
        color = applyStage(stage, sources, texels[2], color, primary, texels);
    }

    if (FOG_ON) {
#if FOG_HINT == TL_FASTEST
        float fog = v_fogFactor;
#else
        float fog = fragmentFogFactor(v_eyeDistance);
#endif
        color.rgb = mix(u_fogColor, color.rgb, fog);
    }

    if (ALPHA_TEST_ON && !passesAlphaTest(color.a))
        discard;

    gl_FragColor = color;
}
