#pragma once

// A small chain for localization tests: a projection of the sphere onto a
// plane turned by a fixed grid convergence, so that grid north and the
// meridian differ by a known angle.

#include <basekit/String.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <geoshift/engine/GeoshiftService.h>
#include <geoshift/engine/PositionTransformer.h>
#include <string>

namespace LocalizationTest
{
constexpr double kRadius = 6371000.0;

// x = R (lon cos(g) - lat sin(g)) + 500000, y = R (lon sin(g) + lat cos(g)),
// z = height: the meridian runs at the angle g counterclockwise from grid
// north.
class TurnedPlateCarree : public Geoshift::ProjectionTransformer
{
public:
    explicit TurnedPlateCarree(double convergence) : m_convergence(convergence) {}

    ErrorID TransformGeodeticToGrid(double lat, double lon, double h, bool, double& x, double& y, double& z,
                                    double*) override
    {
        m_lastLatitude = lat;
        const double c = std::cos(m_convergence), s = std::sin(m_convergence);
        x = kRadius * (lon * c - lat * s) + 500000.0;
        y = kRadius * (lon * s + lat * c);
        z = h;
        return 0;
    }
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool, double& lat, double& lon,
                                    double& h) override
    {
        const double c = std::cos(m_convergence), s = std::sin(m_convergence);
        const double u = (x - 500000.0) / kRadius, v = y / kRadius;
        lon = u * c + v * s;
        lat = -u * s + v * c;
        h = z;
        return 0;
    }
    Geoshift::ProjectionTransformer* Clone() const override { return new TurnedPlateCarree(*this); }

    double m_convergence;
    double m_lastLatitude = 0.0;
};

// A service over the projection alone.
struct Chain
{
    explicit Chain(double convergence = 0.0) : projection(convergence)
    {
        service.SetProjectionTransformer(&projection);
    }
    TurnedPlateCarree projection;
    Geoshift::GeoshiftService service;
};

// A temporary folder, removed with everything in it at the end of a test.
struct TempFolder
{
    TempFolder()
    {
        char name[] = "/tmp/zyvant-localization-XXXXXX";
        if (const char* made = mkdtemp(name))
            folder = made;
    }
    ~TempFolder()
    {
        if (!folder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    }
    std::string Path(const char* name) const { return folder + "/" + name; }

    std::string folder;
};

inline std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}
} // namespace LocalizationTest
