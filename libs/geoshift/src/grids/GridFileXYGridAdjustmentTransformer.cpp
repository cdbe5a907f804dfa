#include <geoshift/grids/GridFileXYGridAdjustmentTransformer.h>

namespace Geoshift
{
void GridFileXYGridAdjustmentTransformer::compute_reverse_deltas_from_grid(GridFile* gridA, GridFile* gridB,
                                                                           double y, double x, double xGuess,
                                                                           double* deltaA, double* deltaB,
                                                                           int* errorA, int* errorB)
{
    if (errorA != nullptr)
        *errorA = 0;
    if (errorB != nullptr)
        *errorB = 0;
    if (gridA == nullptr || gridB == nullptr)
    {
        if (deltaA != nullptr)
            *deltaA = 0.0;
        if (deltaB != nullptr)
            *deltaB = 0.0;
        return;
    }
    double dA = 0.0;
    double dB = 0.0;
    if (gridA->InterpolateBilinear(x - xGuess, y, dA) != 0)
    {
        dA = 0.0;
        if (errorA != nullptr)
            *errorA = 1;
    }
    if (gridB->InterpolateBilinear(x - xGuess, y, dB) != 0)
    {
        dB = 0.0;
        if (errorB != nullptr)
            *errorB = 1;
    }
    if (deltaA != nullptr && gridA->InterpolateQuadratic(x - dA, y - dB, *deltaA) != 0)
        *deltaA = 0.0;
    if (deltaB != nullptr && gridB->InterpolateQuadratic(x - dA, y - dB, *deltaB) != 0)
        *deltaB = 0.0;
}
} // namespace Geoshift
