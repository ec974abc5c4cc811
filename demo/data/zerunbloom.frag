// The bloom pass, fragment stage: a five-tap blur of unit 0 along the step
// in register 1's x and y, scaled by register 1 z.
precision mediump float;

uniform sampler2D u_texture0Sampler;
uniform vec4 u_fragmentShaderParams[3];

varying vec2 v_texCoord0;

void main()
{
    vec2 offset = u_fragmentShaderParams[1].xy;
    vec3 sum = texture2D(u_texture0Sampler, v_texCoord0).rgb * 0.2270;
    sum += (texture2D(u_texture0Sampler, v_texCoord0 + offset).rgb +
            texture2D(u_texture0Sampler, v_texCoord0 - offset).rgb) * 0.3162;
    sum += (texture2D(u_texture0Sampler, v_texCoord0 + 2.0 * offset).rgb +
            texture2D(u_texture0Sampler, v_texCoord0 - 2.0 * offset).rgb) * 0.0702;
    gl_FragColor = vec4(sum * u_fragmentShaderParams[1].z, 1.0);
}
