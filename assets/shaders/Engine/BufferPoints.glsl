// One point per record of the buffer "galaxy", placed by uMVP, coloured _Color,
// _Size pixels wide.
#pragma queue Geometry
#pragma blend opaque
#pragma zwrite off
#pragma ztest off
#pragma tag RenderType Points
#include "GalPoint.glsl"

layout(std430) readonly buffer galaxy { galPoint galaxy_data[]; };
uniform mat4 uMVP;
uniform vec4 _Color;
uniform float _Size;

#ifdef VERTEX
void main() {
    galPoint p = galaxy_data[gl_VertexID];
    gl_Position = uMVP * vec4(galPointPosition(p), 1.0);
    gl_PointSize = max(_Size, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = _Color; }
#endif
