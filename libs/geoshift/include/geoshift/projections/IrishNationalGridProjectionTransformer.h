#pragma once

// Irish National Grid coordinates read from four lookup grids instead of a
// computed projection: easting and northing at latitude and longitude nodes
// ("IrelandIG_East.grd", "IrelandIG_North.grd", longitude in degrees within
// 0..360 as x, latitude as y), and latitude and longitude in degrees at
// easting and northing nodes ("IrelandIG_Lat.grd", "IrelandIG_Lon.grd"), each
// interpolated with the cubic (4 x 4 node) rule of the binary grid files.
//
// Where a grid is missing or the point lies outside it, the Transverse
// Mercator of the coordinate system's parameters stands in: its result is
// written, the grid error flags are raised (X and Y forward, latitude and
// longitude inverse) and the transform returns the grid's error (20 for a
// grid that is not loaded, 65 outside), so the caller knows the value is not
// the grid's.

#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <string>

namespace Geoshift
{
class GridFile;

class IrishNationalGridProjectionTransformer : public TransverseMercatorProjectionTransformer
{
public:
    IrishNationalGridProjectionTransformer();
    explicit IrishNationalGridProjectionTransformer(const ProjectionParameters& parameters);
    IrishNationalGridProjectionTransformer(const IrishNationalGridProjectionTransformer& other);
    IrishNationalGridProjectionTransformer& operator=(const IrishNationalGridProjectionTransformer& other);
    ~IrishNationalGridProjectionTransformer() override;

    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;
    // "Ireland National".
    String GetGridName() const override;
    // East, north, latitude and longitude grid paths, those that are set.
    void GetGridFilePaths(StringList& paths) const override;

    using TransverseMercatorProjectionTransformer::Init;
    // Sets up the Transverse Mercator, then opens the four grids from folder
    // in the order east, north, latitude, longitude; the first failure is
    // returned and the grids after it are not opened.
    ErrorID Init(const char* folder);

private:
    enum
    {
        EAST = 0,
        NORTH = 1,
        LAT = 2,
        LON = 3,
        GRID_COUNT = 4
    };

    ErrorID GetForwardValues(double longitude, double latitude, double& easting, double& northing);
    ErrorID GetInverseValues(double easting, double northing, double& longitude, double& latitude);
    void CopyGrids(const IrishNationalGridProjectionTransformer& other);
    void Cleanup();

    std::string m_paths[GRID_COUNT];
    GridFile* m_grids[GRID_COUNT] = {nullptr, nullptr, nullptr, nullptr};
};
} // namespace Geoshift
