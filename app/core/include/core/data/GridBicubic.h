#pragma once
// Bicubic interpolation in a regular raster grid (a geoid model, a grid
// shift component): the standard bicubic patch through the four corners of
// the point's cell, with derivatives from the 4 x 4 neighbourhood. At the
// border of the grid, where part of the neighbourhood lies outside, the
// nearest node on the border stands in for the missing ones, so the surface
// stays level there instead of being pulled towards zero.

#include <rastergrid/RasterGrid.h>

// The value returned for a point outside the grid.
constexpr double GRID_VALUE_OUTSIDE = -98765432.1;

// x is the first coordinate (longitude in degrees for geoid grids, the caller
// adds 360 west of the origin), y the second.
double InterpolateGridBicubic(double x, double y, RasterGrid* grid);
