// The bloom pass, vertex stage: a screen quad with its texture coordinates.
attribute vec3 a_position;
attribute vec2 a_texCoord0;

uniform mat4 u_matrices[2];

varying vec2 v_texCoord0;

void main()
{
    v_texCoord0 = a_texCoord0;
    gl_Position = u_matrices[1] * vec4(a_position, 1.0);
}
