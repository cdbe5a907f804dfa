#include <cstdio>
#include <cstring>
#include <fstream>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/KorvaneGeodetic.h>
#include <geoshift/grids/Belgium72XYGridAdjustmentTransformer.h>
#include <geoshift/grids/CSRSToNAD27GeodeticGridAdjustmentTransformer.h>
#include <geoshift/grids/CzechXYGridAdjustmentTransformer.h>
#include <geoshift/grids/FinnishXYGridAdjustmentTransformer.h>
#include <geoshift/grids/GR3DF97ADatumTransformer.h>
#include <geoshift/grids/GeoidTransformer.h>
#include <geoshift/grids/HessenXYGridAdjustmentTransformer.h>
#include <geoshift/grids/HungarianEOVXYGridAdjustmentTransformer.h>
#include <geoshift/grids/Nad27ToNad83DatumTransformer.h>
#include <geoshift/grids/OSTN02XYGridAdjustmentTransformer.h>
#include <geoshift/grids/OSTN15XYGridAdjustmentTransformer.h>
#include <geoshift/grids/PredefinedGeodeticGridAdjustmentTransformer.h>
#include <geoshift/grids/RomanianXYGridAdjustmentTransformer.h>
#include <geoshift/grids/SlovokiaXYGridAdjustmentTransformer.h>
#include <geoshift/grids/ToFromWGS84DatumTransformer.h>
#include <geoshift/grids/WGS84ToNAD83DatumTransformer.h>
#include <geoshift/localization/GridParametersTransformers.h>
#include <geoshift/localization/HeightAdjustmentTransformer.h>
#include <geoshift/localization/HelmertLocalizationTransformer.h>
#include <geoshift/localization/MolodenskyBadekasDatumTransformer.h>
#include <geoshift/localization/PointLocalizationTransformer.h>
#include <geoshift/localization/ScaleFactorTransformer.h>
#include <geoshift/localization/TiltAdjustmentTransformer.h>
#include <geoshift/projections/AlbersEqualAreaConicProjectionTransformer.h>
#include <geoshift/projections/CassiniSoldnerProjectionTransformer.h>
#include <geoshift/projections/DanishSystem34ProjectionTransformer.h>
#include <geoshift/projections/HotineObliqueMercatorProjectionTransformer.h>
#include <geoshift/projections/IrishNationalGridProjectionTransformer.h>
#include <geoshift/projections/KrovakObliqueConicProjectionTransformer.h>
#include <geoshift/projections/Lambert27ProjectionTransformer.h>
#include <geoshift/projections/LambertConformalConicProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercator27ProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercator83ProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercatorEOVProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercatorProjectionTransformer.h>
#include <geoshift/projections/ObliqueStereographicRD2000ProjectionTransformer.h>
#include <geoshift/projections/StereographicProjectionTransformer.h>
#include <geoshift/projections/TransverseMercator27ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercatorGGRS87ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <geoshift/projections/UTMProjectionTransformer.h>
#include <platform/Files.h>
#include <pugixml.hpp>
#include <sys/stat.h>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNoProjectionType = 5;
constexpr ErrorID kErrNoProjection = 20;
constexpr ErrorID kErrBadFile = 23;
constexpr ErrorID kErrCannotOpen = 25;
constexpr ErrorID kErrBadContent = 40;
constexpr long kMaxPrjBytes = 20000;

bool Contains(const char* text, const char* part)
{
    return text && std::strstr(text, part) != nullptr;
}

bool BeginsWith(const char* text, const char* prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const char* text, const char* suffix)
{
    size_t n = std::strlen(text);
    size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

template <class T> void DeleteStep(T*& step)
{
    delete step;
    step = nullptr;
}

// A projection made from the parameters, with its own set-up run.
template <class T> ProjectionTransformer* MakeInitialised(const ProjectionParameters& parameters)
{
    T* projection = new T(parameters);
    projection->Init();
    return projection;
}
} // namespace

KorvaneGeodetic::KorvaneGeodetic()
    : m_service(false), m_projection_parameters(nullptr), m_enabled_transformers(0),
      m_geoid_transformer(nullptr), m_helmert_transformer(nullptr), m_datum_transformer(nullptr),
      m_grid_params_geodetic_transformer(nullptr), m_geodetic_grid_transformer(nullptr),
      m_projection_transformer(nullptr), m_xy_grid_transformer(nullptr),
      m_grid_params_grid_transformer(nullptr), m_tilt_transformer(nullptr),
      m_point_localization_transformer(nullptr), m_scale_factor_transformer(nullptr),
      m_height_adjustment_transformer(nullptr)
{
}

KorvaneGeodetic::~KorvaneGeodetic()
{
    CriticalSectionLocker lock(m_lock);
    DeleteAllTransformers();
    delete m_projection_parameters;
    m_projection_parameters = nullptr;
}

// ---- the chain

void KorvaneGeodetic::InitService()
{
    CriticalSectionLocker lock(m_lock);
    m_service.RemoveTransformers();
    unsigned mask = m_enabled_transformers;
    if ((mask & ETS_GEOID) && m_geoid_transformer)
        m_service.AddGeodeticTransformer(m_geoid_transformer);
    if ((mask & ETS_HELMERT_LOCALIZATION) && m_helmert_transformer)
        m_service.AddGeodeticTransformer(m_helmert_transformer);
    if ((mask & ETS_DATUM_SHIFT) && m_datum_transformer)
    {
        UpdateDatumTransformer();
        m_service.AddGeodeticTransformer(m_datum_transformer);
    }
    if ((mask & ETS_GRID_PARAMETERS_GEODETIC) && m_grid_params_geodetic_transformer)
        m_service.AddGeodeticTransformer(m_grid_params_geodetic_transformer);
    if ((mask & ETS_GEODETIC_GRID) && m_geodetic_grid_transformer)
        m_service.AddGeodeticTransformer(m_geodetic_grid_transformer);

    m_service.SetProjectionTransformer(m_projection_transformer);

    if ((mask & ETS_XY_GRID) && m_xy_grid_transformer)
        m_service.AddGridTransformer(m_xy_grid_transformer);
    if ((mask & ETS_GRID_PARAMETERS_GRID) && m_grid_params_grid_transformer)
        m_service.AddGridTransformer(m_grid_params_grid_transformer);
    if ((mask & ETS_TILT) && m_tilt_transformer)
        m_service.AddGridTransformer(m_tilt_transformer);
    if ((mask & ETS_POINT_LOCALIZATION) && m_point_localization_transformer)
        m_service.AddGridTransformer(m_point_localization_transformer);
    if ((mask & ETS_SCALE_FACTOR) && m_scale_factor_transformer)
        m_service.AddGridTransformer(m_scale_factor_transformer);
    if ((mask & ETS_HEIGHT_ADJUSTMENT) && m_height_adjustment_transformer)
        m_service.AddGridTransformer(m_height_adjustment_transformer);
}

void KorvaneGeodetic::UpdateDatumTransformer()
{
    if (!m_datum_transformer)
        return;
    m_datum_transformer->SetUsingGeoid(m_geoid_transformer != nullptr);
    m_datum_transformer->SetUsingGridParams(m_grid_params_geodetic_transformer != nullptr &&
                                            m_grid_params_geodetic_transformer->VertActive());
    m_datum_transformer->SetGeoidIsRelativeToWGS84(!m_projection_parameters ||
                                                   m_projection_parameters->m_bWGS84geoid == 1);
}

void KorvaneGeodetic::DeletePrimaryTransformers()
{
    CriticalSectionLocker lock(m_lock);
    m_service.RemoveTransformers();
    DeleteStep(m_datum_transformer);
    DeleteStep(m_geodetic_grid_transformer);
    DeleteStep(m_projection_transformer);
    DeleteStep(m_xy_grid_transformer);
}

void KorvaneGeodetic::DeleteAllTransformers()
{
    CriticalSectionLocker lock(m_lock);
    DeletePrimaryTransformers();
    DeleteStep(m_geoid_transformer);
    DeleteStep(m_helmert_transformer);
    DeleteStep(m_grid_params_geodetic_transformer);
    DeleteStep(m_grid_params_grid_transformer);
    DeleteStep(m_tilt_transformer);
    DeleteStep(m_point_localization_transformer);
    DeleteStep(m_scale_factor_transformer);
    DeleteStep(m_height_adjustment_transformer);
}

// ---- set-up

ErrorID KorvaneGeodetic::InitFromParams(const ProjectionParameters& parameters, const char* crsName)
{
    CriticalSectionLocker lock(m_lock);
    // Copy first: the caller may hand in the stored set itself, and the name
    // may be the stored name.
    ProjectionParameters* copy = new ProjectionParameters(parameters);
    std::string name = crsName ? crsName : "";
    const char* nameText = crsName ? name.c_str() : nullptr;
    delete m_projection_parameters;
    m_projection_parameters = copy;
    m_crdsys_name = name;
    const ProjectionParameters& p = *m_projection_parameters;

    DeletePrimaryTransformers();
    m_enabled_transformers |= ETS_DATUM_SHIFT | ETS_GEODETIC_GRID | ETS_XY_GRID;

    CreateDatumTransformer(p, nameText);
    if (p.m_ProjInt == Projections::NoProjection)
        return kErrNoProjectionType;
    CreateProjectionTransformer(p, nameText);
    CreateGridAdjustments(p, nameText);
    if (!m_projection_transformer)
        return kErrNoProjection;
    InitService();
    return 0;
}

void KorvaneGeodetic::CreateDatumTransformer(const ProjectionParameters& p, const char* crsName)
{
    const int type = p.m_ProjInt;
    const bool special = Contains(p.m_szDatumName, "GR3DF97A") || Contains(p.m_szDatumName, "NADCON") ||
                         type == 6 || type == 7 || type == 12 || type == 15 || type == 16 || type == 18 ||
                         type == 21;
    const bool zero = p.m_dDX == 0.0 && p.m_dDY == 0.0 && p.m_dDZ == 0.0 && p.m_dRX == 0.0 &&
                      p.m_dRY == 0.0 && p.m_dRZ == 0.0 && p.m_dK == 0.0 && p.m_dRotPtX == 0.0 &&
                      p.m_dRotPtY == 0.0 && p.m_dRotPtZ == 0.0;
    if (zero || special)
    {
        if (Contains(p.m_szDatumName, "GR3DF97A"))
        {
            GR3DF97ADatumTransformer* datum = new GR3DF97ADatumTransformer(p);
            datum->Init(m_grid_folder.c_str());
            m_datum_transformer = datum;
        }
        else if (Contains(p.m_szDatumName, "NADCON"))
            m_datum_transformer = new Nad83ToNad27DatumTransformer(m_nadcon_folder.c_str());
        else if (BeginsWith(crsName, "USA/NAD83/NGVD29/"))
        {
            WGS84ToNAD83DatumTransformer* datum = new WGS84ToNAD83DatumTransformer();
            datum->Init(true, m_grid_folder.c_str());
            m_datum_transformer = datum;
        }
        return;
    }
    if (p.m_trans_method == TRANSFORM_METHOD_MOLODENSKI_BADEKAS)
    {
        m_datum_transformer = new MolodenskyBadekasDatumTransformer(p);
        return;
    }
    ToFromWGS84DatumTransformer* datum = new ToFromWGS84DatumTransformer(p);
    if (BeginsWith(crsName, "CZECH/Krovak-JTSK-1710(GRID)"))
        datum->SetDest(Datum(p), DatumShift7Parameters(p), TRANSFORM_METHOD_7_PARAMETER_LINEAR_PPM);
    m_datum_transformer = datum;
}

void KorvaneGeodetic::CreateProjectionTransformer(const ProjectionParameters& p, const char* crsName)
{
    ProjectionTransformer* projection = nullptr;
    switch (static_cast<int>(p.m_ProjInt))
    {
    case 0:
        projection = MakeInitialised<LambertConformalConic2SPProjectionTransformer>(p);
        break;
    case 1:
    case 6:
    case 20:
    case 21:
    {
        if (Contains(p.m_szDatumName, "INGRID"))
        {
            IrishNationalGridProjectionTransformer* irish = new IrishNationalGridProjectionTransformer(p);
            irish->Init(m_grid_folder.c_str());
            projection = irish;
            break;
        }
        ProjectionParameters onDatum(p);
        if (p.m_ProjInt == 6 || p.m_ProjInt == 21)
        {
            // The British grids are computed on ETRS89 and corrected by OSTN.
            onDatum.m_dA = WGS84_SEMI_MAJOR_AXIS;
            onDatum.m_dF = 1.0 / WGS84_INVERSE_FLATTENING;
        }
        if (Contains(crsName, "UTM/") && Contains(crsName, "Automatic Zone Selection"))
            projection = MakeInitialised<UTMProjectionTransformer>(onDatum);
        else
            projection = MakeInitialised<TransverseMercatorProjectionTransformer>(onDatum);
        if (p.m_ProjInt == 6)
        {
            OSTN02XYGridAdjustmentTransformer* grid = new OSTN02XYGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        else if (p.m_ProjInt == 21)
        {
            OSTN15XYGridAdjustmentTransformer* grid = new OSTN15XYGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        break;
    }
    case 2:
        projection = MakeInitialised<StereographicProjectionTransformer>(p);
        break;
    case 3:
        projection = MakeInitialised<LambertConformalConic1SPProjectionTransformer>(p);
        break;
    case 4:
        projection = MakeInitialised<ObliqueMercator83ProjectionTransformer>(p);
        break;
    case 5:
        projection = MakeInitialised<ObliqueStereographicProjectionTransformer>(p);
        break;
    case 7:
    {
        ObliqueStereographicRD2000ProjectionTransformer* rd =
            new ObliqueStereographicRD2000ProjectionTransformer();
        rd->Init(m_grid_folder.c_str());
        projection = rd;
        break;
    }
    case 8:
        projection = new ObliqueMercator27ProjectionTransformer(p);
        break;
    case 9:
        projection = new TransverseMercator27ProjectionTransformer(p);
        break;
    case 10:
        projection = new Lambert27ProjectionTransformer(p);
        break;
    case 11:
        projection = new TransverseMercatorAlaska27PojectionTransformer(p);
        break;
    case 12:
        projection = new DanishSystem34ProjectionTransformer(p);
        break;
    case 13:
        projection = MakeInitialised<CassiniSoldnerProjectionTransformer>(p);
        break;
    case 14:
        projection = MakeInitialised<ObliqueMercatorProjectionTransformer>(p);
        break;
    case 15:
        projection = new ObliqueMercatorEOVProjectionTransformer(p);
        break;
    case 16:
    {
        ObliqueStereographicRD2004ProjectionTransformer* rd =
            new ObliqueStereographicRD2004ProjectionTransformer(p);
        rd->Init(m_grid_folder.c_str());
        projection = rd;
        break;
    }
    case 18:
    {
        TransverseMercatorGGRS87ProjectionTransformer* greek =
            new TransverseMercatorGGRS87ProjectionTransformer(p);
        greek->Init(m_grid_folder.c_str(), crsName);
        projection = greek;
        break;
    }
    case 17:
    case 24:
        projection = MakeInitialised<HotineObliqueMercatorProjectionTransformer>(p);
        break;
    case 19:
    {
        KrovakObliqueConicProjectionTransformer* krovak =
            new KrovakObliqueConicProjectionTransformer(p, crsName);
        krovak->Init();
        projection = krovak;
        break;
    }
    case 22:
        projection = MakeInitialised<TransverseMercatorSouthProjectionTransformer>(p);
        break;
    case 23:
        projection = MakeInitialised<AlbersEqualAreaConicProjectionTransformer>(p);
        break;
    default:
        break;
    }
    m_projection_transformer = projection;
}

void KorvaneGeodetic::SetPredefinedGrid(int entry)
{
    if (entry < 0 || entry >= PREDEFINED_GEODETIC_GRID_COUNT)
        return;
    PredefinedGeodeticGridAdjustmentTransformer* grid =
        new PredefinedGeodeticGridAdjustmentTransformer(static_cast<PredefinedGeodeticGridFile>(entry));
    grid->Init(m_grid_folder.c_str());
    m_geodetic_grid_transformer = grid;
}

void KorvaneGeodetic::CreateGridAdjustments(const ProjectionParameters& p, const char* crsName)
{
    const char* datum = p.m_szDatumName;
    switch (static_cast<int>(p.m_ProjInt))
    {
    case 0:
        if (Contains(datum, "Belge 1972 - xyGridLb72"))
        {
            Belgium72XYGridAdjustmentTransformer* grid = new Belgium72XYGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        break;
    case 1:
    case 20:
    case 22:
        if (Contains(datum, "ED50_Spain_Grid"))
            SetPredefinedGrid(Contains(datum, "ED50_Spain_Grid_P") ? 1 : 0);
        else if (Contains(datum, "MV-RD83"))
            SetPredefinedGrid(2);
        else if (Contains(datum, "MV-GRID 1942"))
            SetPredefinedGrid(3);
        else if (Contains(datum, "Portugal Datum 73 Grid"))
            SetPredefinedGrid(23);
        else if (Contains(datum, "Datum Lisboa Grid"))
            SetPredefinedGrid(24);
        else if (Contains(datum, "CSRSTONAD83"))
        {
            CSRSToNAD27GeodeticGridAdjustmentTransformer* grid =
                new CSRSToNAD27GeodeticGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str());
            m_geodetic_grid_transformer = grid;
        }
        else if (Contains(datum, "Austria_MGI_GIS_Grid"))
        {
            if (Contains(datum, "Austria_MGI_GIS_Grid_W"))
                SetPredefinedGrid(25);
            else if (Contains(datum, "Austria_MGI_GIS_Grid_C"))
                SetPredefinedGrid(26);
            else if (Contains(datum, "Austria_MGI_GIS_Grid_E"))
                SetPredefinedGrid(27);
        }
        else if (Contains(datum, "DHDN_Grid"))
            SetPredefinedGrid(4);
        else if (std::strlen(datum) >= 13 && BeginsWith(datum, "SEILER_") && EndsWith(datum, "_GRID"))
        {
            PredefinedGeodeticGridFile grid;
            if (PredefinedGeodeticGridAdjustmentTransformer::FindGridFileByDatumName(String(datum), grid))
                SetPredefinedGrid(grid);
        }
        else if (Contains(datum, "DHDN_NRW_Grid"))
            SetPredefinedGrid(5);
        else if (Contains(datum, "Hessen_Grid"))
        {
            HessenXYGridAdjustmentTransformer* grid = new HessenXYGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        else if (Contains(datum, "BWTA2017_Grid"))
            SetPredefinedGrid(6);
        else if (Contains(datum, "FINYKJXYGrid"))
        {
            FinnishXYGridAdjustmentTransformer* grid =
                new FinnishXYGridAdjustmentTransformer(String(datum), !Contains(datum, "FINYKJXYGridS"));
            grid->Init(m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        break;
    case 2:
        if (Contains(datum, "ETRS89-Stero"))
        {
            RomanianXYGridAdjustmentTransformer* grid = new RomanianXYGridAdjustmentTransformer();
            if (Contains(datum, "ETRS89-Stero70"))
                grid->Init(RGT_STEREO70, m_grid_folder.c_str());
            else if (Contains(datum, "ETRS89-Stero30"))
                grid->Init(RGT_STEREO30, m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        else if (Contains(datum, "Amersfoort 2018"))
            SetPredefinedGrid(28);
        break;
    case 15:
        if (Contains(datum, "VITEL"))
        {
            HungarianEOVXYGridAdjustmentTransformer* grid = new HungarianEOVXYGridAdjustmentTransformer();
            HungarianGridType kind = Contains(datum, "VITEL2009")   ? HGT_EOV2009
                                     : Contains(datum, "VITEL2014") ? HGT_EOV2014
                                                                    : HGT_EOV;
            grid->Init(kind, m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        break;
    case 19:
        if (Contains(datum, "S-JTSK (Krovak)SlovakiaGrid"))
        {
            SlovokiaXYGridAdjustmentTransformer* grid = new SlovokiaXYGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str());
            m_xy_grid_transformer = grid;
        }
        else if (Contains(datum, "Krovak-JTSK"))
        {
            CzechXYGridAdjustmentTransformer* grid = new CzechXYGridAdjustmentTransformer();
            grid->Init(m_grid_folder.c_str(), crsName);
            m_xy_grid_transformer = grid;
        }
        break;
    default:
        break;
    }
}

ErrorID KorvaneGeodetic::InitFromWKT(const char* wkt)
{
    CriticalSectionLocker lock(m_lock);
    ProjectionParameters parameters;
    std::string name;
    ParseWKT(wkt, parameters, &name);
    return InitFromParams(parameters, name.c_str());
}

ErrorID KorvaneGeodetic::InitFromPRJ(const char* path)
{
    CriticalSectionLocker lock(m_lock);
    if (!path)
        return kErrNoProjection;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return ErrorString(kErrCannotOpen, String(path));
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxPrjBytes)
    {
        std::fclose(file);
        return kErrBadContent;
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t read = text.empty() ? 0 : std::fread(&text[0], 1, text.size(), file);
    std::fclose(file);
    text.resize(read);
    return InitFromWKT(text.c_str());
}

ErrorID KorvaneGeodetic::InitFromLOC(const char* path)
{
    CriticalSectionLocker lock(m_lock);
    if (!path)
        return kErrNoProjection;
    pugi::xml_document document;
    pugi::xml_parse_result loaded = document.load_file(path);
    if (!loaded)
        return ErrorString(kErrBadFile, String(path));
    pugi::xml_node table = document.first_child().child("table");
    if (!table)
        return kErrBadContent;
    pugi::xml_node record = table.find_child_by_attribute("record", "id", "Transformation");
    if (!record)
        return kErrBadContent;
    pugi::xml_node wkt = record.child("projection-wkt");
    if (!wkt || wkt.text().empty())
        return kErrBadContent;

    ProjectionParameters parameters;
    std::string name;
    ParseWKT(wkt.text().get(), parameters, &name);
    if (pugi::xml_attribute attribute = wkt.attribute("name"))
        name = attribute.value();
    ErrorID result = InitFromParams(parameters, name.c_str());
    if (result != 0)
        return result;
    SetPointLocalization(path, nullptr, LOCALIZATION_METHOD_WITH_SCALE, false, false);
    return 0;
}

// ---- adjustments

ErrorID KorvaneGeodetic::SetGeoid(const char* path, GridInterpMethod method)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_geoid_transformer)
    {
        m_geoid_transformer = new GeoidTransformer();
        InitService();
    }
    return m_geoid_transformer->Init(path, method);
}

void KorvaneGeodetic::DeleteGeoidTransformer()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_geoid_transformer)
        return;
    DeleteStep(m_geoid_transformer);
    InitService();
}

ErrorID KorvaneGeodetic::SetHelmertLocalization(const DatumShift7Parameters* parameters)
{
    CriticalSectionLocker lock(m_lock);
    if (!parameters)
        return kErrNoProjection;
    if (!m_helmert_transformer)
    {
        m_helmert_transformer = new HelmertLocalizationTransformer();
        InitService();
    }
    m_helmert_transformer->m_params = *parameters;
    return 0;
}

void KorvaneGeodetic::DeleteHelmertLocalizationTransformer()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_helmert_transformer)
        return;
    DeleteStep(m_helmert_transformer);
    InitService();
}

ErrorID KorvaneGeodetic::SetGridParameters(const GridParameters* parameters, bool horizontal, bool vertical)
{
    CriticalSectionLocker lock(m_lock);
    if (!parameters)
    {
        DeleteStep(m_grid_params_geodetic_transformer);
        DeleteStep(m_grid_params_grid_transformer);
        InitService();
        return kErrNoProjection;
    }
    bool changed = false;
    if (parameters->m_gridKind == 0)
    {
        if (m_grid_params_grid_transformer)
        {
            DeleteStep(m_grid_params_grid_transformer);
            changed = true;
        }
        if (!m_grid_params_geodetic_transformer)
        {
            m_grid_params_geodetic_transformer = new GridParametersGeodeticTransformer();
            changed = true;
        }
        m_grid_params_geodetic_transformer->Init(parameters, horizontal, vertical);
    }
    else if (parameters->m_gridKind == 1)
    {
        if (m_grid_params_geodetic_transformer)
        {
            DeleteStep(m_grid_params_geodetic_transformer);
            changed = true;
        }
        if (!m_grid_params_grid_transformer)
        {
            m_grid_params_grid_transformer = new GridParametersGridTransformer();
            changed = true;
        }
        m_grid_params_grid_transformer->Init(parameters, horizontal, vertical);
    }
    if (changed)
        InitService();
    return 0;
}

void KorvaneGeodetic::DeleteGridParametersTransformers()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_grid_params_geodetic_transformer && !m_grid_params_grid_transformer)
        return;
    DeleteStep(m_grid_params_geodetic_transformer);
    DeleteStep(m_grid_params_grid_transformer);
    InitService();
}

ErrorID KorvaneGeodetic::SetTilt(double tilt1, double tilt2, double azimuth, double poleLength)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_tilt_transformer)
    {
        m_tilt_transformer = new TiltAdjustmentTransformer();
        InitService();
    }
    m_tilt_transformer->m_dTilt1 = tilt1;
    m_tilt_transformer->m_dTilt2 = tilt2;
    m_tilt_transformer->m_dTiltAzimuth = azimuth;
    m_tilt_transformer->m_dPoleLength = poleLength;
    if (m_projection_parameters)
    {
        m_tilt_transformer->m_bSouthOriented = m_projection_parameters->m_south_oriented == 1;
        m_tilt_transformer->m_bWestOriented = m_projection_parameters->m_west_oriented == 1;
    }
    return 0;
}

void KorvaneGeodetic::DeleteTiltTransformer()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_tilt_transformer)
        return;
    DeleteStep(m_tilt_transformer);
    InitService();
}

ErrorID KorvaneGeodetic::SetScaleFactor(double scale, double baseX, double baseY)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_scale_factor_transformer)
    {
        m_scale_factor_transformer = new ScaleFactorTransformer();
        InitService();
    }
    m_scale_factor_transformer->m_dScaleFactor = scale;
    m_scale_factor_transformer->m_origin = Coord(baseX, baseY);
    return 0;
}

void KorvaneGeodetic::DeleteScaleFactorTransformer()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_scale_factor_transformer)
        return;
    DeleteStep(m_scale_factor_transformer);
    InitService();
}

ErrorID KorvaneGeodetic::SetHeightAdjustment(double height)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_height_adjustment_transformer)
    {
        m_height_adjustment_transformer = new HeightAdjustmentTransformer();
        InitService();
    }
    m_height_adjustment_transformer->m_dHeightAdjustment = height;
    return 0;
}

double KorvaneGeodetic::GetHeightAdjustment()
{
    CriticalSectionLocker lock(m_lock);
    return m_height_adjustment_transformer ? m_height_adjustment_transformer->m_dHeightAdjustment : 0.0;
}

void KorvaneGeodetic::DeleteHeightAdjustmentTransformer()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_height_adjustment_transformer)
        return;
    DeleteStep(m_height_adjustment_transformer);
    InitService();
}

ErrorID KorvaneGeodetic::SetPointLocalization(const char* path, const std::vector<Alignitem>* items,
                                              LocalizationMethod method, bool onePointGeodeticNorth,
                                              bool twoPointFixedScale)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_projection_transformer)
        return kErrNoProjection;
    if (items && items->empty())
    {
        DeletePointLocalizationTransformer();
        return 0;
    }
    if (!m_point_localization_transformer)
    {
        m_point_localization_transformer = new PointLocalizationTransformer(LOCALIZATION_METHOD_WITH_SCALE);
        InitService();
    }
    Alignlist& list = m_point_localization_transformer->m_alignlist;
    list.m_method = method;
    list.m_bOnePointGeodeticNorth = onePointGeodeticNorth;
    list.m_bTwoPointFixedScale = twoPointFixedScale;

    GeoshiftService* service = CreateLocalizationCalculationService();
    const char* datumName = m_projection_parameters ? m_projection_parameters->m_szDatumName : nullptr;
    ErrorID result;
    if (path)
        result = LoadFromFile(list, String(path), service, m_geoid_transformer, method, onePointGeodeticNorth,
                              datumName, twoPointFixedScale);
    else
    {
        list.Clear();
        list.m_method = method;
        list.m_bOnePointGeodeticNorth = onePointGeodeticNorth;
        list.m_bTwoPointFixedScale = twoPointFixedScale;
        result = kErrNoProjectionType;
        if (items)
        {
            for (const Alignitem& item : *items)
                list.Append(item);
            result = list.ComputeBestFitPlane(service, datumName);
        }
    }
    delete service;
    return result;
}

void KorvaneGeodetic::SetPointLocalizationAllowZAdjust(bool allow)
{
    CriticalSectionLocker lock(m_lock);
    if (m_point_localization_transformer)
        m_point_localization_transformer->m_bAllowZAdjust = allow;
}

void KorvaneGeodetic::DeletePointLocalizationTransformer()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_point_localization_transformer)
        return;
    DeleteStep(m_point_localization_transformer);
    InitService();
}

// ---- transformations

ErrorID KorvaneGeodetic::TransformGeodeticToLocal(double latitude, double longitude, double height,
                                                  LocalOutput& out, unsigned mask)
{
    CriticalSectionLocker lock(m_lock);
    EnableDisableTransformers(mask);
    return m_service.RunGeodeticToLocal(latitude, longitude, height, out.x, out.y, out.z, &out.values,
                                        &out.failed_step);
}

ErrorID KorvaneGeodetic::TransformLocalToGeodetic(double x, double y, double z, bool orthometric,
                                                  GeodeticOutput& out, unsigned mask)
{
    CriticalSectionLocker lock(m_lock);
    // Greek grid heights with a geoid are always elevations.
    if (m_projection_parameters &&
        m_projection_parameters->m_ProjInt == Projections::Transverse_Mercator_GGRS87 &&
        m_geoid_transformer && (mask & ETS_GEOID))
        orthometric = true;
    EnableDisableTransformers(mask);
    return m_service.RunLocalToGeodetic(x, y, z, out.latitude, out.longitude, out.height, orthometric,
                                        &out.values, &out.failed_step);
}

ErrorID KorvaneGeodetic::TransformGrid(double x, double y, double z, bool orthometric, LocalOutput& out,
                                       unsigned mask)
{
    CriticalSectionLocker lock(m_lock);
    EnableDisableTransformers(mask);
    return m_service.RunGrid(x, y, z, orthometric, out.x, out.y, out.z, &out.values, &out.failed_step);
}

// ---- copies of the chain

GeoshiftService* KorvaneGeodetic::CloneService(bool ownTransformers) const
{
    CriticalSectionLocker lock(m_lock);
    return new GeoshiftService(m_service, ownTransformers);
}

GeoshiftService* KorvaneGeodetic::CreateLocalizationCalculationService() const
{
    CriticalSectionLocker lock(m_lock);
    GeoshiftService* service = new GeoshiftService(true);
    if (m_helmert_transformer)
        service->AddGeodeticTransformer(m_helmert_transformer->Clone());
    if (m_datum_transformer)
    {
        GeodeticToGeodeticTransformer* clone = m_datum_transformer->Clone();
        if (DatumTransformer* datum = dynamic_cast<DatumTransformer*>(clone))
        {
            datum->SetUsingGeoid(false);
            if (m_grid_params_geodetic_transformer || m_grid_params_grid_transformer)
                datum->SetUsingGridParams(true);
        }
        service->AddGeodeticTransformer(clone);
    }
    if (m_grid_params_geodetic_transformer)
        service->AddGeodeticTransformer(m_grid_params_geodetic_transformer->Clone());
    if (m_geodetic_grid_transformer)
        service->AddGeodeticTransformer(m_geodetic_grid_transformer->Clone());
    if (m_projection_transformer)
        service->SetProjectionTransformer(m_projection_transformer->Clone());
    if (m_xy_grid_transformer)
        service->AddGridTransformer(m_xy_grid_transformer->Clone());
    if (m_grid_params_grid_transformer)
        service->AddGridTransformer(m_grid_params_grid_transformer->Clone());
    if (m_scale_factor_transformer)
        service->AddGridTransformer(m_scale_factor_transformer->Clone());
    return service;
}

// ---- queries

unsigned KorvaneGeodetic::GetTransformers(bool all) const
{
    CriticalSectionLocker lock(m_lock);
    unsigned mask = 0;
    const struct
    {
        const void* step;
        unsigned bit;
    } steps[] = {
        {m_geoid_transformer, ETS_GEOID},
        {m_helmert_transformer, ETS_HELMERT_LOCALIZATION},
        {m_datum_transformer, ETS_DATUM_SHIFT},
        {m_grid_params_geodetic_transformer, ETS_GRID_PARAMETERS_GEODETIC},
        {m_geodetic_grid_transformer, ETS_GEODETIC_GRID},
        {m_projection_transformer, ETS_PROJECTION},
        {m_xy_grid_transformer, ETS_XY_GRID},
        {m_grid_params_grid_transformer, ETS_GRID_PARAMETERS_GRID},
        {m_tilt_transformer, ETS_TILT},
        {m_point_localization_transformer, ETS_POINT_LOCALIZATION},
        {m_scale_factor_transformer, ETS_SCALE_FACTOR},
        {m_height_adjustment_transformer, ETS_HEIGHT_ADJUSTMENT},
    };
    for (const auto& s : steps)
        if (s.step)
            mask |= s.bit;
    return all ? mask : (mask & m_enabled_transformers);
}

bool KorvaneGeodetic::IsGeoidLoaded() const
{
    CriticalSectionLocker lock(m_lock);
    return m_geoid_transformer && m_geoid_transformer->IsInited();
}

ErrorID KorvaneGeodetic::GetGeoidSeparation(double latitude, double longitude, double& separation)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_geoid_transformer)
        return kErrNoProjection;
    return m_geoid_transformer->GetGeoidSeparation(latitude, longitude, separation, nullptr);
}

ErrorID KorvaneGeodetic::GetGeoidBounds(double& west, double& east, double& south, double& north)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_geoid_transformer)
        return kErrNoProjection;
    return m_geoid_transformer->GetBounds(west, east, south, north);
}

std::string KorvaneGeodetic::GetGeoidPath()
{
    CriticalSectionLocker lock(m_lock);
    return m_geoid_transformer ? m_geoid_transformer->GetGeoidPath() : std::string();
}

bool KorvaneGeodetic::HasGeodeticGridError() const
{
    CriticalSectionLocker lock(m_lock);
    if (m_geodetic_grid_transformer &&
        (m_geodetic_grid_transformer->HasLatError() || m_geodetic_grid_transformer->HasLonError()))
        return true;
    return m_projection_transformer &&
           (m_projection_transformer->HasLatError() || m_projection_transformer->HasLonError());
}

bool KorvaneGeodetic::HasXYGridError() const
{
    CriticalSectionLocker lock(m_lock);
    if (m_xy_grid_transformer && (m_xy_grid_transformer->HasXError() || m_xy_grid_transformer->HasYError()))
        return true;
    return m_projection_transformer &&
           (m_projection_transformer->HasXGridError() || m_projection_transformer->HasYGridError());
}

void KorvaneGeodetic::GetGridFilePaths(StringList& paths) const
{
    CriticalSectionLocker lock(m_lock);
    if (m_geodetic_grid_transformer)
        m_geodetic_grid_transformer->GetGridFilePaths(paths);
    if (m_projection_transformer)
        m_projection_transformer->GetGridFilePaths(paths);
    if (m_xy_grid_transformer)
        m_xy_grid_transformer->GetGridFilePaths(paths);
}

bool KorvaneGeodetic::SetProjectionZone(int zone, bool flag)
{
    CriticalSectionLocker lock(m_lock);
    return m_projection_transformer && m_projection_transformer->SetProjectionZone(zone, flag);
}

const ProjectionParameters* KorvaneGeodetic::GetProjectionParameters() const
{
    CriticalSectionLocker lock(m_lock);
    return m_projection_parameters;
}

std::string KorvaneGeodetic::GetCrdSysName() const
{
    CriticalSectionLocker lock(m_lock);
    return m_crdsys_name;
}

bool KorvaneGeodetic::OutputWKTFile(const char* path, WKTFormat format, WKTDistUnit unit)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_projection_parameters || !path)
        return false;
    std::string text;
    OutputWKT(format, m_crdsys_name.c_str(), m_projection_parameters, text, unit);
    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written file in its place.
    return Files::ReplaceFileContents(path, text);
}

std::string KorvaneGeodetic::OutputWKTString(WKTFormat format, WKTDistUnit unit)
{
    CriticalSectionLocker lock(m_lock);
    std::string text;
    if (m_projection_parameters)
        OutputWKT(format, m_crdsys_name.c_str(), m_projection_parameters, text, unit);
    return text;
}
} // namespace Geoshift
