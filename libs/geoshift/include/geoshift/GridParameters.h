#pragma once

// A small residual-shift grid that finishes a transformation to a local
// coordinate system: 4 x 4 nodes with a latitude (or northing), longitude (or
// easting) and height shift each, with the grid's centre, node spacing and the
// interpolation methods of its horizontal and vertical shifts. Correction
// services send such grids as the ellipsoidal-grid residual messages of
// RTCM 10403 (message 1023).

#include <cstdint>

// How a grid's shifts are interpolated between its nodes.
enum GridInterpMethod : int32_t
{
    GIM_QUADRATIC = 0,
    GIM_BILINEAR = 1,
    GIM_BICUBIC = 2,
};

class GridParameters
{
public:
    // The three values of one grid node.
    enum GridPointElement : int32_t
    {
        GRID_NORTH_SHIFT = 0,  // latitude (arc-seconds) or northing shift
        GRID_EAST_SHIFT = 1,   // longitude (arc-seconds) or easting shift
        GRID_HEIGHT_SHIFT = 2, // height shift, metres or grid units
    };

    static constexpr int POINT_COUNT = 16;

    // 0 geodetic grid (degrees; shifts in arc-seconds and metres), 1 plane
    // grid (northing and easting; shifts in grid units), -1 no grid.
    int32_t m_gridKind;
    double m_dCenterY;  // latitude or northing of the centre
    double m_dCenterX;  // longitude or easting of the centre
    double m_dSpacingY; // node spacing along latitude or northing
    double m_dSpacingX; // node spacing along longitude or easting
    int32_t m_countY;   // intervals along latitude or northing
    int32_t m_countX;   // intervals along longitude or easting
    GridInterpMethod m_horizontalMethod;
    GridInterpMethod m_verticalMethod;
    // The nodes in rows from the south-west corner, x varying fastest; each
    // indexed by GridPointElement.
    double m_gridPoints[POINT_COUNT][3];

    GridParameters();
    GridParameters(const GridParameters& other);
    GridParameters& operator=(const GridParameters& other);
    virtual ~GridParameters();

    void GetCopy(const GridParameters& other);

    // Equal when kind, centre, spacing, counts, methods and every node's
    // shift values are equal (exactly): two grids that differ only in their
    // shifts correct positions differently.
    bool operator==(const GridParameters& other) const;
    bool operator!=(const GridParameters& other) const { return !(*this == other); }

    // True when some node has a value of this element other than exactly 0.
    bool GridUsed(GridPointElement element) const;

    // Stores spacing and counts and places the centre from the south-west
    // corner.
    void SetExtentsFromCorner(double cornerX, double cornerY, double spacingX, double spacingY, int countX,
                              int countY);

    // True when the grid so described lies inside this one (within 1e-11).
    bool Contains(double centerX, double centerY, double spacingX, double spacingY, int countX,
                  int countY) const;
};
