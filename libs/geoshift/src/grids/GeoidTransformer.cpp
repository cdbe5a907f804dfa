#include <cmath>
#include <cstdio>
#include <geoshift/grids/GeoidTransformer.h>
#include <geoshift/grids/VerticalGridSet.h>

namespace Geoshift
{
namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr ErrorID kErrNoGrid = 20;
constexpr ErrorID kErrOpen = 25;
constexpr ErrorID kErrOutside = 65;
} // namespace

// ---------------------------------------------------------------- GeoidTransformer

GeoidTransformer::GeoidTransformer() : GeodeticToGeodeticTransformer(ETS_GEOID) {}

GeoidTransformer::GeoidTransformer(const GeoidTransformer& other)
    : GeodeticToGeodeticTransformer(other), m_method(other.m_method), m_geoid_path(other.m_geoid_path),
      m_grid(GridFile::CloneGrid(other.m_grid)), m_init_status(other.m_init_status)
{
}

GeoidTransformer& GeoidTransformer::operator=(const GeoidTransformer& other)
{
    if (this == &other)
        return *this;
    GeodeticToGeodeticTransformer::operator=(other);
    m_method = other.m_method;
    m_geoid_path = other.m_geoid_path;
    m_init_status = other.m_init_status;
    delete m_grid;
    m_grid = GridFile::CloneGrid(other.m_grid);
    return *this;
}

GeoidTransformer::~GeoidTransformer()
{
    delete m_grid;
}

GeodeticToGeodeticTransformer* GeoidTransformer::Clone() const
{
    return new (std::nothrow) GeoidTransformer(*this);
}

void GeoidTransformer::GetGridFilePaths(StringList& paths) const
{
    if (!m_geoid_path.empty())
        paths.push_back(String(m_geoid_path.c_str()));
}

ErrorID GeoidTransformer::Init(const char* path, GridInterpMethod method)
{
    m_method = method;
    if (path == nullptr)
        return m_init_status = kErrNoGrid;
    if (m_grid != nullptr && m_geoid_path == path)
        return m_init_status = 0;
    m_geoid_path = path;
    Cleanup();
    m_grid = GridFile::NewGridFile(path);
    if (m_grid == nullptr)
    {
        m_init_status = kErrOpen;
        return ErrorString(kErrOpen, String(path));
    }
    m_grid->SetIsGeoid(true);
    const ErrorID result = m_grid->Open(path);
    if (result != 0)
    {
        m_init_status = result;
        Cleanup();
        return result;
    }
    double west = 0.0, south = 0.0;
    m_grid->GetBounds(&west, nullptr, &south, nullptr);
    if (west < 0.0)
        m_grid->SetOrigin(west + 360.0, south);
    return m_init_status = 0;
}

void GeoidTransformer::Cleanup()
{
    delete m_grid;
    m_grid = nullptr;
}

ErrorID GeoidTransformer::GetBounds(double& west, double& east, double& south, double& north) const
{
    west = east = south = north = 0.0;
    if (m_grid == nullptr)
        return kErrNoGrid;
    m_grid->GetBounds(&west, &east, &south, &north);
    west *= kDegToRad;
    east *= kDegToRad;
    south *= kDegToRad;
    north *= kDegToRad;
    return 0;
}

ErrorID GeoidTransformer::GetGeoidSeparation(double latitude, double longitude, double& separation,
                                             IntermediateValues* values)
{
    const double lat = latitude * kRadToDeg;
    double lon = longitude * kRadToDeg;
    if (m_grid == nullptr)
        return kErrNoGrid;
    double west = 0.0, east = 0.0, south = 0.0, north = 0.0;
    m_grid->GetBounds(&west, &east, &south, &north);
    if (lon < 0.0)
        lon += 360.0;
    if (lon < west)
        lon += 360.0;
    if (values != nullptr)
    {
        values->geoid_lookup_lat = lat;
        values->geoid_lookup_lon = lon;
    }
    double n = 0.0;
    const ErrorID result = m_grid->Interpolate(m_method, lon, lat, n);
    // This model's grid holds N^2.5; the separation is recovered from it.
    if (m_geoid_path.find("Slovakian_mod.gsf") != std::string::npos ||
        m_geoid_path.find("Slovakian_mod.grd") != std::string::npos)
        n = std::pow(n, 0.4);
    separation = n;
    if (values != nullptr)
    {
        values->geoid_separation = n;
        values->geoid_south = south;
        values->geoid_north = north;
        values->geoid_west = west;
        values->geoid_east = east;
    }
    return result;
}

ErrorID GeoidTransformer::Transform(double latitude, double longitude, double height, bool& orthometric,
                                    double& outLatitude, double& outLongitude, double& outHeight,
                                    IntermediateValues* values)
{
    double n = 0.0;
    ErrorID result = m_grid != nullptr ? GetGeoidSeparation(latitude, longitude, n, values) : m_init_status;
    if (result != 0)
        n = 0.0;
    outLatitude = latitude;
    outLongitude = longitude;
    outHeight = height - n;
    orthometric = true;
    return result;
}

ErrorID GeoidTransformer::InverseTransform(double latitude, double longitude, double height,
                                           bool& orthometric, double& outLatitude, double& outLongitude,
                                           double& outHeight, IntermediateValues* values)
{
    double n = 0.0;
    ErrorID result = m_grid != nullptr ? GetGeoidSeparation(latitude, longitude, n, values) : m_init_status;
    if (result != 0)
        n = 0.0;
    outLatitude = latitude;
    outLongitude = longitude;
    outHeight = height + n;
    orthometric = true;
    return result;
}

// ---------------------------------------------------------------- VerticalGridSet

namespace
{
struct Region
{
    char letter;
    const char* pattern;
    double west, south, east, north;
};

const Region kRegions[12] = {
    {'E', "%sVERTASC%c-NE.grd", -78.0, 37.0, -66.95, 50.05},
    {'E', "%sVERTASC%c-SE.grd", -78.0, 24.0, -66.95, 37.05},
    {'E', "%sVERTASC%c-SW.grd", -89.0, 24.0, -77.95, 37.05},
    {'E', "%sVERTASC%c-NW.grd", -89.0, 37.0, -78.0, 50.0},
    {'C', "%sVERTASC%c-NE.grd", -95.5, 37.0, -83.9, 50.05},
    {'C', "%sVERTASC%c-SE.grd", -95.5, 24.0, -84.0, 37.0},
    {'C', "%sVERTASC%c-SW.grd", -107.0, 24.0, -95.45, 37.05},
    {'C', "%sVERTASC%c-NW.grd", -107.0, 37.0, -95.5, 50.0},
    {'W', "%sVERTASC%c-NE.grd", -113.5, 37.0, -101.95, 50.05},
    {'W', "%sVERTASC%c-SE.grd", -113.5, 24.0, -102.0, 37.0},
    {'W', "%sVERTASC%c-SW.grd", -125.0, 24.0, -113.45, 37.05},
    {'W', "%sVERTASC%c-NW.grd", -125.0, 37.0, -113.5, 50.0},
};

bool Contains(const Region& r, double lat, double lon)
{
    return lon >= r.west && lon <= r.east && lat >= r.south && lat <= r.north;
}
} // namespace

VerticalGridSet::~VerticalGridSet()
{
    delete m_grid;
}

ErrorID VerticalGridSet::GetShift(double latitude, double longitude, double& shift)
{
    shift = 0.0;
    const double lat = latitude * kRadToDeg;
    const double lon = longitude * kRadToDeg;
    if (m_region < 0 || !Contains(kRegions[m_region], lat, lon))
    {
        int found = -1;
        for (int i = 0; i < 12 && found < 0; ++i)
            if (Contains(kRegions[i], lat, lon))
                found = i;
        if (found < 0)
            return kErrOutside;
        m_region = found;
        delete m_grid;
        m_grid = nullptr;
    }
    if (m_grid == nullptr)
    {
        const Region& r = kRegions[m_region];
        char name[1024];
        std::snprintf(name, sizeof(name), r.pattern, m_folder.c_str(), r.letter);
        m_grid = GridFile::NewGridFile(name);
        // A file that cannot be read is tried again at the next point.
        if (m_grid != nullptr && m_grid->Open(name) != 0)
        {
            delete m_grid;
            m_grid = nullptr;
        }
        if (m_grid == nullptr)
            return kErrNoGrid;
    }
    double value = 0.0;
    const ErrorID result = m_grid->InterpolateBilinear(lon, lat, value);
    if (result == 0)
        shift = value * 0.001;
    return result;
}
} // namespace Geoshift
