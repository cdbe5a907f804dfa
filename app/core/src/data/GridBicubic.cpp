#include <algorithm>
#include <cmath>
#include <core/data/GridBicubic.h>

namespace
{
// The standard bicubic patch over the unit cell (the sixteen coefficients of
// p(u, v) = sum a[k][l] u^k v^l from values, first derivatives and the cross
// derivative at the four corners, corners in the order (0,0), (1,0), (1,1),
// (0,1)).
double Patch(const double f[4], const double fx[4], const double fy[4], const double fxy[4], double u,
             double v)
{
    static const int kWeights[16][16] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
                                         {-3, 0, 0, 3, 0, 0, 0, 0, -2, 0, 0, -1, 0, 0, 0, 0},
                                         {2, 0, 0, -2, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
                                         {0, 0, 0, 0, -3, 0, 0, 3, 0, 0, 0, 0, -2, 0, 0, -1},
                                         {0, 0, 0, 0, 2, 0, 0, -2, 0, 0, 0, 0, 1, 0, 0, 1},
                                         {-3, 3, 0, 0, -2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, -3, 3, 0, 0, -2, -1, 0, 0},
                                         {9, -9, 9, -9, 6, 3, -3, -6, 6, -6, -3, 3, 4, 2, 1, 2},
                                         {-6, 6, -6, 6, -4, -2, 2, 4, -3, 3, 3, -3, -2, -1, -1, -2},
                                         {2, -2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 2, -2, 0, 0, 1, 1, 0, 0},
                                         {-6, 6, -6, 6, -3, -3, 3, 3, -4, 4, 2, -2, -2, -2, -1, -1},
                                         {4, -4, 4, -4, 2, 2, -2, -2, 2, -2, -2, 2, 1, 1, 1, 1}};
    double x[16];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = f[i];
        x[i + 4] = fx[i];
        x[i + 8] = fy[i];
        x[i + 12] = fxy[i];
    }
    double c[4][4];
    int l = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j, ++l)
        {
            double s = 0;
            for (int k = 0; k < 16; ++k)
                s += kWeights[l][k] * x[k];
            c[i][j] = s;
        }
    double result = 0;
    for (int i = 3; i >= 0; --i)
        result = u * result + ((c[i][3] * v + c[i][2]) * v + c[i][1]) * v + c[i][0];
    return result;
}
} // namespace

double InterpolateGridBicubic(double x, double y, RasterGrid* grid)
{
    if (!grid || grid->dx <= 0 || grid->dy <= 0 || grid->max_col < 0 || grid->max_row < 0)
        return GRID_VALUE_OUTSIDE;
    const double x1 = grid->x0 + grid->max_col * grid->dx;
    const double y1 = grid->y0 + grid->max_row * grid->dy;
    if (!(x >= grid->x0 && x <= x1 && y >= grid->y0 && y <= y1))
        return GRID_VALUE_OUTSIDE;
    int i = static_cast<int>(std::floor((x - grid->x0) / grid->dx));
    int j = static_cast<int>(std::floor((y - grid->y0) / grid->dy));
    i = std::clamp(i, 0, grid->max_col);
    j = std::clamp(j, 0, grid->max_row);
    const double u = (x - (grid->x0 + i * grid->dx)) / grid->dx;
    const double v = (y - (grid->y0 + j * grid->dy)) / grid->dy;

    // f(c, r) for c, r in -1..2 relative to (i, j); nodes beyond the border
    // take the value of the nearest border node.
    double f[4][4];
    for (int c = -1; c <= 2; ++c)
        for (int r = -1; r <= 2; ++r)
        {
            int col = std::clamp(i + c, 0, grid->max_col);
            int row = std::clamp(j + r, 0, grid->max_row);
            f[c + 1][r + 1] = RasterGrid::GetCell(grid, RasterGrid::NodeIndex(grid, col, row)).z;
        }
    auto F = [&](int c, int r) { return f[c + 1][r + 1]; };
    auto dX = [&](int c, int r) {
        return c == 0 ? (-3 * F(0, r) + 4 * F(1, r) - F(2, r)) / 2
                      : (3 * F(1, r) - 4 * F(0, r) + F(-1, r)) / 2;
    };
    auto dY = [&](int c, int r) {
        return r == 0 ? (-3 * F(c, 0) + 4 * F(c, 1) - F(c, 2)) / 2
                      : (3 * F(c, 1) - 4 * F(c, 0) + F(c, -1)) / 2;
    };
    auto dXY = [&](int c, int r)
    { return (F(c + 1, r + 1) + F(c - 1, r - 1) - F(c + 1, r - 1) - F(c - 1, r + 1)) / 4; };
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    double fv[4], fx[4], fy[4], fxy[4];
    for (int k = 0; k < 4; ++k)
    {
        int c = corners[k][0], r = corners[k][1];
        fv[k] = F(c, r);
        fx[k] = dX(c, r);
        fy[k] = dY(c, r);
        fxy[k] = dXY(c, r);
    }
    return Patch(fv, fx, fy, fxy, u, v);
}
