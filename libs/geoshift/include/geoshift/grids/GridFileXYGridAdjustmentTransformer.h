#pragma once

// The base of the grid-coordinate corrections read from a pair of grid
// files, one holding easting and one northing corrections (or any two
// components). It adds the reverse lookup that such corrections need: the
// grids are laid out in the source system, so the deltas of a point given in
// the target system are found by one fixed-point step.

#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/GridFile.h>

namespace Geoshift
{
class GridFileXYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    GridFileXYGridAdjustmentTransformer() = default;
    GridFileXYGridAdjustmentTransformer(const GridFileXYGridAdjustmentTransformer&) = default;
    GridFileXYGridAdjustmentTransformer& operator=(const GridFileXYGridAdjustmentTransformer&) = default;

    // The deltas of grids A and B for the point (x, y) of the target system:
    // the bilinear deltas at (x - xGuess, y) give a first source point (a
    // failed lookup sets its error output and counts as 0), and the quadratic
    // values there are the answer (0 where a lookup fails). Without either
    // grid both deltas are 0. Every output may be null.
    static void compute_reverse_deltas_from_grid(GridFile* gridA, GridFile* gridB, double y, double x,
                                                 double xGuess, double* deltaA, double* deltaB, int* errorA,
                                                 int* errorB);
};
} // namespace Geoshift
