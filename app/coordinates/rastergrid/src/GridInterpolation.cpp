// Values of a raster grid between its nodes: bilinear (coping with missing
// nodes and with the last row and column), cubic Lagrange over 4 x 4 nodes,
// and the bicubic patch of Numerical Recipes (Press et al., section 3.6,
// routines bcucof and bcuint) with derivatives estimated by central
// differences. Every node is read through RasterGrid::GetCell, so the routines
// work alike on in-memory, paged and direct grids.

#include <cmath>
#include <rastergrid/RasterGrid.h>

namespace
{
bool IsValid(const GridCell& cell)
{
    return cell.valid == '1';
}

double XMax(const RasterGrid* grid)
{
    return grid->x0 + grid->max_col * grid->dx;
}

double YMax(const RasterGrid* grid)
{
    return grid->y0 + grid->max_row * grid->dy;
}

// The cell of the point, or false when the point lies outside the extent or
// before its first node.
bool CellOf(const RasterGrid* grid, double x, double y, int& col, int& row)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (x < grid->x0 || y < grid->y0 || x > XMax(grid) || y > YMax(grid))
        return false;
    const double c = std::floor((x - grid->x0) / grid->dx);
    const double r = std::floor((y - grid->y0) / grid->dy);
    if (!(c >= 0.0) || !(r >= 0.0) || c > 2147483647.0 || r > 2147483647.0)
        return false;
    col = c > grid->max_col ? grid->max_col : int(c);
    row = r > grid->max_row ? grid->max_row : int(r);
    return true;
}

// Whether the 4 x 4 block around cell (col, row) lies wholly in the grid.
bool BlockInGrid(const RasterGrid* grid, int col, int row)
{
    return col >= 1 && col <= grid->max_col - 2 && row >= 1 && row <= grid->max_row - 2;
}

// The weight matrix of bcucof: turns the corner values and the scaled
// derivatives into the sixteen coefficients of the bicubic patch.
constexpr int kWeights[16][16] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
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
    {4, -4, 4, -4, 2, 2, -2, -2, 2, -2, -2, 2, 1, 1, 1, 1},
};

// c[i][j] multiplies t^i u^j, t along x and u along y.
void BicubicCoefficients(const double* z, const double* z_x, const double* z_y, const double* z_xy, double d1,
                         double d2, double c[4][4])
{
    double x[16];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = z[i];
        x[i + 4] = z_x[i] * d1;
        x[i + 8] = z_y[i] * d2;
        x[i + 12] = z_xy[i] * d1 * d2;
    }
    int l = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double sum = 0.0;
            for (int k = 0; k < 16; ++k)
                sum += kWeights[l][k] * x[k];
            c[i][j] = sum;
            ++l;
        }
}
} // namespace

double RasterGrid::InterpolateBilinear(const double* point, RasterGrid* grid)
{
    if (grid == nullptr || point == nullptr)
        return RASTER_GRID_NO_DATA;
    double x = point[0];
    double y = point[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return RASTER_GRID_NO_DATA;
    const double tol = (grid->dx + grid->dy) * 0.001;
    const double xmax = XMax(grid);
    const double ymax = YMax(grid);
    if (x < grid->x0 - tol || x > xmax + tol || y < grid->y0 - tol || y > ymax + tol)
        return RASTER_GRID_NO_DATA;
    if (x < grid->x0)
        x = grid->x0;
    else if (x > xmax)
        x = xmax;
    if (y < grid->y0)
        y = grid->y0;
    else if (y > ymax)
        y = ymax;

    const double cd = std::floor((x - grid->x0) / grid->dx);
    const double rd = std::floor((y - grid->y0) / grid->dy);
    if (!(cd >= 0.0) || !(rd >= 0.0) || cd > 2147483647.0 || rd > 2147483647.0)
        return RASTER_GRID_NO_DATA;
    const int o = NodeIndex(grid, cd > grid->max_col ? grid->max_col : int(cd),
                            rd > grid->max_row ? grid->max_row : int(rd));
    const int t = RightNode(grid, o);
    const int u = UpperNode(grid, o);
    const int v = u >= 0 ? RightNode(grid, u) : -1;

    if (t >= 0 && u >= 0 && v >= 0)
    {
        const GridCell co = GetCell(grid, o);
        const GridCell ct = GetCell(grid, t);
        const GridCell cu = GetCell(grid, u);
        const GridCell cv = GetCell(grid, v);
        const bool vo = IsValid(co), vt = IsValid(ct), vu = IsValid(cu), vv = IsValid(cv);
        if (!vo && !vt && !vu && !vv)
            return RASTER_GRID_NO_DATA;

        double left = x - NodeX(grid, o);
        double right = NodeX(grid, t) - x;
        double bottom = y - NodeY(grid, o);
        double top = NodeY(grid, v) - y;
        const double leftSide = (cu.z * bottom + co.z * top) / grid->dy;
        const double rightSide = (cv.z * bottom + ct.z * top) / grid->dy;
        const double bottomSide = (ct.z * left + co.z * right) / grid->dx;
        const double topSide = (cv.z * left + cu.z * right) / grid->dx;
        if (std::fabs(left) < tol)
            left = 0.0;
        if (std::fabs(right) < tol)
            right = 0.0;
        if (std::fabs(bottom) < tol)
            bottom = 0.0;
        if (std::fabs(top) < tol)
            top = 0.0;

        if (left == 0.0 || right == 0.0 || bottom == 0.0 || top == 0.0)
        {
            // On a grid line: a node at the point, else the side it lies on.
            double result = RASTER_GRID_NO_DATA;
            const int nodes[4] = {o, t, v, u};
            const GridCell* cells[4] = {&co, &ct, &cv, &cu};
            for (int k = 0; k < 4; ++k)
                if (IsValid(*cells[k]) && std::fabs(NodeX(grid, nodes[k]) - x) < tol &&
                    std::fabs(NodeY(grid, nodes[k]) - y) < tol)
                    result = cells[k]->z;
            if (result != RASTER_GRID_NO_DATA)
                return result;
            if (vv && vu && top == 0.0)
                result = topSide;
            if (vo && vt && bottom == 0.0)
                result = bottomSide;
            if (vo && vu && left == 0.0)
                result = leftSide;
            if (vt && vv && right == 0.0)
                result = rightSide;
            return result;
        }
        if (!(vo && vt && vu && vv))
            return RASTER_GRID_NO_DATA;
        return (rightSide / right + bottomSide / bottom + topSide / top + leftSide / left) /
               (1.0 / right + 1.0 / left + 1.0 / bottom + 1.0 / top);
    }

    // The last column or row: inverse-distance weighting of the valid nodes.
    double sum = 0.0;
    double weights = 0.0;
    const int nodes[4] = {o, t, v, u};
    for (int node : nodes)
    {
        if (node < 0)
            continue;
        const GridCell cell = GetCell(grid, node);
        if (!IsValid(cell))
            continue;
        const double d = std::hypot(NodeX(grid, node) - x, NodeY(grid, node) - y);
        if (d < tol)
            return cell.z;
        sum += cell.z / d;
        weights += 1.0 / d;
    }
    return weights > 0.0 ? sum / weights : RASTER_GRID_NO_DATA;
}

double RasterGrid::InterpolateCubicLagrange(const double* point, RasterGrid* grid)
{
    if (grid == nullptr || point == nullptr)
        return RASTER_GRID_NO_DATA;
    int col = 0;
    int row = 0;
    if (!CellOf(grid, point[0], point[1], col, row))
        return RASTER_GRID_NO_DATA;
    if (!BlockInGrid(grid, col, row))
        return InterpolateBilinear(point, grid);

    const int origin = NodeIndex(grid, col, row);
    // The block's columns and rows sit at -1, -1/3, 1/3 and 1.
    const double s = ((point[0] - NodeX(grid, origin)) - 0.5 * grid->dx) / grid->dx * (2.0 / 3.0);
    const double t = ((point[1] - NodeY(grid, origin)) - 0.5 * grid->dy) / grid->dy * (2.0 / 3.0);
    const double ws[4] = {(1 - s) * (9 * s * s - 1) / 16, 9 * (1 - s * s) * (1 - 3 * s) / 16,
                          9 * (1 - s * s) * (1 + 3 * s) / 16, (1 + s) * (9 * s * s - 1) / 16};
    const double wt[4] = {(1 - t) * (9 * t * t - 1) / 16, 9 * (1 - t * t) * (1 - 3 * t) / 16,
                          9 * (1 - t * t) * (1 + 3 * t) / 16, (1 + t) * (9 * t * t - 1) / 16};
    double sum = 0.0;
    double weights = 0.0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            const GridCell cell = GetCell(grid, NodeIndex(grid, col - 1 + c, row - 1 + r));
            if (!IsValid(cell))
                return InterpolateBilinear(point, grid);
            const double w = ws[c] * wt[r];
            sum += w * cell.z;
            weights += w;
        }
    return sum / weights;
}

double RasterGrid::InterpolateBicubic(const double* point, RasterGrid* grid)
{
    if (grid == nullptr || point == nullptr)
        return RASTER_GRID_NO_DATA;
    int col = 0;
    int row = 0;
    if (!CellOf(grid, point[0], point[1], col, row))
        return RASTER_GRID_NO_DATA;
    if (!BlockInGrid(grid, col, row))
        return InterpolateBilinear(point, grid);

    double block[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            block[c + 4 * r] = GetCell(grid, NodeIndex(grid, col - 1 + c, row - 1 + r)).z;
    double z[4], z_x[4], z_y[4], z_xy[4];
    BicubicCornerDerivatives(grid, block, z, z_x, z_y, z_xy);
    const int origin = NodeIndex(grid, col, row);
    const int corner = NodeIndex(grid, col + 1, row + 1);
    double value = 0.0, value_x = 0.0, value_y = 0.0;
    bcuint(z, z_x, z_y, z_xy, NodeX(grid, origin), NodeX(grid, corner), NodeY(grid, origin),
           NodeY(grid, corner), point[0], point[1], &value, &value_x, &value_y);
    return value;
}

int BicubicCornerDerivatives(const RasterGrid* grid, const double* block, double* z, double* z_x, double* z_y,
                             double* z_xy)
{
    if (grid == nullptr || block == nullptr || z == nullptr || z_x == nullptr || z_y == nullptr ||
        z_xy == nullptr)
        return 0;
    auto at = [block](int c, int r) { return block[c + 4 * r]; };
    // The centre cell's corners in block coordinates, counter-clockwise from
    // the lower left.
    const int corners[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    for (int k = 0; k < 4; ++k)
    {
        const int c = corners[k][0];
        const int r = corners[k][1];
        z[k] = at(c, r);
        z_x[k] = (at(c + 1, r) - at(c - 1, r)) / (2.0 * grid->dx);
        z_y[k] = (at(c, r + 1) - at(c, r - 1)) / (2.0 * grid->dy);
        z_xy[k] = (at(c + 1, r + 1) - at(c - 1, r + 1) - at(c + 1, r - 1) + at(c - 1, r - 1)) /
                  (4.0 * grid->dx * grid->dy);
    }
    return 1;
}

void bcuint(const double* z, const double* z_x, const double* z_y, const double* z_xy, double x_low,
            double x_high, double y_low, double y_high, double x, double y, double* value, double* value_x,
            double* value_y)
{
    const double d1 = x_high - x_low;
    const double d2 = y_high - y_low;
    double c[4][4];
    BicubicCoefficients(z, z_x, z_y, z_xy, d1, d2, c);
    if (x_high == x_low || y_high == y_low)
        GridTrace("Bad input in routine bcuint");
    const double t = (x - x_low) / d1;
    const double u = (y - y_low) / d2;
    double a = 0.0, a1 = 0.0, a2 = 0.0;
    for (int i = 3; i >= 0; --i)
    {
        a = t * a + ((c[i][3] * u + c[i][2]) * u + c[i][1]) * u + c[i][0];
        a2 = t * a2 + (3.0 * c[i][3] * u + 2.0 * c[i][2]) * u + c[i][1];
        a1 = u * a1 + (3.0 * c[3][i] * t + 2.0 * c[2][i]) * t + c[1][i];
    }
    if (value != nullptr)
        *value = a;
    if (value_x != nullptr)
        *value_x = a1 / d1;
    if (value_y != nullptr)
        *value_y = a2 / d2;
}

double GridElevationAt(double x, double y, RasterGrid* grid)
{
    if (grid == nullptr)
        return RASTER_GRID_NO_DATA;
    const double point[2] = {x, y};
    return RasterGrid::InterpolateBilinear(point, grid);
}
