// Appends to outBuffer every record of inBuffer that lies within radius of campos.
// 64 threads a group; 8 x 16 x 16 groups cover 131072 records.
#pragma kernel CSMain
#include "GalPoint.glsl"
#include "Append.glsl"

layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(std430) readonly buffer inBuffer { galPoint inBuffer_data[]; };
SHUTTLE_APPEND_BUFFER(galPoint, outBuffer)

uniform float radius;
uniform vec4 campos;

#ifdef KERNEL_CSMain
void main() {
    uvec3 id = gl_GlobalInvocationID;
    uvec3 size = gl_NumWorkGroups * gl_WorkGroupSize;
    uint i = id.x + size.x * (id.y + size.y * id.z);
    if (i >= uint(inBuffer_data.length())) return;
    galPoint p = inBuffer_data[i];
    if (distance(galPointPosition(p), campos.xyz) < radius) outBuffer_Append(p);
}
#endif
