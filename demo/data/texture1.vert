// Texture coordinates of unit 1, through the unit's texture matrix.

attribute vec4 a_texCoord1;
uniform mat4 u_texture1Matrix;
uniform bool u_texture1MatrixEnabled;

void passTexCoord1()
{
#ifdef TEXTURE1_MATRIX_ENABLED
    v_texCoord1 = transformTexCoord(a_texCoord1, u_texture1Matrix, TEXTURE1_MATRIX_ENABLED != 0);
#else
    v_texCoord1 = transformTexCoord(a_texCoord1, u_texture1Matrix, u_texture1MatrixEnabled);
#endif
}
