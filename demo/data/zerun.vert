// The engine's mesh shader, vertex stage. Lights up to three point lights
// from the vertex-program registers the light manager loads: the position
// and normal go to world space through the camera rows, each light adds its
// attenuated ambient and diffuse terms scaled by the material's factors,
// the material's emissive colour is added and its diffuse alpha taken.
// Skinned vertices are moved by up to four bones of three rows each first;
// an overlay shell then moves every vertex out along its normal by the
// first vertex-shader parameter (0 for everything else).

attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute vec2 a_texCoord0;
#if USE_LIGHTMAP
attribute vec2 a_texCoord1;
#endif
#if USE_SKIN
attribute vec4 a_matrixIndices;
attribute vec4 a_matrixWeights;
uniform vec4 u_boneMatrices[51];
#endif

// [0] modelview, [1] projection x modelview.
uniform mat4 u_matrices[2];
// Columns are the camera rows 92, 91, 90 and 89: a row vector times it is in
// world space.
uniform mat4 u_cameraMatrix;
// Light k at 14 - 5k: position, ambient, diffuse, unused, attenuation.
uniform vec4 u_lightData[15];
// Emissive, diffuse with alpha, ambient.
uniform vec4 u_lightMaterialData[3];
// Fog start, end.
uniform vec4 u_fogData;
uniform float u_preLitColors;
// x: the overlay shell's thickness.
uniform vec4 u_vertexShaderParams;

varying vec4 v_color;
varying vec2 v_texCoord0;
#if USE_LIGHTMAP
varying vec2 v_texCoord1;
#endif
#if USE_CUBEMAP
varying vec3 v_environment;
#endif
varying float v_fog;

#if USE_SKIN
vec3 SkinByBone(float slot, vec4 point)
{
    int row = int(clamp(slot, 0.0, 16.0)) * 3;
    return vec3(dot(u_boneMatrices[row], point), dot(u_boneMatrices[row + 1], point),
                dot(u_boneMatrices[row + 2], point));
}
#endif

vec3 LightColour(vec3 worldPosition, vec3 worldNormal)
{
    vec3 colour = u_lightMaterialData[0].rgb;
    for (int k = 0; k < 3; ++k) {
        vec3 toLight = u_lightData[14 - 5 * k].xyz - worldPosition;
        float squared = dot(toLight, toLight);
        float distance = sqrt(squared);
        vec4 coefficients = u_lightData[10 - 5 * k];
        float denominator = coefficients.x + coefficients.y * distance + coefficients.z * squared;
        float attenuation = denominator > 0.0 ? 1.0 / denominator : 0.0;
        float diffuse = distance > 0.0 ? max(dot(worldNormal, toLight / distance), 0.0) : 0.0;
        colour += attenuation * u_lightData[13 - 5 * k].rgb * u_lightMaterialData[2].rgb;
        colour += attenuation * diffuse * u_lightData[12 - 5 * k].rgb * u_lightMaterialData[1].rgb;
    }
    return colour;
}

void main()
{
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
#if USE_SKIN
    vec3 skinned = vec3(0.0);
    vec3 skinnedNormal = vec3(0.0);
    for (int bone = 0; bone < 4; ++bone) {
        float weight = a_matrixWeights[bone];
        skinned += weight * SkinByBone(a_matrixIndices[bone], position);
        skinnedNormal += weight * SkinByBone(a_matrixIndices[bone], vec4(normal, 0.0));
    }
    position = vec4(skinned, 1.0);
    normal = skinnedNormal;
#endif
    position.xyz += normal * u_vertexShaderParams.x;
    vec4 eye = u_matrices[0] * position;
    vec3 eyeNormal = (u_matrices[0] * vec4(normal, 0.0)).xyz;
    vec3 world = (eye * u_cameraMatrix).xyz;
    vec3 worldNormal = (vec4(eyeNormal, 0.0) * u_cameraMatrix).xyz;
    if (dot(worldNormal, worldNormal) > 0.0)
        worldNormal = normalize(worldNormal);

    vec4 lit = vec4(LightColour(world, worldNormal), u_lightMaterialData[1].a);
    v_color = mix(lit, a_color, u_preLitColors);
    v_texCoord0 = a_texCoord0;
#if USE_LIGHTMAP
    v_texCoord1 = a_texCoord1;
#endif
#if USE_CUBEMAP
#if USE_FLAT_CUBEMAP
    // Sphere-map coordinates of the eye-space reflection.
    vec3 reflected = reflect(normalize(eye.xyz), normalize(eyeNormal + vec3(0.0, 0.0, 1e-6)));
    float scale = 2.0 * sqrt(reflected.x * reflected.x + reflected.y * reflected.y +
                             (reflected.z + 1.0) * (reflected.z + 1.0));
    v_environment = vec3(reflected.xy / max(scale, 1e-6) + 0.5, 0.0);
#else
    vec3 cameraPosition = (vec4(0.0, 0.0, 0.0, 1.0) * u_cameraMatrix).xyz;
    v_environment = reflect(world - cameraPosition, worldNormal);
#endif
#endif
    float range = u_fogData.y - u_fogData.x;
    v_fog = range > 0.0 ? clamp((u_fogData.y - length(eye.xyz)) / range, 0.0, 1.0) : 1.0;
    gl_Position = u_matrices[1] * position;
}
