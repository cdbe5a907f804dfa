#include <cmath>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <core/util/TextHelpers.h>
#include <geoshift/grids/DatumShift7Parameters.h>
#include <geoshift/localization/Alignlist.h>

void Job::AllocLocalizationPoints(int count)
{
    m_localization_points.clear();
    for (int i = 0; i < count; ++i)
        m_localization_points.push_back(std::make_unique<LocalizationPoint>());
}

void Job::FreeLocalizationPoints()
{
    m_localization_points.clear();
    m_localization_summary.reset();
}

LocalizationPoint* Job::GetLocalizationPoint(int index) const
{
    if (index < 0 || index >= GetLocalizationPointCount())
        return nullptr;
    return m_localization_points[index].get();
}

void Job::RemoveLocalizationPoint(int index)
{
    if (index < 0 || index >= GetLocalizationPointCount())
        return;
    m_localization_points.erase(m_localization_points.begin() + index);
    if (m_localization_points.empty())
        FreeHeapString(&f_name);
    UpdateLocalizationSummary();
}

void Job::ResetLocalizationParameters()
{
    m_loc_rotation = m_loc_tx = m_loc_ty = m_loc_b = 0.0;
    m_loc_a = 1.0;
    m_loc_c[0] = 1.0;
    m_loc_c[1] = m_loc_c[2] = m_loc_c[3] = 0.0;
}

int Job::ComputeLocalizationResiduals(double* meanHorizontal, double* meanVertical, double* scale,
                                      int* horizontalCount) const
{
    double sumH = 0, sumV = 0;
    int countH = 0, countV = 0;
    auto fit = [this](double x, double y, double* outX, double* outY)
    {
        if (rigid_on == 1)
        {
            *outX = x * std::cos(m_loc_rotation) + m_loc_tx - y * std::sin(m_loc_rotation);
            *outY = y * std::cos(m_loc_rotation) + x * std::sin(m_loc_rotation) + m_loc_ty;
        }
        else
        {
            *outX = m_loc_a * x + m_loc_tx - m_loc_b * y;
            *outY = m_loc_a * y + m_loc_b * x + m_loc_ty;
        }
    };
    auto give = [&](double h, double v, double s, int count, int result)
    {
        if (meanHorizontal != nullptr)
            *meanHorizontal = h;
        if (meanVertical != nullptr)
            *meanVertical = v;
        if (scale != nullptr)
            *scale = s;
        if (horizontalCount != nullptr)
            *horizontalCount = count;
        return result;
    };
    if (m_localization_points.empty())
        return 0;
    for (const auto& point : m_localization_points)
    {
        if (!point)
            return 0;
        double x = 0, y = 0;
        fit(point->grid_x, point->grid_y, &x, &y);
        const double horizontal = std::hypot(x - point->local_x, y - point->local_y);
        double z = point->grid_z;
        if (m_loc_c[0] != 0.0)
            z += (-m_loc_c[1] * point->local_x - m_loc_c[2] * point->local_y - m_loc_c[3]) / m_loc_c[0];
        const double vertical = z - point->local_z;
        if (point->use_horizontal == 'Y')
        {
            sumH += horizontal;
            ++countH;
        }
        if (point->use_vertical == 'Y')
        {
            sumV += std::fabs(vertical);
            ++countV;
        }
    }
    if (countH == 2 && rotate_only == 1)
        return give(0.0, 0.0, 1.0, countH, 1);
    if (m_localization_points.size() < 2)
        return give(0.0, 0.0, 1.0, countH, 0);
    double s = 1.0;
    if (rigid_on != 1)
    {
        const LocalizationPoint& p0 = *m_localization_points[0];
        const LocalizationPoint& p1 = *m_localization_points[1];
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        fit(p0.grid_x, p0.grid_y, &x0, &y0);
        fit(p1.grid_x, p1.grid_y, &x1, &y1);
        const double before = std::hypot(p1.grid_x - p0.grid_x, p1.grid_y - p0.grid_y);
        if (before > 0.0)
            s = std::hypot(x1 - x0, y1 - y0) / before;
    }
    return give(countH > 0 ? sumH / countH : 0.0, countV > 0 ? sumV / countV : 0.0, s, countH, 1);
}

void Job::UpdateLocalizationSummary()
{
    AlignTransform fit(rigid_on == 1 ? 1 : 0);
    int error = 0;
    int solved = 1;
    for (const auto& point : m_localization_points)
    {
        if (!point)
            continue;
        auto* copy = new LocalizationPoint;
        copy->grid_x = point->grid_x;
        copy->grid_y = point->grid_y;
        copy->grid_z = point->grid_z;
        copy->local_x = point->local_x;
        copy->local_y = point->local_y;
        copy->local_z = point->local_z;
        copy->use_horizontal = point->use_horizontal;
        copy->use_vertical = point->use_vertical;
        copy->flag = point->flag;
        solved = fit.AddPoint(copy, rotate_only, &error);
    }
    if (solved == 0 || !fit.IsSolved())
    {
        if (m_localization_summary)
            *m_localization_summary = LocalizationSummary{};
        return;
    }
    m_loc_rotation = fit.GetRotation();
    m_loc_tx = fit.GetShiftX();
    m_loc_ty = fit.GetShiftY();
    m_loc_a = fit.GetA();
    m_loc_b = fit.GetB();
    double a = 0, b = 0, c = 0, d = 0;
    fit.GetPlane(&a, &b, &c, &d);
    m_loc_c[0] = c;
    m_loc_c[1] = a;
    m_loc_c[2] = b;
    m_loc_c[3] = d;
    if (!m_localization_summary)
        m_localization_summary = std::make_unique<LocalizationSummary>();
    LocalizationSummary& summary = *m_localization_summary;
    summary = LocalizationSummary{};
    ComputeLocalizationResiduals(&summary.mean_horizontal, &summary.mean_vertical, &summary.scale,
                                 &summary.horizontal_count);
}

void Job::GetLocalizationResiduals(double* horizontal, double* vertical) const
{
    *horizontal = m_localization_summary ? m_localization_summary->mean_horizontal : 0.0;
    *vertical = m_localization_summary ? m_localization_summary->mean_vertical : 0.0;
}

bool Job::HasLocalization() const
{
    if (!m_localization_points.empty() || rigid_on == 2)
        return true;
    return (m_geodetic.GetTransformers(true) & (0x200 | 0x2)) != 0;
}

HelmertParameters* Job::EnsureHelmertParameters()
{
    if (!m_helmert)
        m_helmert = std::make_unique<HelmertParameters>();
    return m_helmert.get();
}

ErrorID Job::ApplyLocalization()
{
    if (rigid_on == 0 || rigid_on == 1)
    {
        m_geodetic.DeleteHelmertLocalizationTransformer();
        if (m_localization_points.empty())
        {
            m_geodetic.DeletePointLocalizationTransformer();
            return 0;
        }
        std::vector<Geoshift::Alignitem> items;
        for (const auto& point : m_localization_points)
        {
            if (!point)
                continue;
            Geoshift::Alignitem item;
            item.m_localPoint.x = FeetToMeters(point->local_x, is_metric);
            item.m_localPoint.y = FeetToMeters(point->local_y, is_metric);
            item.m_localPoint.z = FeetToMeters(point->local_z, is_metric);
            item.m_rawPoint.x = FeetToMeters(point->grid_x, is_metric);
            item.m_rawPoint.y = FeetToMeters(point->grid_y, is_metric);
            item.m_rawPoint.z = FeetToMeters(point->grid_z, is_metric);
            item.m_dHRMS = FeetToMeters(point->hrms, is_metric);
            item.m_dVRMS = FeetToMeters(point->vrms, is_metric);
            item.m_cUseHorizontal = point->use_horizontal;
            item.m_cUseVertical = point->use_vertical;
            if (point->description != nullptr)
                item.m_description = String(point->description);
            item.m_dLatitude = point->latitude;
            item.m_dLongitude = point->longitude;
            item.m_dEllipsoidHeight = point->ellipsoid_height;
            item.m_dGeoidSeparation = point->geoid_separation;
            items.push_back(item);
        }
        return m_geodetic.SetPointLocalization(nullptr, &items,
                                               rigid_on == 1 ? Geoshift::LOCALIZATION_METHOD_WITHOUT_SCALE
                                                             : Geoshift::LOCALIZATION_METHOD_WITH_SCALE,
                                               geo_on == 1, rotate_only == 1);
    }
    m_geodetic.DeletePointLocalizationTransformer();
    if (rigid_on != 2 || !m_helmert)
    {
        m_geodetic.DeleteHelmertLocalizationTransformer();
        return 0;
    }
    constexpr double kSecondsToRadians = core::kPi / 648000.0;
    const Geoshift::DatumShift7Parameters shift(
        m_helmert->dX, m_helmert->dY, m_helmert->dZ, m_helmert->rotX * kSecondsToRadians,
        m_helmert->rotY * kSecondsToRadians, m_helmert->rotZ * kSecondsToRadians, m_helmert->scale);
    return m_geodetic.SetHelmertLocalization(&shift);
}

ErrorID Job::ApplyScaleFactor()
{
    if (std::fabs(project_scale_gps - 1.0) > 1e-11)
        return m_geodetic.SetScaleFactor(project_scale_gps, FeetToMeters(project_point.GetEast(), is_metric),
                                         FeetToMeters(project_point.GetNorth(), is_metric));
    m_geodetic.DeleteScaleFactorTransformer();
    return 0;
}
