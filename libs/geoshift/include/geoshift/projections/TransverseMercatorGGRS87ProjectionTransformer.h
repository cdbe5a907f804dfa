#pragma once

// Greek GGRS87 grid coordinates (TM87) with the HEPOS correction grids.
// Forward: the position is projected onto an intermediate Transverse
// Mercator grid (the coordinate system's projection values with false
// northing -2000000 m), the HEPOS easting correction is added (read at the
// uncorrected point) and then the northing correction (read at the corrected
// easting), the corrected point is taken back to geodetic coordinates on the
// same intermediate grid, and an inner chain - the coordinate system's datum
// shift when it has one, then its Transverse Mercator - gives the final grid
// coordinates. Inverse runs the same steps backwards, with both corrections
// read at the intermediate point.
//
// Forward, a point outside a correction grid keeps that coordinate
// uncorrected and raises the X or Y grid error flag; inverse, it is refused
// with the grid's error. The region of the coordinate system's name chooses
// the pair of binary grid files.

#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/GeoshiftService.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <string>

namespace Geoshift
{
class GridFile;
class ToFromWGS84DatumTransformer;

class TransverseMercatorGGRS87ProjectionTransformer : public TransverseMercatorProjectionTransformer
{
public:
    explicit TransverseMercatorGGRS87ProjectionTransformer(const ProjectionParameters& parameters);
    TransverseMercatorGGRS87ProjectionTransformer(const TransverseMercatorGGRS87ProjectionTransformer& other);
    TransverseMercatorGGRS87ProjectionTransformer&
    operator=(const TransverseMercatorGGRS87ProjectionTransformer& other);
    ~TransverseMercatorGGRS87ProjectionTransformer() override;

    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;
    // The easting and then the northing correction grid, those that are set.
    void GetGridFilePaths(StringList& paths) const override;

    using TransverseMercatorProjectionTransformer::Init;
    // Builds the inner chain and opens the region's correction grids from
    // folder; the easting grid's open error is returned at once (the
    // northing grid is then not opened), else the northing grid's.
    virtual ErrorID Init(const char* folder, const char* crsName);

private:
    TransverseMercatorGGRS87ProjectionTransformer();
    void Cleanup();
    void CopyService(const TransverseMercatorGGRS87ProjectionTransformer& other);
    void CopyGrids(const TransverseMercatorGGRS87ProjectionTransformer& other);
    ErrorID CreateGrids(const char* eastFile, const char* northFile);

    std::string m_grid_folder;
    std::string m_east_grid_path;
    std::string m_north_grid_path;
    GridFile* m_east_grid;
    GridFile* m_north_grid;
    GeoshiftService m_inner_service;
    ToFromWGS84DatumTransformer* m_inner_datum;
    TransverseMercatorProjectionTransformer* m_inner_projection;
    ProjectionParameters m_parameters;
};
} // namespace Geoshift
