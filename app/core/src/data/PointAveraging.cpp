#include <cmath>
#include <core/data/PointAveraging.h>
#include <cstring>
#include <vector>

namespace
{
struct Sums
{
    std::vector<double> a, b, z;
    double sa = 0, sb = 0, sz = 0;
    int nh = 0, nv = 0;
};

void Coordinates(const AveragingEntry& e, bool stored, double& a, double& b, double& z)
{
    if (stored)
        a = e.ownFirst, b = e.ownSecond, z = e.ownElevation;
    else
        a = e.first, b = e.second, z = e.elevation;
}

Sums Sum(const AveragingEntry* entries, int count, bool stored)
{
    Sums s;
    for (int i = 0; i < count; ++i)
    {
        double a, b, z;
        Coordinates(entries[i], stored, a, b, z);
        if (entries[i].use.horizontal)
        {
            s.sa += a, s.sb += b;
            s.a.push_back(a), s.b.push_back(b);
            ++s.nh;
        }
        if (entries[i].use.vertical)
        {
            s.sz += z;
            s.z.push_back(z);
            ++s.nv;
        }
    }
    return s;
}
} // namespace

double PopulationStdDev(const double* values, double mean, int n)
{
    if (n <= 0 || !values)
        return 0.0;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += (values[i] - mean) * (values[i] - mean);
    return std::sqrt(sum / n);
}

void AverageEntries(AveragingEntry* entries, int count, AveragingResult& r, bool stored,
                    bool runningResiduals)
{
    r = AveragingResult();
    if (!entries || count <= 0)
        return;
    if (runningResiduals && !stored)
    {
        if (entries[0].running)
            *entries[0].running = RunningResidual();
        for (int k = 2; k <= count - 1; ++k)
        {
            Sums s = Sum(entries, k, false);
            AveragingEntry& e = entries[k - 1];
            if (!e.hasPoint || !e.running)
                continue;
            if (s.nh && e.use.horizontal)
                e.running->horizontal = std::hypot(e.first - s.sa / s.nh, e.second - s.sb / s.nh);
            if (s.nv && e.use.vertical)
                e.running->vertical = std::fabs(e.elevation - s.sz / s.nv);
        }
    }
    Sums s = Sum(entries, count, stored);
    if (s.nh)
    {
        r.first = s.sa / s.nh;
        r.second = s.sb / s.nh;
        r.sdFirst = PopulationStdDev(s.a.data(), r.first, s.nh);
        r.sdSecond = PopulationStdDev(s.b.data(), r.second, s.nh);
    }
    if (s.nv)
    {
        r.elevation = s.sz / s.nv;
        r.sdElevation = PopulationStdDev(s.z.data(), r.elevation, s.nv);
    }
    for (int i = 0; i < count; ++i)
    {
        AveragingEntry& e = entries[i];
        double a, b, z;
        Coordinates(e, stored, a, b, z);
        if (e.use.horizontal && s.nh)
            e.use.horizontalResidual = std::hypot(a - r.first, b - r.second);
        if (e.use.vertical && s.nv)
            e.use.verticalResidual = std::fabs(z - r.elevation);
    }
    if (!stored && entries[count - 1].running)
    {
        entries[count - 1].running->horizontal = entries[count - 1].use.horizontalResidual;
        entries[count - 1].running->vertical = entries[count - 1].use.verticalResidual;
    }
}

void AppendNoteText(char* text, const char* addition)
{
    if (!text || !addition)
        return;
    if (std::strlen(text) + std::strlen(addition) < 499)
        std::strcat(text, addition);
}
