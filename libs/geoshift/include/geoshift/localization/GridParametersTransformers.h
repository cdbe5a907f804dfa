#pragma once

// Residual shift grids received with a coordinate system (a 4 x 4 grid of
// latitude or northing, longitude or easting and height shifts, such as
// RTCM 10403 message 1023 carries) that finish the transformation to the
// local system. GridParametersGeodeticTransformer applies a grid laid out in
// latitude and longitude (degrees; shifts in arc-seconds and metres),
// GridParametersGridTransformer one laid out in easting and northing (shifts
// in grid units). Missing grids and points without a value shift by 0; the
// inverse removes exactly the shifts that the forward transform applies.

#include <geoshift/GridParameters.h>
#include <geoshift/engine/PositionTransformer.h>

struct RasterGrid;

namespace Geoshift
{
// The three shift grids and their interpolation methods.
class ResidualShiftGrids
{
public:
    enum
    {
        NORTH = 0,
        EAST = 1,
        HEIGHT = 2
    };

    ResidualShiftGrids() = default;
    ResidualShiftGrids(const ResidualShiftGrids& other);
    ResidualShiftGrids& operator=(const ResidualShiftGrids& other);
    ~ResidualShiftGrids();

    // Builds the horizontal and/or the height grid from the record. A record
    // whose counts describe more nodes than it holds, or no nodes, gives no
    // grid.
    void Build(const GridParameters* parameters, bool horizontal, bool vertical);
    void Free();
    // The shifts at (x, y); 0 for a missing grid or a point without a value.
    void Horizontal(double x, double y, double& north, double& east) const;
    double Height(double x, double y) const;
    bool HasHeight() const { return m_grids[HEIGHT] != nullptr; }
    // Solves p + shift(p) = target for p by fixed-point iteration; gives the
    // shifts at p.
    void InverseHorizontal(double x, double y, double tolerance, double scale, double& north,
                           double& east) const;

    RasterGrid* m_grids[3] = {nullptr, nullptr, nullptr};
    GridInterpMethod m_horizontal_method = GridInterpMethod(-1);
    GridInterpMethod m_vertical_method = GridInterpMethod(-1);

private:
    double Value(int grid, GridInterpMethod method, double x, double y) const;
};

class GridParametersGeodeticTransformer : public GeodeticToGeodeticTransformer
{
public:
    GridParametersGeodeticTransformer();

    // Latitude and longitude + the grid's arc-second shifts, height - the
    // height shift. Returns 0.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // The position whose forward transform is the given one. Returns 0.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

    // Replaces the grids by those of the record; returns 0.
    ErrorID Init(const GridParameters* parameters, bool horizontal, bool vertical);
    bool VertActive() const { return m_grids.HasHeight(); }

private:
    ResidualShiftGrids m_grids;
};

class GridParametersGridTransformer : public GridToGridTransformer
{
public:
    GridParametersGridTransformer();

    GridToGridTransformer* Clone() const override;
    // x + easting shift, y + northing shift, z - height shift. Returns 0.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    // The point whose forward transform is the given one. Returns 0.
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;

    ErrorID Init(const GridParameters* parameters, bool horizontal, bool vertical);
    bool VertActive() const { return m_grids.HasHeight(); }

private:
    ResidualShiftGrids m_grids;
};
} // namespace Geoshift
