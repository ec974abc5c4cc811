// The fixed-function lighting of one vertex: emission, the global ambient
// light and up to three lights with attenuation, spot cones and specular
// highlights, on the front and, with two-sided lighting, the back. The
// lighting path files call lightColor; the path for a lighting hint other
// than fastest and nicest is here too.

#if LIGHTING_ENABLED

#ifdef LIGHT0_ENABLED
#define LIGHT0_ON (LIGHT0_ENABLED != 0)
#else
#define LIGHT0_ON u_light0Enabled
#endif

#ifdef LIGHT1_ENABLED
#define LIGHT1_ON (LIGHT1_ENABLED != 0)
#else
#define LIGHT1_ON u_light1Enabled
#endif

#ifdef LIGHT2_ENABLED
#define LIGHT2_ON (LIGHT2_ENABLED != 0)
#else
#define LIGHT2_ON u_light2Enabled
#endif

#ifdef LIGHT_MODEL_LOCAL_VIEWER_ENABLED
#define LOCAL_VIEWER_ON (LIGHT_MODEL_LOCAL_VIEWER_ENABLED != 0)
#else
#define LOCAL_VIEWER_ON u_lightModelLocalViewerEnabled
#endif

// Attenuation and the direction to the light are worked out per vertex
// only where some light is positional.
#ifdef NON_DIRECTIONAL_LIGHT_ENABLED
#define POSITIONAL_LIGHTS_ON (NON_DIRECTIONAL_LIGHT_ENABLED != 0)
#else
#define POSITIONAL_LIGHTS_ON true
#endif

#ifdef LIGHT_MODEL_TWO_SIDE_ENABLED
#define TWO_SIDE_ON (LIGHT_MODEL_TWO_SIDE_ENABLED != 0)
#else
#define TWO_SIDE_ON u_lightModelTwoSideEnabled
#endif

struct Light {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;
    vec3 spotDirection;
    float spotExponent;
    float spotCutoffAngleCos;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
};

struct Material {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 emission;
    float shininess;
};

uniform Light u_light0;
uniform Light u_light1;
uniform Light u_light2;
uniform Material u_material;
uniform vec4 u_globalAmbientColor;
uniform bool u_light0Enabled;
uniform bool u_light1Enabled;
uniform bool u_light2Enabled;
uniform bool u_lightModelLocalViewerEnabled;
uniform bool u_lightModelTwoSideEnabled;

// pow with the convention the fixed-function pipeline uses for a zero
// exponent: 1, even for a zero base.
float powerOf(float base, float exponent)
{
    return exponent == 0.0 ? 1.0 : pow(max(base, 0.0), exponent);
}

vec3 lightContribution(Light light, vec3 normal, vec3 eyePosition)
{
    vec3 toLight = light.position.xyz;
    float attenuation = 1.0;
    if (POSITIONAL_LIGHTS_ON && light.position.w != 0.0) {
        toLight = light.position.xyz - eyePosition;
        float distance = length(toLight);
        attenuation = 1.0 / (light.constantAttenuation + light.linearAttenuation * distance +
                             light.quadraticAttenuation * distance * distance);
    }
    toLight = normalize(toLight);

    // A cutoff of 180 degrees (cosine -1) lights every direction.
    if (light.spotCutoffAngleCos > -1.0) {
        float spotCos = dot(-toLight, normalize(light.spotDirection));
        attenuation *= spotCos >= light.spotCutoffAngleCos ? powerOf(spotCos, light.spotExponent) : 0.0;
    }

    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 color = (u_material.ambient * light.ambient).rgb + diffuse * (u_material.diffuse * light.diffuse).rgb;
    if (diffuse > 0.0) {
        vec3 toEye = LOCAL_VIEWER_ON ? normalize(-eyePosition) : vec3(0.0, 0.0, 1.0);
        vec3 halfVector = normalize(toLight + toEye);
        color += powerOf(dot(normal, halfVector), u_material.shininess) * (u_material.specular * light.specular).rgb;
    }
    return attenuation * color;
}

vec4 lightColor(vec3 normal, vec3 eyePosition)
{
    vec3 color = u_material.emission.rgb + (u_material.ambient * u_globalAmbientColor).rgb;
    if (LIGHT0_ON)
        color += lightContribution(u_light0, normal, eyePosition);
    if (LIGHT1_ON)
        color += lightContribution(u_light1, normal, eyePosition);
    if (LIGHT2_ON)
        color += lightContribution(u_light2, normal, eyePosition);
    return clamp(vec4(color, u_material.diffuse.a), 0.0, 1.0);
}

// Both faces' colours; the back faces the other way.
void lightBothSides(vec3 normal, vec3 eyePosition)
{
    v_frontColor = lightColor(normal, eyePosition);
    v_backColor = TWO_SIDE_ON ? lightColor(-normal, eyePosition) : v_frontColor;
}

#if LIGHTING_HINT != TL_FASTEST && LIGHTING_HINT != TL_NICEST
void lightVertex(vec3 normal, vec3 eyePosition)
{
    lightBothSides(normal, eyePosition);
}
#endif

#endif
