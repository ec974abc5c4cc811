// Texture coordinates of unit 0, through the unit's texture matrix.

attribute vec4 a_texCoord0;
uniform mat4 u_texture0Matrix;
uniform bool u_texture0MatrixEnabled;

void passTexCoord0()
{
#ifdef TEXTURE0_MATRIX_ENABLED
    v_texCoord0 = transformTexCoord(a_texCoord0, u_texture0Matrix, TEXTURE0_MATRIX_ENABLED != 0);
#else
    v_texCoord0 = transformTexCoord(a_texCoord0, u_texture0Matrix, u_texture0MatrixEnabled);
#endif
}
