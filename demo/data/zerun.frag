// The engine's mesh shader, fragment stage: the base texture on unit 0 times
// the lit colour, a light map on unit 1, a bump map on unit 3, an
// environment (cube or flat) on unit 2 through the base texture's alpha,
// the alpha test against fragment register 2's fourth value, then fog.
precision mediump float;

uniform sampler2D u_texture0Sampler;
#if USE_LIGHTMAP
uniform sampler2D u_texture1Sampler;
#endif
#if USE_CUBEMAP
#if USE_FLAT_CUBEMAP
uniform sampler2D u_texture2Sampler;
#else
uniform samplerCube u_texture2Sampler;
#endif
#endif
#if USE_BUMPMAP
uniform sampler2D u_texture3Sampler;
#endif
uniform vec3 u_fogColor;
uniform vec4 u_fragmentShaderParams[3];

varying vec4 v_color;
varying vec2 v_texCoord0;
#if USE_LIGHTMAP
varying vec2 v_texCoord1;
#endif
#if USE_CUBEMAP
varying vec3 v_environment;
#endif
varying float v_fog;

void main()
{
    vec4 base = texture2D(u_texture0Sampler, v_texCoord0);
    vec4 colour = base * v_color;
#if USE_LIGHTMAP
    colour.rgb *= texture2D(u_texture1Sampler, v_texCoord1).rgb;
#endif
#if USE_BUMPMAP
    // The bump map's tilt darkens the surface.
    vec3 bump = texture2D(u_texture3Sampler, v_texCoord0).rgb * 2.0 - 1.0;
    colour.rgb *= clamp(bump.z, 0.0, 1.0);
#endif
#if USE_CUBEMAP
#if USE_FLAT_CUBEMAP
    vec3 environment = texture2D(u_texture2Sampler, v_environment.xy).rgb;
#else
    vec3 environment = textureCube(u_texture2Sampler, v_environment).rgb;
#endif
    // The base texture's alpha masks the environment; the surface keeps
    // the lit alpha.
    colour.rgb = mix(colour.rgb, environment, 1.0 - base.a);
    colour.a = v_color.a;
#endif
#if USE_ALPHATEST
    if (colour.a <= u_fragmentShaderParams[2].w)
        discard;
#endif
    colour.rgb = mix(u_fogColor, colour.rgb, v_fog);
    gl_FragColor = colour;
}
