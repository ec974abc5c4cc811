// User clip planes: the distance of the vertex from each enabled plane in
// eye space. The fragment stage drops what lies on the negative side.

#if ANY_CLIP_PLANE_ENABLED

uniform vec4 u_clipPlane0Equation;
uniform vec4 u_clipPlane1Equation;
uniform vec4 u_clipPlane2Equation;
uniform vec4 u_clipPlane3Equation;
uniform vec4 u_clipPlane4Equation;
uniform vec4 u_clipPlane5Equation;

void clipVertex(vec4 eyePosition)
{
#if CLIP_PLANE0_ENABLED
    v_clipDistances0.x = dot(u_clipPlane0Equation, eyePosition);
#endif
#if CLIP_PLANE1_ENABLED
    v_clipDistances0.y = dot(u_clipPlane1Equation, eyePosition);
#endif
#if CLIP_PLANE2_ENABLED
    v_clipDistances0.z = dot(u_clipPlane2Equation, eyePosition);
#endif
#if CLIP_PLANE3_ENABLED
    v_clipDistances1.x = dot(u_clipPlane3Equation, eyePosition);
#endif
#if CLIP_PLANE4_ENABLED
    v_clipDistances1.y = dot(u_clipPlane4Equation, eyePosition);
#endif
#if CLIP_PLANE5_ENABLED
    v_clipDistances1.z = dot(u_clipPlane5Equation, eyePosition);
#endif
}

#endif
