#pragma once

// The Dutch RD grid (Rijksdriehoeksmeting) from ETRS89/WGS84 positions and
// back: geodetic to geocentric on WGS84, the similarity transformation to
// Bessel 1841, the RD double stereographic projection and the RD correction
// grids "X2c.grd" and "Y2c.grd", all but the first step computed by the RD
// classes. The projection values of a coordinate system are not used: the
// RD constants are fixed.
//
// ObliqueStereographicRD2000ProjectionTransformer takes the linearised
// similarity transformation, ObliqueStereographicRD2004ProjectionTransformer
// the rigorous one, with the parameter set of the 2008 realisation when the
// datum name contains "2008".
//
// Before a successful Init both directions refuse with 5 and write nothing.
// A position the RD steps cannot convert (outside the correction grids or
// the RD window) is refused with 30 and zero coordinates.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/PositionTransformer.h>
#include <memory>
#include <string>

class COGCTRD2000;
class COGCTRD2004;
class ProjectionParameters;

namespace Geoshift
{
class ObliqueStereographicRD2000ProjectionTransformer : public ProjectionTransformer
{
public:
    ObliqueStereographicRD2000ProjectionTransformer();
    ObliqueStereographicRD2000ProjectionTransformer(
        const ObliqueStereographicRD2000ProjectionTransformer& other);
    ObliqueStereographicRD2000ProjectionTransformer&
    operator=(const ObliqueStereographicRD2000ProjectionTransformer& other);
    ~ObliqueStereographicRD2000ProjectionTransformer() override;

    // x easting, y northing; z the Bessel height, or the input height with
    // the orthometric flag.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    // z taken as the Bessel height; the WGS84 height comes back, or the input
    // height with the orthometric flag.
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;
    // The two correction grids.
    void GetGridFilePaths(StringList& paths) const override;

    // Opens folder + "X2c.grd" and folder + "Y2c.grd" (no separator is
    // added); true when both opened.
    bool Init(const char* folder);
    bool IsInitialised() const { return m_initialised; }

private:
    std::string m_x_grid_path;
    std::string m_y_grid_path;
    std::unique_ptr<COGCTRD2000> m_rd;
    bool m_initialised;
};

class ObliqueStereographicRD2004ProjectionTransformer : public ProjectionTransformer
{
public:
    ObliqueStereographicRD2004ProjectionTransformer();
    // Only the datum name of the parameters is used.
    explicit ObliqueStereographicRD2004ProjectionTransformer(const ProjectionParameters& parameters);
    ObliqueStereographicRD2004ProjectionTransformer(
        const ObliqueStereographicRD2004ProjectionTransformer& other);
    ObliqueStereographicRD2004ProjectionTransformer&
    operator=(const ObliqueStereographicRD2004ProjectionTransformer& other);
    ~ObliqueStereographicRD2004ProjectionTransformer() override;

    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // As for RD2000; also selects the parameter set by the datum name.
    virtual bool Init(const char* folder);
    bool IsInitialised() const { return m_initialised; }
    int GetParameterSet() const;

private:
    Datum m_datum;
    std::string m_x_grid_path;
    std::string m_y_grid_path;
    std::unique_ptr<COGCTRD2004> m_rd;
    bool m_initialised;
};
} // namespace Geoshift
