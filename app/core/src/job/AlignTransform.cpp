#include <algorithm>
#include <cmath>
#include <core/job/AlignTransform.h>
#include <core/job/Job.h>
#include <core/util/TextHelpers.h>
#include <new>

namespace
{
constexpr double kNoMisfit = 98765432.1;

struct PlanePoint
{
    double x;
    double y;
    double dz;
};
} // namespace

LocalizationPoint::~LocalizationPoint()
{
    FreeHeapString(&description);
    FreeHeapString(&second_text);
}

AlignTransform::AlignTransform(int mode) : mode_(mode == 0 || mode == 1 ? mode : -1) {}

AlignTransform::~AlignTransform() = default;

void AlignTransform::ResetParameters()
{
    rotation_ = shiftX_ = shiftY_ = a_ = b_ = 0.0;
    plane_ = Plane{};
    sinTheta_ = 0.0;
    cosTheta_ = 1.0;
    solved_ = 0;
}

int AlignTransform::AddPoint(LocalizationPoint* pair, int rotateOnly, int* error)
{
    if (pair == nullptr)
        return 0;
    twoPointFlag_ = 0;
    ResetParameters();
    if (error != nullptr)
        *error = kNoError;
    try
    {
        points_.emplace_back(pair);
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    RefreshTwoPointFlag();
    return Solve(rotateOnly, error);
}

int AlignTransform::RemovePoint(int index, int rotateOnly, int* error)
{
    if (index < 0 || index >= static_cast<int>(points_.size()))
        return 0;
    twoPointFlag_ = 0;
    ResetParameters();
    if (error != nullptr)
        *error = kNoError;
    points_.erase(points_.begin() + index);
    if (points_.empty())
        return 1;
    RefreshTwoPointFlag();
    return Solve(rotateOnly, error);
}

int AlignTransform::SetMode(int mode, int rotateOnly, int* error)
{
    if (mode == mode_)
        return 1;
    mode_ = mode;
    return Solve(rotateOnly, error);
}

LocalizationPoint* AlignTransform::GetPoint(int index) const
{
    if (index < 0 || index >= static_cast<int>(points_.size()))
        return nullptr;
    return points_[index].get();
}

int AlignTransform::CountActive(int* scanned) const
{
    int active = 0;
    int seen = 0;
    for (const auto& point : points_)
    {
        if (!point)
            break;
        ++seen;
        if (point->IsActive())
            ++active;
    }
    if (scanned != nullptr)
        *scanned = seen;
    return active;
}

bool AlignTransform::HasPoints() const
{
    return !points_.empty() && points_[0] != nullptr;
}

bool AlignTransform::HasTwoHorizontalPoints() const
{
    if (!HasPoints())
        return false;
    int used = 0;
    for (const auto& point : points_)
        if (point && point->UsedHorizontally())
            ++used;
    return used == 2;
}

void AlignTransform::ClearPoints(int reinitialise)
{
    for (auto& point : points_)
    {
        if (!point)
            continue;
        if (reinitialise != 0)
            point = std::make_unique<LocalizationPoint>();
        else
            point.reset();
    }
}

void AlignTransform::Release(int freeArray, int reinitialise)
{
    ClearPoints(reinitialise);
    if (freeArray != 0)
        FreePointArray();
}

void AlignTransform::TransformPlan(double x, double y, double* outX, double* outY) const
{
    const double A = mode_ == 1 ? std::cos(rotation_) : a_;
    const double B = mode_ == 1 ? std::sin(rotation_) : b_;
    *outX = A * x + shiftX_ - B * y;
    *outY = A * y + B * x + shiftY_;
}

int AlignTransform::Apply(double* x, double* y, double* z) const
{
    if (solved_ == 0)
        return 0;
    double nx = 0;
    double ny = 0;
    TransformPlan(*x, *y, &nx, &ny);
    *x = nx;
    *y = ny;
    if (plane_.c != 0.0)
        *z += (-(plane_.a * nx) - plane_.b * ny - plane_.d) / plane_.c;
    return 1;
}

int AlignTransform::Solve(int rotateOnly, int* error)
{
    int code = kNoError;
    auto fail = [&](int failure)
    {
        ResetParameters();
        if (error != nullptr)
            *error = failure;
        return 0;
    };
    ResetParameters();
    if (error != nullptr)
        *error = kNoError;
    if (!HasPoints())
        return 1;
    if (mode_ != 0 && mode_ != 1)
        return fail(kInvalidMode);

    std::vector<double> x1, y1, x2, y2;
    for (const auto& point : points_)
    {
        if (!point)
            return fail(kEmptySlot);
        if (!point->UsedHorizontally())
            continue;
        x1.push_back(point->grid_x);
        y1.push_back(point->grid_y);
        x2.push_back(point->local_x);
        y2.push_back(point->local_y);
    }
    if (x1.size() == 1)
    {
        x1.push_back(x1[0] + 10.0);
        y1.push_back(y1[0] + 10.0);
        x2.push_back(x2[0] + 10.0);
        y2.push_back(y2[0] + 10.0);
    }
    if (rotateOnly != 0)
    {
        if (twoPointFlag_ == 0)
            return fail(kRotateOnlyNeedsTwo);
        const double alpha = std::atan2(y2[1] - y2[0], x2[1] - x2[0]);
        const double d = std::hypot(x1[1] - x1[0], y1[1] - y1[0]);
        x2[1] = x2[0] + d * std::cos(alpha);
        y2[1] = y2[0] + d * std::sin(alpha);
    }
    // A similarity fit needs at least one horizontal pair: without one its coefficients would all be
    // 0 and every point would be moved onto the origin.
    if (x1.empty() && mode_ == 0)
        return fail(kDegenerate);
    const std::size_t n = x1.size();
    if (n > 0)
    {
        double mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            mx1 += x1[i];
            my1 += y1[i];
            mx2 += x2[i];
            my2 += y2[i];
        }
        mx1 /= n;
        my1 /= n;
        mx2 /= n;
        my2 /= n;
        double s = 0, sa = 0, sb = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double rx1 = x1[i] - mx1, ry1 = y1[i] - my1, rx2 = x2[i] - mx2, ry2 = y2[i] - my2;
            s += rx1 * rx1 + ry1 * ry1;
            sa += rx1 * rx2 + ry1 * ry2;
            sb += rx1 * ry2 - ry1 * rx2;
        }
        if (s == 0.0)
            return fail(kDegenerate);
        a_ = sa / s;
        b_ = sb / s;
        shiftX_ = mx2 - a_ * mx1 + b_ * my1;
        shiftY_ = my2 - b_ * mx1 - a_ * my1;

        if (mode_ == 1)
        {
            // The quadrant comes from both coefficients, so rotations of 90 and 270 degrees fit too.
            double theta = std::atan2(b_, a_);
            auto misfit = [&](double angle)
            {
                double sum = 0;
                for (std::size_t i = 0; i < n; ++i)
                {
                    const double px = std::cos(angle) * x1[i] - std::sin(angle) * y1[i] + shiftX_;
                    const double py = std::cos(angle) * y1[i] + std::sin(angle) * x1[i] + shiftY_;
                    sum += std::hypot(x2[i] - px, y2[i] - py);
                }
                return sum;
            };
            if (!(misfit(theta) < misfit(theta + M_PI)))
                theta += M_PI;
            const double W = static_cast<double>(n);
            double SX = 0, SY = 0, ss = 0, Ux = 0, Uy = 0, Ut = 0;
            for (std::size_t i = 0; i < n; ++i)
            {
                const double px = std::cos(theta) * x1[i] - std::sin(theta) * y1[i] + shiftX_;
                const double py = std::cos(theta) * y1[i] + std::sin(theta) * x1[i] + shiftY_;
                const double dX = shiftY_ - py;
                const double dY = px - shiftX_;
                const double ex = x2[i] - px;
                const double ey = y2[i] - py;
                SX += dX;
                SY += dY;
                ss += dX * dX + dY * dY;
                Ux += ex;
                Uy += ey;
                Ut += ex * dX + ey * dY;
            }
            const double D = W * ss - SX * SX - SY * SY;
            if (D == 0.0)
                return fail(kCannotForm);
            shiftX_ += ((SX * SX + D) * Ux + SX * SY * Uy - W * SX * Ut) / (D * W);
            shiftY_ += ((SY * SY + D) * Uy + SX * SY * Ux - W * SY * Ut) / (D * W);
            theta += (W * Ut - SX * Ux - SY * Uy) / D;
            rotation_ = theta;
        }
    }
    if (!FitPlane(&code))
        return fail(code);
    sinTheta_ = std::sin(rotation_);
    cosTheta_ = std::cos(rotation_);
    solved_ = 1;
    return 1;
}

bool AlignTransform::FitPlane(int* error)
{
    std::vector<PlanePoint> points;
    for (const auto& point : points_)
        if (point && point->UsedVertically())
            points.push_back({point->local_x, point->local_y, point->local_z - point->grid_z});
    if (points.empty())
        return true;
    if (points.size() == 1)
        points.push_back({points[0].x + 10.0, points[0].y + 10.0, points[0].dz});
    if (points.size() == 2)
    {
        double ux = points[1].x - points[0].x;
        double uy = points[1].y - points[0].y;
        const double length = std::hypot(ux, uy);
        if (length > 0.0)
        {
            ux /= length;
            uy /= length;
        }
        points.push_back({points[0].x - uy, points[0].y + ux, points[0].dz});
    }
    auto misfit = [&points](const Plane& p)
    {
        double sum = 0;
        for (const PlanePoint& q : points)
            sum += std::fabs((-(p.a * q.x) - p.b * q.y - p.d) / p.c - q.dz);
        return sum;
    };
    Plane best;
    double bestMisfit = kNoMisfit;
    Plane sum;
    double weights = 0.0;
    const std::size_t n = points.size();
    for (std::size_t j = 0; j < n; ++j)
    {
        for (std::size_t k = 0; k < n; ++k)
        {
            for (std::size_t i = 0; i < n; ++i)
            {
                if (j == k || k == i || i == j)
                    continue;
                const PlanePoint& pj = points[j];
                const double ux = points[k].x - pj.x, uy = points[k].y - pj.y, uz = points[k].dz - pj.dz;
                const double vx = points[i].x - pj.x, vy = points[i].y - pj.y, vz = points[i].dz - pj.dz;
                Plane p;
                if (uz == 0.0 && vz == 0.0)
                {
                    p.c = 1.0;
                }
                else
                {
                    p.a = uy * vz - vy * uz;
                    p.b = vx * uz - vz * ux;
                    p.c = vy * ux - vx * uy;
                    if (p.c == 0.0)
                    {
                        *error = kDegenerate;
                        return false;
                    }
                }
                p.d = -(p.c * pj.dz + p.b * pj.y + p.a * pj.x);
                if (p.d < 0.0)
                {
                    p.a = -p.a;
                    p.b = -p.b;
                    p.c = -p.c;
                    p.d = -p.d;
                }
                const double t = std::max(misfit(p), 1e-6);
                if (t < bestMisfit)
                {
                    bestMisfit = t;
                    best = p;
                }
                double w = 1.0 / t;
                const double xs[3] = {pj.x, points[k].x, points[i].x};
                const double ys[3] = {pj.y, points[k].y, points[i].y};
                const double spread = LineFitSpread(xs, ys, 3);
                if (spread < 0.01)
                    w = spread * spread / t;
                sum.a += w * w * p.a;
                sum.b += w * w * p.b;
                sum.c += w * w * p.c;
                sum.d += w * w * p.d;
                weights += w * w;
            }
        }
    }
    if (weights > 0.0 && sum.c != 0.0)
    {
        const Plane average{sum.a / weights, sum.b / weights, sum.c / weights, sum.d / weights};
        const double t = misfit(average);
        if (t < bestMisfit)
        {
            bestMisfit = t;
            best = average;
        }
    }
    double* coefficients[4] = {&best.a, &best.b, &best.c, &best.d};
    for (double* coefficient : coefficients)
    {
        double step = *coefficient * 0.0001;
        const double limit = std::fabs(step * 0.01);
        double current = *coefficient;
        for (int trial = 0; trial < 10001 && std::fabs(step) > limit; ++trial)
        {
            const double attempt = current + step;
            const double saved = *coefficient;
            *coefficient = attempt;
            const double t = best.c != 0.0 ? misfit(best) : kNoMisfit;
            if (t < bestMisfit - 1e-6)
            {
                bestMisfit = t;
                current = attempt;
            }
            else
            {
                *coefficient = saved;
                current = attempt - step;
                step *= -0.5;
            }
        }
    }
    plane_ = best;
    return true;
}

void AlignTransform::GetPointResiduals(int index, double* horizontal, double* vertical) const
{
    *horizontal = 0.0;
    *vertical = 0.0;
    const LocalizationPoint* point = GetPoint(index);
    if (solved_ == 0 || point == nullptr || !point->IsActive())
        return;
    double x = 0;
    double y = 0;
    TransformPlan(point->grid_x, point->grid_y, &x, &y);
    *horizontal = std::hypot(x - point->local_x, y - point->local_y);
    double z = point->grid_z;
    if (plane_.c != 0.0)
        z += (-(plane_.a * point->local_x) - plane_.b * point->local_y - plane_.d) / plane_.c;
    *vertical = z - point->local_z;
}

int AlignTransform::GetSummary(double* meanHorizontal, double* meanVertical, double* scale,
                               int rotateOnly) const
{
    *meanHorizontal = 0.0;
    *meanVertical = 0.0;
    *scale = 1.0;
    if (solved_ == 0)
        return 0;
    double sumH = 0, sumV = 0;
    int i = 0, j = 0;
    std::vector<const LocalizationPoint*> active;
    for (std::size_t index = 0; index < points_.size(); ++index)
    {
        const LocalizationPoint* point = points_[index].get();
        if (point == nullptr)
            return 0;
        if (!point->IsActive())
            continue;
        active.push_back(point);
        double h = 0, v = 0;
        GetPointResiduals(static_cast<int>(index), &h, &v);
        if (point->UsedHorizontally())
        {
            sumH += h;
            ++i;
        }
        if (point->UsedVertically())
        {
            sumV += std::fabs(v);
            ++j;
        }
    }
    if (i == 2 && rotateOnly != 0)
        return 1;
    if (active.size() < 2)
        return 0;
    if (mode_ != 1)
    {
        double ax = 0, ay = 0, bx = 0, by = 0;
        TransformPlan(active[0]->grid_x, active[0]->grid_y, &ax, &ay);
        TransformPlan(active[1]->grid_x, active[1]->grid_y, &bx, &by);
        const double before =
            std::hypot(active[1]->grid_x - active[0]->grid_x, active[1]->grid_y - active[0]->grid_y);
        if (before > 0.0)
            *scale = std::hypot(bx - ax, by - ay) / before;
    }
    if (i > 0)
        *meanHorizontal = sumH / i;
    if (j > 0)
        *meanVertical = sumV / j;
    return 1;
}
