#pragma once

// The class tree of transformation steps. A transformation is a chain of
// steps: steps that change geodetic coordinates (geoid, localization, datum
// shift, geodetic grid shifts), exactly one projection, then steps that change
// grid coordinates (grid shifts, grid parameters, tilt, point localization,
// scale, height). Every concrete step derives from one of the bases here.
//
// Units: latitude and longitude in radians (east-positive), heights in metres;
// grid coordinates x (easting), y (northing), z (elevation) in metres. The
// orthometric-height flag travels with a position: geodetic steps receive it
// by reference and may set it (the geoid step does), projections and grid
// steps receive its current value.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cmath>
#include <geoshift/engine/IntermediateValues.h>
#include <geoshift/engine/TransformationStep.h>

namespace Geoshift
{
class PositionTransformer
{
public:
    virtual ~PositionTransformer() = default;
    TransformationStep GetTransformationStep() const { return m_step; }

protected:
    explicit PositionTransformer(TransformationStep step) : m_step(step) {}
    PositionTransformer(const PositionTransformer&) = default;
    PositionTransformer& operator=(const PositionTransformer&) = default;

    // 0 when the three values are finite numbers; otherwise records error 30
    // naming where (a "Class::Method" text) and returns it.
    static ErrorID CheckFinite(double a, double b, double c, const char* where)
    {
        if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c))
            return 0;
        return ReportNotFinite(where);
    }

private:
    static ErrorID ReportNotFinite(const char* where);

    TransformationStep m_step;
};

class GeodeticToGeodeticTransformer : public PositionTransformer
{
public:
    explicit GeodeticToGeodeticTransformer(TransformationStep step) : PositionTransformer(step) {}

    // values may be null.
    virtual ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                              double& outLatitude, double& outLongitude, double& outHeight,
                              IntermediateValues* values) = 0;
    virtual ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                                     double& outLatitude, double& outLongitude, double& outHeight,
                                     IntermediateValues* values) = 0;
    // A copy on the heap, null when memory ran out.
    virtual GeodeticToGeodeticTransformer* Clone() const = 0;

protected:
    static ErrorID PassThrough(double a, double b, double c, double& outA, double& outB, double& outC);
};

class GeodeticToGridTransformer : public PositionTransformer
{
public:
    explicit GeodeticToGridTransformer(TransformationStep step) : PositionTransformer(step) {}

    // scale receives the point scale factor when not null.
    virtual ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height,
                                            bool orthometric, double& x, double& y, double& z,
                                            double* scale) = 0;
    virtual ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                            double& longitude, double& height) = 0;
};

// The projection step. A projection that relies on correction grids raises
// the error flags when a point falls outside one of them.
class ProjectionTransformer : public GeodeticToGridTransformer
{
public:
    ProjectionTransformer() : GeodeticToGridTransformer(ETS_PROJECTION) {}

    bool HasXGridError() const { return m_x_grid_error; }
    bool HasYGridError() const { return m_y_grid_error; }
    bool HasLatError() const { return m_lat_grid_error; }
    bool HasLonError() const { return m_lon_grid_error; }

    virtual ProjectionTransformer* Clone() const = 0;
    // The name of the correction grid in use; empty when there is none.
    virtual String GetGridName() const;
    // Appends the paths of the grid files the step uses.
    virtual void GetGridFilePaths(StringList& paths) const;
    // Zoned projections switch to another zone; the others answer false.
    virtual bool SetProjectionZone(int zone, bool flag);

protected:
    void ClearGridErrors();

    bool m_x_grid_error = false;
    bool m_y_grid_error = false;
    bool m_lat_grid_error = false;
    bool m_lon_grid_error = false;
};

// A base kept for projections computed by an outside projection library;
// nothing creates one.
class Proj4ProjectionTransformer : public ProjectionTransformer
{
};

class GridToGridTransformer : public PositionTransformer
{
public:
    explicit GridToGridTransformer(TransformationStep step) : PositionTransformer(step) {}

    virtual GridToGridTransformer* Clone() const = 0;
    // values may be null.
    virtual ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                              double& outZ, IntermediateValues* values) = 0;
    virtual ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX,
                                     double& outY, double& outZ, IntermediateValues* values) = 0;

protected:
    static ErrorID PassThrough(double a, double b, double c, double& outA, double& outB, double& outC);
};

// A datum shift. The switches tell it how heights travel: whether a geoid or
// grid parameters take part, and whether the geoid model is relative to WGS84.
class DatumTransformer : public GeodeticToGeodeticTransformer
{
public:
    DatumTransformer() : GeodeticToGeodeticTransformer(ETS_DATUM_SHIFT) {}

    void SetUsingGeoid(bool on) { m_using_geoid = on; }
    void SetUsingGridParams(bool on) { m_using_grid_params = on; }
    void SetGeoidIsRelativeToWGS84(bool on) { m_geoid_relative_to_wgs84 = on; }

protected:
    bool m_using_geoid = false;
    bool m_using_grid_params = false;
    bool m_geoid_relative_to_wgs84 = true;
};

// A correction of geodetic coordinates by a grid; the flags say whether the
// last point lay outside the grid.
class GeodeticGridAdjustmentTransformer : public GeodeticToGeodeticTransformer
{
public:
    explicit GeodeticGridAdjustmentTransformer(TransformationStep step) : GeodeticToGeodeticTransformer(step)
    {
    }

    bool HasLatError() const { return m_lat_error; }
    bool HasLonError() const { return m_lon_error; }

    virtual String GetGridName() const = 0;
    virtual void GetGridFilePaths(StringList& paths) const = 0;

protected:
    void ClearErrors() { m_lat_error = m_lon_error = false; }

    bool m_lat_error = false;
    bool m_lon_error = false;
};

// A correction of grid coordinates by a grid; the flags say whether the last
// point lay outside the grid.
class XYGridAdjustmentTransformer : public GridToGridTransformer
{
public:
    XYGridAdjustmentTransformer() : GridToGridTransformer(ETS_XY_GRID) {}

    bool HasXError() const { return m_x_error; }
    bool HasYError() const { return m_y_error; }

    virtual String GetGridName() const = 0;
    virtual void GetGridFilePaths(StringList& paths) const = 0;

protected:
    void ClearErrors() { m_x_error = m_y_error = false; }

    bool m_x_error = false;
    bool m_y_error = false;
};

class LocalizationTransformer : public GridToGridTransformer
{
public:
    explicit LocalizationTransformer(TransformationStep step) : GridToGridTransformer(step) {}
};
} // namespace Geoshift
