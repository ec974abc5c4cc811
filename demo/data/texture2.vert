// Texture coordinates of unit 2, through the unit's texture matrix.

attribute vec4 a_texCoord2;
uniform mat4 u_texture2Matrix;
uniform bool u_texture2MatrixEnabled;

void passTexCoord2()
{
#ifdef TEXTURE2_MATRIX_ENABLED
    v_texCoord2 = transformTexCoord(a_texCoord2, u_texture2Matrix, TEXTURE2_MATRIX_ENABLED != 0);
#else
    v_texCoord2 = transformTexCoord(a_texCoord2, u_texture2Matrix, u_texture2MatrixEnabled);
#endif
}
