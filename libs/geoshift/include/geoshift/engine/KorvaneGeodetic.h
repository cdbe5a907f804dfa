#pragma once

// The object through which the rest of the system uses the transformation
// engine. It builds the chain of a coordinate system - datum shift,
// predefined geodetic grid adjustment, projection and XY grid adjustment -
// from a parameter set, WKT text, a PRJ file or a localization file, holds
// the optional adjustments (geoid, Helmert and point localization, grid
// parameters, tilt, scale factor, height adjustment), and runs positions
// through the chain with a mask of the steps a caller wants.
//
// The facade owns every step; its service only refers to them. Every public
// operation but GetProjectionTransformer runs under the facade's re-entrant
// lock, which is always taken before the service's own. The service is the
// facade's alone and only reached under the facade's lock, so a
// transformation takes that one lock and no other.
//
// Results of the set-up: 0; 5 for a parameter set without a projection; 20
// when no projection could be built or a path is null; 23 when a
// localization file is not XML; 25 when a PRJ file cannot be opened; 40 for
// a PRJ file over 20000 bytes or a localization file without its
// transformation record or projection text.

#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <geoshift/GridParameters.h>
#include <geoshift/engine/GeoshiftService.h>
#include <geoshift/engine/IntermediateValues.h>
#include <geoshift/engine/WKT.h>
#include <geoshift/localization/Alignlist.h>
#include <string>
#include <vector>

class ProjectionParameters;

namespace Geoshift
{
class GeoidTransformer;
class HelmertLocalizationTransformer;
class GridParametersGeodeticTransformer;
class GridParametersGridTransformer;
class TiltAdjustmentTransformer;
class PointLocalizationTransformer;
class ScaleFactorTransformer;
class HeightAdjustmentTransformer;
class DatumShift7Parameters;

class KorvaneGeodetic
{
public:
    KorvaneGeodetic();
    virtual ~KorvaneGeodetic();
    KorvaneGeodetic(const KorvaneGeodetic&) = delete;
    KorvaneGeodetic& operator=(const KorvaneGeodetic&) = delete;

    // Set-up. Each replaces the parameter set, the name and the primary steps
    // and keeps the adjustments.
    ErrorID InitFromParams(const ProjectionParameters& parameters, const char* crsName);
    ErrorID InitFromWKT(const char* wkt);
    ErrorID InitFromPRJ(const char* path);
    ErrorID InitFromLOC(const char* path);

    // Rebuilds the service's lists from the steps and the mask.
    void InitService();
    void DeletePrimaryTransformers();
    void DeleteAllTransformers();

    // Adjustments.
    ErrorID SetGeoid(const char* path, GridInterpMethod method);
    void DeleteGeoidTransformer();
    ErrorID SetHelmertLocalization(const DatumShift7Parameters* parameters);
    void DeleteHelmertLocalizationTransformer();
    // Kind 0 parameters make the geodetic step, kind 1 the grid step.
    ErrorID SetGridParameters(const GridParameters* parameters, bool horizontal, bool vertical);
    void DeleteGridParametersTransformers();
    ErrorID SetTilt(double tilt1, double tilt2, double azimuth, double poleLength);
    void DeleteTiltTransformer();
    ErrorID SetScaleFactor(double scale, double baseX, double baseY);
    void DeleteScaleFactorTransformer();
    ErrorID SetHeightAdjustment(double height);
    double GetHeightAdjustment();
    void DeleteHeightAdjustmentTransformer();
    // From a localization file (path), from a list of pairs (items), or, with
    // neither, an emptied point list (5). An empty items list removes the
    // step.
    ErrorID SetPointLocalization(const char* path, const std::vector<Alignitem>* items,
                                 LocalizationMethod method, bool onePointGeodeticNorth,
                                 bool twoPointFixedScale);
    void SetPointLocalizationAllowZAdjust(bool allow);
    void DeletePointLocalizationTransformer();

    // Transformations; mask holds the TransformationStep bits of the steps
    // wanted and stays in force for later calls.
    ErrorID TransformGeodeticToLocal(double latitude, double longitude, double height, LocalOutput& out,
                                     unsigned mask);
    ErrorID TransformLocalToGeodetic(double x, double y, double z, bool orthometric, GeodeticOutput& out,
                                     unsigned mask);
    ErrorID TransformGrid(double x, double y, double z, bool orthometric, LocalOutput& out, unsigned mask);

    // Copies of the chain, deleted by the caller. An owning copy holds clones
    // of the steps; a non-owning one refers to the facade's steps and must not
    // outlive them.
    GeoshiftService* CloneService(bool ownTransformers) const;
    // An owning chain for computing localizations: Helmert localization,
    // datum shift, geodetic grid parameters and grid, projection, XY grid,
    // grid parameters and scale factor.
    GeoshiftService* CreateLocalizationCalculationService() const;

    // Queries.
    unsigned GetTransformers(bool all) const;
    bool IsGeoidLoaded() const;
    ErrorID GetGeoidSeparation(double latitude, double longitude, double& separation);
    // In the geoid step's order: west, east, south, north (degrees).
    ErrorID GetGeoidBounds(double& west, double& east, double& south, double& north);
    std::string GetGeoidPath();
    bool HasGeodeticGridError() const;
    bool HasXYGridError() const;
    void GetGridFilePaths(StringList& paths) const;
    bool SetProjectionZone(int zone, bool flag);
    ProjectionTransformer* GetProjectionTransformer() const { return m_projection_transformer; }
    const ProjectionParameters* GetProjectionParameters() const;
    std::string GetCrdSysName() const;
    bool OutputWKTFile(const char* path, WKTFormat format, WKTDistUnit unit);
    std::string OutputWKTString(WKTFormat format, WKTDistUnit unit);

    // Folders of the grid files, each ending in a separator; the caller sets
    // them before the first set-up.
    std::string m_nadcon_folder;
    std::string m_grid_folder;

private:
    // Takes a new mask and rebuilds the chain when it differs.
    void EnableDisableTransformers(unsigned mask)
    {
        if (mask == m_enabled_transformers)
            return;
        m_enabled_transformers = mask;
        InitService();
    }
    void UpdateDatumTransformer();
    void CreateDatumTransformer(const ProjectionParameters& parameters, const char* crsName);
    void CreateProjectionTransformer(const ProjectionParameters& parameters, const char* crsName);
    void CreateGridAdjustments(const ProjectionParameters& parameters, const char* crsName);
    void SetPredefinedGrid(int entry);

    GeoshiftService m_service;
    CriticalSection m_lock;
    std::string m_crdsys_name;
    ProjectionParameters* m_projection_parameters;
    unsigned m_enabled_transformers;
    GeoidTransformer* m_geoid_transformer;
    HelmertLocalizationTransformer* m_helmert_transformer;
    DatumTransformer* m_datum_transformer;
    GridParametersGeodeticTransformer* m_grid_params_geodetic_transformer;
    GeodeticGridAdjustmentTransformer* m_geodetic_grid_transformer;
    ProjectionTransformer* m_projection_transformer;
    XYGridAdjustmentTransformer* m_xy_grid_transformer;
    GridParametersGridTransformer* m_grid_params_grid_transformer;
    TiltAdjustmentTransformer* m_tilt_transformer;
    PointLocalizationTransformer* m_point_localization_transformer;
    ScaleFactorTransformer* m_scale_factor_transformer;
    HeightAdjustmentTransformer* m_height_adjustment_transformer;
};
} // namespace Geoshift
