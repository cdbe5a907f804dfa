#include "surface/PlaneNormal.h"

#include "surface/ScElement.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zyvant::surface
{

float FastInverseSqrt(float x)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}

int PlaneNormal(const ScPoint* P, const ScPoint* Q, const ScPoint* R, double* out, int fast)
{
    if (!P || !Q || !R || !out)
        return 0;
    const double ax = P->x - Q->x, ay = P->y - Q->y, az = P->z - Q->z;
    const double bx = Q->x - R->x, by = Q->y - R->y, bz = Q->z - R->z;
    out[0] = ay * bz - az * by;
    out[1] = az * bx - ax * bz;
    out[2] = ax * by - ay * bx;
    const double len2 = out[0] * out[0] + out[1] * out[1] + out[2] * out[2];
    if (!(len2 > 1e-12))
        return 0;
    const double scale = fast ? double(FastInverseSqrt(float(len2))) : 1.0 / std::sqrt(len2);
    out[0] *= scale;
    out[1] *= scale;
    out[2] *= scale;
    return 1;
}

} // namespace zyvant::surface
