// The post-processing pass, fragment stage. Register 1's fourth value picks
// the pass: below 2 the reduction keeps what is brighter than the threshold
// (register 1 y), scaled by register 1 z; otherwise the composite modulates
// the scene by register 0's colour, moves it towards grey by register 0's
// fourth value, adds the film noise of unit 1 when the scan noise is on
// (register 1 x at 1) and applies the gamma (register 1 z).
precision mediump float;

uniform sampler2D u_texture0Sampler;
uniform sampler2D u_texture1Sampler;
uniform vec4 u_fragmentShaderParams[3];

varying vec2 v_texCoord0;

void main()
{
    vec4 scene = texture2D(u_texture0Sampler, v_texCoord0);
    vec4 modulation = u_fragmentShaderParams[0];
    vec4 pass = u_fragmentShaderParams[1];
    if (pass.w < 2.0) {
        vec3 bright = max(scene.rgb - vec3(pass.y), 0.0) / max(1.0 - pass.y, 0.001);
        gl_FragColor = vec4(bright * pass.z, 1.0);
        return;
    }
    vec3 colour = scene.rgb * modulation.rgb;
    float grey = dot(colour, vec3(0.299, 0.587, 0.114));
    colour = mix(colour, vec3(grey), modulation.a);
    float noise = texture2D(u_texture1Sampler, v_texCoord0 * 4.0 + vec2(0.0, pass.y)).r - 0.5;
    colour += vec3(noise * 0.08 * step(0.99, pass.x));
    colour = pow(max(colour, 0.0), vec3(1.0 / max(pass.z, 0.01)));
    gl_FragColor = vec4(colour, 1.0);
}
