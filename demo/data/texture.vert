// What the texture-coordinate files share: a unit's coordinates pass
// through its texture matrix once the unit has had one.

vec4 transformTexCoord(vec4 coord, mat4 matrix, bool useMatrix)
{
    return useMatrix ? matrix * coord : coord;
}
