// The 28-byte star record: seven floats, kept as scalars so that the std430 stride
// is 28 bytes.
struct galPoint {
    float position[3];
    float intensity_density_kelvin[3];
    float index;
};

vec3 galPointPosition(galPoint p) { return vec3(p.position[0], p.position[1], p.position[2]); }
