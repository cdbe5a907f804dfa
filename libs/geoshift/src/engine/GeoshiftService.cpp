#include <basekit/DebugLog.h>
#include <geoshift/engine/GeoshiftService.h>
#include <new>

namespace Geoshift
{
namespace
{
// A null step in a list, or no projection.
constexpr ErrorID kErrNotInitialised = 20;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr unsigned kAnyDebugClass = 0xFFFFF;
} // namespace

GeoshiftService::GeoshiftService(bool own_transformers)
    : m_own_transformers(own_transformers), m_projection_transformer(nullptr)
{
}

GeoshiftService::GeoshiftService(const GeoshiftService& other)
    : m_own_transformers(true), m_projection_transformer(nullptr)
{
    CopyTransformers(other);
}

GeoshiftService::GeoshiftService(const GeoshiftService& other, bool own_transformers)
    : m_own_transformers(own_transformers), m_projection_transformer(nullptr)
{
    CriticalSectionLocker lock(m_lock);
    CopyTransformers(other);
}

GeoshiftService& GeoshiftService::operator=(const GeoshiftService& other)
{
    CriticalSectionLocker lock(m_lock);
    if (this != &other)
    {
        RemoveTransformers();
        m_own_transformers = other.m_own_transformers;
        CopyTransformers(other);
    }
    return *this;
}

GeoshiftService::~GeoshiftService()
{
    CriticalSectionLocker lock(m_lock);
    if (m_own_transformers)
        RemoveTransformers();
}

GeoshiftService* GeoshiftService::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    GeoshiftService* copy = new (std::nothrow) GeoshiftService(false);
    if (copy == nullptr)
        return nullptr;
    copy->m_own_transformers = true;
    copy->CopyTransformers(*this);
    return copy;
}

void GeoshiftService::CopyTransformers(const GeoshiftService& other)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_own_transformers)
    {
        m_geodetic_transformers = other.m_geodetic_transformers;
        m_grid_transformers = other.m_grid_transformers;
        m_projection_transformer = other.m_projection_transformer;
        return;
    }
    for (GeodeticToGeodeticTransformer* step : other.m_geodetic_transformers)
        if (step != nullptr)
            AddGeodeticTransformer(step->Clone());
    if (other.m_projection_transformer != nullptr)
        m_projection_transformer = other.m_projection_transformer->Clone();
    for (GridToGridTransformer* step : other.m_grid_transformers)
        if (step != nullptr)
            AddGridTransformer(step->Clone());
}

void GeoshiftService::SetGeodeticTransformers(const GeodeticTransformerList& transformers)
{
    CriticalSectionLocker lock(m_lock);
    m_geodetic_transformers = transformers;
}

void GeoshiftService::SetGridTransformers(const GridTransformerList& transformers)
{
    CriticalSectionLocker lock(m_lock);
    m_grid_transformers = transformers;
}

void GeoshiftService::SetProjectionTransformer(ProjectionTransformer* projection)
{
    CriticalSectionLocker lock(m_lock);
    m_projection_transformer = projection;
}

void GeoshiftService::AddGeodeticTransformer(GeodeticToGeodeticTransformer* transformer)
{
    CriticalSectionLocker lock(m_lock);
    if (transformer != nullptr)
        m_geodetic_transformers.push_back(transformer);
}

void GeoshiftService::AddGridTransformer(GridToGridTransformer* transformer)
{
    CriticalSectionLocker lock(m_lock);
    if (transformer != nullptr)
        m_grid_transformers.push_back(transformer);
}

void GeoshiftService::RemoveTransformers()
{
    CriticalSectionLocker lock(m_lock);
    if (m_own_transformers)
    {
        for (GeodeticToGeodeticTransformer* step : m_geodetic_transformers)
            delete step;
        delete m_projection_transformer;
        for (GridToGridTransformer* step : m_grid_transformers)
            delete step;
    }
    m_geodetic_transformers.clear();
    m_grid_transformers.clear();
    m_projection_transformer = nullptr;
}

namespace
{
// Runs a position through the steps first..last in the given order. step_call
// calls one step; log, when set, writes the debug line after each step.
template <class Iterator, class Call, class Log>
ErrorID RunSteps(Iterator first, Iterator last, double a, double b, double c, double& outA, double& outB,
                 double& outC, TransformationStep* failed, Call step_call, Log log)
{
    ErrorID result = 0;
    TransformationStep first_failed = ETS_INVALID;
    for (Iterator it = first; it != last; ++it)
    {
        if (*it == nullptr)
            return kErrNotInitialised;
        double nextA = 0.0;
        double nextB = 0.0;
        double nextC = 0.0;
        const ErrorID stepResult = step_call(*it, a, b, c, nextA, nextB, nextC);
        if (stepResult != 0 && result == 0)
        {
            result = stepResult;
            first_failed = (*it)->GetTransformationStep();
        }
        a = nextA;
        b = nextB;
        c = nextC;
        log(*it, a, b, c);
    }
    outA = a;
    outB = b;
    outC = c;
    if (failed != nullptr)
        *failed = first_failed;
    return result;
}

auto NoLog = [](const PositionTransformer*, double, double, double) {};
} // namespace

ErrorID GeoshiftService::TransformGeodetic(double latitude, double longitude, double height,
                                           bool& orthometric, double& outLatitude, double& outLongitude,
                                           double& outHeight, IntermediateValues* values,
                                           TransformationStep* failed)
{
    CriticalSectionLocker lock(m_lock);
    return RunGeodetic(latitude, longitude, height, orthometric, outLatitude, outLongitude, outHeight, values,
                       failed);
}

ErrorID GeoshiftService::InverseTransformGeodetic(double latitude, double longitude, double height,
                                                  bool& orthometric, double& outLatitude,
                                                  double& outLongitude, double& outHeight,
                                                  IntermediateValues* values, TransformationStep* failed)
{
    CriticalSectionLocker lock(m_lock);
    return RunGeodeticBackward(latitude, longitude, height, orthometric, outLatitude, outLongitude, outHeight,
                               values, failed);
}

ErrorID GeoshiftService::TransformGrid(double x, double y, double z, bool orthometric, double& outX,
                                       double& outY, double& outZ, IntermediateValues* values,
                                       TransformationStep* failed)
{
    CriticalSectionLocker lock(m_lock);
    return RunGrid(x, y, z, orthometric, outX, outY, outZ, values, failed);
}

ErrorID GeoshiftService::InverseTransformGrid(double x, double y, double z, bool orthometric, double& outX,
                                              double& outY, double& outZ, IntermediateValues* values,
                                              TransformationStep* failed)
{
    CriticalSectionLocker lock(m_lock);
    return RunGridBackward(x, y, z, orthometric, outX, outY, outZ, values, failed);
}

ErrorID GeoshiftService::RunGeodetic(double latitude, double longitude, double height, bool& orthometric,
                                     double& outLatitude, double& outLongitude, double& outHeight,
                                     IntermediateValues* values, TransformationStep* failed)
{
    return RunSteps(
        m_geodetic_transformers.begin(), m_geodetic_transformers.end(), latitude, longitude, height,
        outLatitude, outLongitude, outHeight, failed,
        [&](GeodeticToGeodeticTransformer* step, double a, double b, double c, double& oa, double& ob,
            double& oc) { return step->Transform(a, b, c, orthometric, oa, ob, oc, values); },
        [](const PositionTransformer* step, double lat, double lon, double h)
        {
            if (g_debug->IsDebugLoggingOn(kAnyDebugClass))
                g_debug->WriteDebugComment(
                    NOT_SPECIFIED, "PTS::TG %s raw llh deg: %.12lf, %.12lf, %.4lf, rad: %.12lf, %.12lf",
                    GetTransformationStepName(step->GetTransformationStep()), lat * kDegreesPerRadian,
                    lon * kDegreesPerRadian, h, lat, lon);
        });
}

ErrorID GeoshiftService::RunGeodeticBackward(double latitude, double longitude, double height,
                                             bool& orthometric, double& outLatitude, double& outLongitude,
                                             double& outHeight, IntermediateValues* values,
                                             TransformationStep* failed)
{
    return RunSteps(
        m_geodetic_transformers.rbegin(), m_geodetic_transformers.rend(), latitude, longitude, height,
        outLatitude, outLongitude, outHeight, failed,
        [&](GeodeticToGeodeticTransformer* step, double a, double b, double c, double& oa, double& ob,
            double& oc) { return step->InverseTransform(a, b, c, orthometric, oa, ob, oc, values); },
        NoLog);
}

ErrorID GeoshiftService::RunGrid(double x, double y, double z, bool orthometric, double& outX, double& outY,
                                 double& outZ, IntermediateValues* values, TransformationStep* failed)
{
    return RunSteps(
        m_grid_transformers.begin(), m_grid_transformers.end(), x, y, z, outX, outY, outZ, failed,
        [&](GridToGridTransformer* step, double a, double b, double c, double& oa, double& ob, double& oc)
        { return step->Transform(a, b, c, orthometric, oa, ob, oc, values); },
        NoLog);
}

ErrorID GeoshiftService::RunGridBackward(double x, double y, double z, bool orthometric, double& outX,
                                         double& outY, double& outZ, IntermediateValues* values,
                                         TransformationStep* failed)
{
    return RunSteps(
        m_grid_transformers.rbegin(), m_grid_transformers.rend(), x, y, z, outX, outY, outZ, failed,
        [&](GridToGridTransformer* step, double a, double b, double c, double& oa, double& ob, double& oc)
        { return step->InverseTransform(a, b, c, orthometric, oa, ob, oc, values); },
        NoLog);
}

ErrorID GeoshiftService::TransformGeodeticToLocal(double latitude, double longitude, double height, double& x,
                                                  double& y, double& z, IntermediateValues* values,
                                                  TransformationStep* failed)
{
    CriticalSectionLocker lock(m_lock);
    return RunGeodeticToLocal(latitude, longitude, height, x, y, z, values, failed);
}

ErrorID GeoshiftService::TransformLocalToGeodetic(double x, double y, double z, double& latitude,
                                                  double& longitude, double& height, bool orthometric,
                                                  IntermediateValues* values, TransformationStep* failed)
{
    CriticalSectionLocker lock(m_lock);
    return RunLocalToGeodetic(x, y, z, latitude, longitude, height, orthometric, values, failed);
}

ErrorID GeoshiftService::RunGeodeticToLocal(double latitude, double longitude, double height, double& x,
                                            double& y, double& z, IntermediateValues* values,
                                            TransformationStep* failed)
{
    if (m_projection_transformer == nullptr)
    {
        if (failed != nullptr)
            *failed = ETS_PROJECTION;
        return kErrNotInitialised;
    }
    if (g_debug->IsDebugLoggingOn(kAnyDebugClass))
        g_debug->WriteDebugComment(
            NOT_SPECIFIED, "PTS::TGTL raw llh deg: %.12lf, %.12lf, %.4lf, rad: %.12lf, %.12lf",
            latitude * kDegreesPerRadian, longitude * kDegreesPerRadian, height, latitude, longitude);

    bool orthometric = false;
    double lat = latitude;
    double lon = longitude;
    double h = height;
    TransformationStep step = ETS_INVALID;
    ErrorID result = 0;
    // An empty list leaves the position as it is.
    if (!m_geodetic_transformers.empty())
        result = RunGeodetic(latitude, longitude, height, orthometric, lat, lon, h, values, &step);

    double gridX = 0.0;
    double gridY = 0.0;
    double gridZ = 0.0;
    double scale = 1.0;
    const ErrorID projected = m_projection_transformer->TransformGeodeticToGrid(lat, lon, h, orthometric,
                                                                                gridX, gridY, gridZ, &scale);
    if (result == 0 && projected != 0)
    {
        result = projected;
        step = ETS_PROJECTION;
    }
    if (values != nullptr)
    {
        GetProjectionGridErrors(values);
        values->scale_factor = scale;
    }

    if (!m_grid_transformers.empty())
    {
        TransformationStep gridStep = ETS_INVALID;
        const ErrorID adjusted =
            RunGrid(gridX, gridY, gridZ, orthometric, gridX, gridY, gridZ, values, &gridStep);
        if (result == 0 && adjusted != 0)
        {
            result = adjusted;
            step = gridStep;
        }
    }

    x = gridX;
    y = gridY;
    z = gridZ;
    if (failed != nullptr)
        *failed = step;
    return result;
}

ErrorID GeoshiftService::RunLocalToGeodetic(double x, double y, double z, double& latitude, double& longitude,
                                            double& height, bool orthometric, IntermediateValues* values,
                                            TransformationStep* failed)
{
    if (m_projection_transformer == nullptr)
    {
        if (failed != nullptr)
            *failed = ETS_PROJECTION;
        return kErrNotInitialised;
    }

    double gridX = x;
    double gridY = y;
    double gridZ = z;
    TransformationStep step = ETS_INVALID;
    ErrorID result = 0;
    // An empty list leaves the position as it is.
    if (!m_grid_transformers.empty())
        result = RunGridBackward(x, y, z, orthometric, gridX, gridY, gridZ, values, &step);

    double lat = 0.0;
    double lon = 0.0;
    double h = 0.0;
    const ErrorID projected =
        m_projection_transformer->TransformGridToGeodetic(gridX, gridY, gridZ, orthometric, lat, lon, h);
    if (result == 0 && projected != 0)
    {
        result = projected;
        step = ETS_PROJECTION;
    }
    if (values != nullptr)
        GetProjectionGridErrors(values);

    if (!m_geodetic_transformers.empty())
    {
        // The geodetic steps may change the flag; the caller's value stays.
        bool flag = orthometric;
        TransformationStep geodeticStep = ETS_INVALID;
        const ErrorID shifted = RunGeodeticBackward(lat, lon, h, flag, lat, lon, h, values, &geodeticStep);
        if (result == 0 && shifted != 0)
        {
            result = shifted;
            step = geodeticStep;
        }
    }

    latitude = lat;
    longitude = lon;
    height = h;
    if (failed != nullptr)
        *failed = step;
    return result;
}

void GeoshiftService::GetProjectionGridErrors(IntermediateValues* values)
{
    if (values == nullptr || m_projection_transformer == nullptr)
        return;
    const ProjectionTransformer& projection = *m_projection_transformer;

    bool geodeticSet = false;
    if (projection.HasLatError() && !values->lat_grid_error)
        values->lat_grid_error = geodeticSet = true;
    if (projection.HasLonError() && !values->lon_grid_error)
        values->lon_grid_error = geodeticSet = true;
    if (geodeticSet)
        values->geodetic_grid_name = projection.GetGridName();

    bool gridSet = false;
    if (projection.HasXGridError() && !values->x_grid_error)
        values->x_grid_error = gridSet = true;
    if (projection.HasYGridError() && !values->y_grid_error)
        values->y_grid_error = gridSet = true;
    if (gridSet)
        values->xy_grid_name = projection.GetGridName();
}
} // namespace Geoshift
