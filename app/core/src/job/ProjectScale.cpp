#include <cmath>
#include <core/job/Job.h>
#include <core/job/ProjectScale.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <geoshift/engine/IntermediateValues.h>

void ProjectScale::Reset()
{
    edit_combined = 4;
    north = east = elev = kUnset;
    grid_factor = height_factor = combined = 1.0;
    geoidSeparation_ = 0.0;
}

void ProjectScale::SetCombinedFactor(double value)
{
    if (edit_combined != 4)
        edit_combined = 1;
    if (value == combined)
        return;
    north = east = elev = kUnset;
    grid_factor = height_factor = kUnset;
    geoidSeparation_ = 0.0;
    combined = value;
}

void ProjectScale::SetCombinedFactorInverse(double value)
{
    SetCombinedFactor(value == 0.0 ? 1.0 : 1.0 / value);
}

int ProjectScale::SetGridFactor(double value)
{
    if (value == grid_factor)
        return 0;
    north = east = elev = kUnset;
    grid_factor = value;
    return 1;
}

void ProjectScale::SetHeightFactor(double value)
{
    height_factor = value == 0.0 ? 1.0 : value;
    geoidSeparation_ = 0.0;
}

void ProjectScale::ResetHeightFactor()
{
    height_factor = 1.0;
    geoidSeparation_ = 0.0;
}

void ProjectScale::SetPointAndGridFactor(double northValue, double eastValue, double elevValue)
{
    north = northValue;
    east = eastValue;
    elev = elevValue;
    if (north != kUnset && east != kUnset && elev != kUnset)
        grid_factor = ComputeGridFactor(north, east, elev);
}

double ProjectScale::ComputeGridFactor(double northValue, double eastValue, double elevValue) const
{
    if (owner_ == nullptr || northValue == kUnset || eastValue == kUnset || elevValue == kUnset)
        return 1.0;
    return owner_->ComputeGridScaleFactor(eastValue, northValue, elevValue, 1);
}

void ProjectScale::UpdateFromLocalPoint(double /*northValue*/, double /*eastValue*/, double elevValue)
{
    if (owner_ == nullptr)
        return;
    // The geoid separation comes from the job's geoid when it has one; without one heights are
    // ellipsoidal and the separation is 0.
    geoidSeparation_ = 0.0;
    height_factor = owner_->GetHeightFactor(elevValue + MetersToFeet(geoidSeparation_, owner_->is_metric));
}

double ProjectScale::GetCombinedFactor() const
{
    if (edit_combined == 1)
        return combined;
    if (grid_factor != kUnset && height_factor != kUnset)
        return grid_factor * height_factor;
    return combined;
}

double ProjectScale::GetInverseFactor() const
{
    const double factor = GetCombinedFactor();
    return factor == 0.0 || factor == kUnset ? 1.0 : 1.0 / factor;
}

int ProjectScale::ReadSettingsText(const char* text)
{
    geoidSeparation_ = 0.0;
    if (text == nullptr)
        return 0;
    if (std::sscanf(
            text,
            " edit_combined=%d north=%lf east=%lf  elev=%lf grid_factor=%lf height_factor=%lf combined=%lf",
            &edit_combined, &north, &east, &elev, &grid_factor, &height_factor, &combined) == 7)
        return 1;
    return std::sscanf(text,
                       " edit_combined=%d north=%lf east=%lf  elev=%lf grid=%lf sea_level=%lf combined=%lf",
                       &edit_combined, &north, &east, &elev, &grid_factor, &height_factor, &combined) == 7
               ? 1
               : 0;
}

std::string ProjectScale::WriteSettingsText() const
{
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        " edit_combined=%d north=%f east=%f  elev=%f grid_factor=%.15f height_factor=%.15f combined=%.15f",
        edit_combined, north, east, elev, grid_factor, height_factor, GetCombinedFactor());
    return buffer;
}

int ProjectScale::WriteSettingsText(const char* key, char* buffer, std::size_t size) const
{
    if (key == nullptr || buffer == nullptr || size < 104)
        return 0;
    const int length = std::snprintf(buffer, size, "%s=%s\n", key, WriteSettingsText().c_str());
    if (length < 0 || static_cast<std::size_t>(length) >= size)
    {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

double Job::ComputeGridScaleFactor(double east, double north, double elevation, int /*option*/)
{
    double latitude = 0, longitude = 0, height = 0;
    if (sp_to_lat(north, east, elevation, &latitude, &longitude, &height, 0) == 0)
        return 1.0;
    const ProjectionParameters* p = GetProjectionParameters();
    const double a = p != nullptr && p->m_dA > 0.0 ? p->m_dA : 6378137.0;
    const double f = p != nullptr && p->m_dA > 0.0 ? p->m_dF : 1.0 / 298.257223563;
    const double e2 = f * (2.0 - f);
    const double phi = latitude * core::kDegToRad;
    const double s = std::sin(phi);
    const double n = a / std::sqrt(1.0 - e2 * s * s);
    const double meridian = a * (1.0 - e2) / std::pow(1.0 - e2 * s * s, 1.5);
    // A short step north and east on the ellipsoid, measured again on the grid.
    const double step = 1e-5;
    double n1 = 0, e1 = 0, z1 = 0, n2 = 0, e2g = 0, z2 = 0;
    if (lat_to_sp(latitude, longitude + step, height, &n1, &e1, &z1) == 0 ||
        lat_to_sp(latitude + step, longitude, height, &n2, &e2g, &z2) == 0)
        return 1.0;
    double n0 = 0, e0 = 0, z0 = 0;
    if (lat_to_sp(latitude, longitude, height, &n0, &e0, &z0) == 0)
        return 1.0;
    const double gridEast = FeetToMeters(std::hypot(n1 - n0, e1 - e0), is_metric);
    const double gridNorth = FeetToMeters(std::hypot(n2 - n0, e2g - e0), is_metric);
    const double ellipsoidEast = n * std::cos(phi) * step * core::kDegToRad;
    const double ellipsoidNorth = meridian * step * core::kDegToRad;
    // A conformal projection scales both directions alike; the mean keeps the rounding small.
    return 0.5 * (gridEast / ellipsoidEast + gridNorth / ellipsoidNorth);
}

void Job::SetProjectScaleTS(double value)
{
    project_scale_ts = apply_ts_auto_scale == 0 && apply_gnd2grd == 0 ? 1.0 : value;
}

void Job::ResetLocalizationAndScale()
{
    if (use_last_align != 0)
        return;
    loc_name_rtk[0] = '\0';
    project_scale_gps = 1.0;
    project_point.Clear(true);
    project_pt_gps_method = 1;
    project_scale_ts = 1.0;
    apply_gnd2grd = 0;
    m_ts_combined_scale_factor.Reset();
    apply_ts_auto_scale = 0;
    apply_grd2gnd = 0;
    m_gps_combined_scale_factor.Reset();
}
