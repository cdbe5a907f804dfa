#include <cmath>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <cstring>

int Job::InversePoints(const double end[3], const double start[3], double* azimuth, double* horizontal,
                       double* slope, double* heightDifference, double* ratio, double* grade) const
{
    auto put = [](double* out, double value)
    {
        if (out != nullptr)
            *out = value;
    };
    const double dx = end[0] - start[0];
    const double dy = end[1] - start[1];
    const double dz = end[2] - start[2];
    if (end[0] == start[0] && end[1] == start[1])
    {
        put(azimuth, 0.0);
        put(horizontal, 0.0);
        put(slope, 0.0);
        put(heightDifference, dz);
        put(ratio, 0.0);
        put(grade, 0.0);
        return 1;
    }
    const double h = std::sqrt(dx * dx + dy * dy);
    put(azimuth, MathAngleToAzimuthRad(DirectionAngleXY(start[0], start[1], end[0], end[1])));
    put(horizontal, h);
    put(slope, std::sqrt(dx * dx + dy * dy + dz * dz));
    const bool level = std::fabs(dz) < 1e-6;
    put(heightDifference, level ? 0.0 : dz);
    const double run = level ? 0.0 : h / dz;
    put(ratio, run);
    put(grade, std::fabs(run) >= 1e-6 ? 100.0 / run : 0.0);
    return 1;
}

void Job::AssignNextPointName(PointId* point, bool stepOne)
{
    if (point == nullptr)
        return;
    char text[256];
    std::memset(text, 0, sizeof text);
    GetNextPointName(text, sizeof text, stepOne);
    point->SetNameChars(text);
}

int Job::GetSingleControlPoint(CrdPoint* point, int* method) const
{
    const int count = GetLocalizationPointCount();
    if (count != 1 && !(count == 2 && rotate_only == 1))
        return 0;
    for (int i = 0; i < count; ++i)
    {
        const LocalizationPoint* pair = GetLocalizationPoint(i);
        if (pair == nullptr || pair->use_horizontal != 'Y')
            continue;
        if (point != nullptr)
            point->SetCoordinates(pair->local_x, pair->local_y, pair->local_z);
        if (method != nullptr)
            *method = 5;
        return 1;
    }
    return 0;
}
