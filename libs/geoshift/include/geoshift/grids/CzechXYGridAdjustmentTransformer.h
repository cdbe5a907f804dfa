#pragma once

// The Czech S-JTSK grid correction: the Krovak modified correction
// polynomial of EPSG (on Krovak westing and southing), then easting and
// northing corrections from "CzechJtskGrid_dx.grd" and
// "CzechJtskGrid_dy.grd" (binary grids; "CzechJtskGrid1710_dx.GRD" and
// "CzechJtskGrid1710_dy.GRD" for coordinate systems of the 1710 variant)
// interpolated bicubically at the polynomially corrected point. The way back
// evaluates both at the given point, without iteration.
//
// A point outside a grid keeps that coordinate uncorrected, raises its error
// flag and is reported with the grid's result (65); without grids both flags
// and 20.

#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/CountryGridFiles.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
class CzechXYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    CzechXYGridAdjustmentTransformer() = default;
    CzechXYGridAdjustmentTransformer(const CzechXYGridAdjustmentTransformer& other);
    CzechXYGridAdjustmentTransformer& operator=(const CzechXYGridAdjustmentTransformer& other);
    ~CzechXYGridAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // Easting (x) and northing (y) corrected; the height passes.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The grids in folder (followed directly by the file names); the 1710
    // grids when coordinateSystem contains "1710". The first failing Open
    // result, else 0.
    ErrorID Init(const char* folder, const char* coordinateSystem);
    // Frees the grids; the paths stay.
    void Cleanup();

    // The Krovak modified correction at Krovak westing Y and southing X:
    // dY first, dX second.
    static void KrovakModifiedCorrection(double Y, double X, double& dY, double& dX);

private:
    ErrorID Adjust(double sign, double x, double y, double z, double& outX, double& outY, double& outZ,
                   IntermediateValues* values, const char* where);
    ErrorID GetOffsets(double x, double y, double& dE, double& dN);
    void CopyGrids(const CzechXYGridAdjustmentTransformer& other);

    CountryGridFiles m_files{2};
};
} // namespace Geoshift
