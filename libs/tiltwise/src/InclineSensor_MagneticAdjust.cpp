#include "tiltwise/InclineSensor_MagneticAdjust.h"

#include "TiltwiseWarning.h"

#include <cmath>

namespace
{
constexpr double kTolerance = 1e-10;
constexpr int kStepLimit = 1000;

bool finite(const CSZMatrix& m)
{
    for (unsigned i = 0; i < m.GetRow(); ++i)
        for (unsigned j = 0; j < m.GetCol(); ++j)
            if (!std::isfinite(m.GetData(i, j)))
                return false;
    return true;
}

struct Weights
{
    double a = 0, b = 1, c = 0, d = 0, e = 1;
};

// Rows (x, a x + b y, c x + d y + e z) of raw rows.
void mapRows(const CSZMatrix& raw, CSZMatrix& out, const Weights& w)
{
    out.Alloc(raw.GetRow(), 3);
    for (unsigned i = 0; i < raw.GetRow(); ++i)
    {
        const double x = raw.GetData(i, 0), y = raw.GetData(i, 1), z = raw.GetData(i, 2);
        out.SetData(i, 0, x);
        out.SetData(i, 1, w.a * x + w.b * y);
        out.SetData(i, 2, w.c * x + w.d * y + w.e * z);
    }
}

CSZMatrix samples(const std::vector<PoseSensorData>& list, bool magnetometerA)
{
    CSZMatrix m(static_cast<unsigned>(list.size()), 3);
    for (unsigned i = 0; i < list.size(); ++i)
    {
        const PoseSensorData& s = list[i];
        m.SetData(i, 0, magnetometerA ? s.magAX : s.magBX);
        m.SetData(i, 1, magnetometerA ? s.magAY : s.magBY);
        m.SetData(i, 2, magnetometerA ? s.magAZ : s.magBZ);
    }
    return m;
}

struct Conic
{
    double A, B, C, D, E, F;
    explicit Conic(const CSZMatrix& P)
        : A(P.GetData(0)), B(P.GetData(1)), C(1 - P.GetData(0)), D(P.GetData(2)), E(P.GetData(3)),
          F(P.GetData(4))
    {
    }
    double centreU() const { return (B * E - 2 * C * D) / (4 * A * C - B * B); }
    double centreV() const { return (B * D - 2 * A * E) / (4 * A * C - B * B); }
    double residual(double u, double v) const
    {
        return A * u * u + B * u * v + C * v * v + D * u + E * v + F;
    }
};

// Raw rows whose mapped row lies on the conic within the residual limit; the
// set is replaced only when more than 20 rows stay.
void rejectOutliers(CSZMatrix& raw, const CSZMatrix& mapped, const Conic& conic, unsigned vColumn)
{
    std::vector<unsigned> keep;
    for (unsigned i = 0; i < mapped.GetRow(); ++i)
        if (std::fabs(conic.residual(mapped.GetData(i, 0), mapped.GetData(i, vColumn))) < 1000.0)
            keep.push_back(i);
    if (keep.size() <= 20 || keep.size() == raw.GetRow())
        return;
    CSZMatrix reduced(static_cast<unsigned>(keep.size()), 3);
    for (unsigned k = 0; k < keep.size(); ++k)
        for (unsigned j = 0; j < 3; ++j)
            reduced.SetData(k, j, raw.GetData(keep[k], j));
    raw = reduced;
}

// Incline_MagneticCorrectParameter applied to one raw row.
void correctRow(const Incline_MagneticCorrectParameter& p, double& x, double& y, double& z)
{
    const double rx = x, ry = y, rz = z;
    x = rx - p.x0;
    y = -(p.a * rx + p.b * ry - p.y0);
    z = -(p.c * rx + p.d * ry + p.e * rz - p.z0);
}
} // namespace

void CInclineSensor_MagneticAdjust::Horizontal_Add(const PoseSensorData* sample)
{
    if (sample)
        m_HorizontalData.push_back(*sample);
}

int32_t CInclineSensor_MagneticAdjust::Horizontal_Get(int32_t index, PoseSensorData& sample) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_HorizontalData.size())
        return 0;
    sample = m_HorizontalData[static_cast<size_t>(index)];
    return 1;
}

void CInclineSensor_MagneticAdjust::Horizontal_Clear()
{
    std::vector<PoseSensorData>().swap(m_HorizontalData);
}

void CInclineSensor_MagneticAdjust::Vertical_Add(const PoseSensorData* sample)
{
    if (sample)
        m_VerticalData.push_back(*sample);
}

int32_t CInclineSensor_MagneticAdjust::Vertical_Get(int32_t index, PoseSensorData& sample) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_VerticalData.size())
        return 0;
    sample = m_VerticalData[static_cast<size_t>(index)];
    return 1;
}

void CInclineSensor_MagneticAdjust::Vertical_Clear()
{
    std::vector<PoseSensorData>().swap(m_VerticalData);
}

int32_t CInclineSensor_MagneticAdjust::Adjust()
{
    const CSZMatrix HA = samples(m_HorizontalData, true), HB = samples(m_HorizontalData, false);
    const CSZMatrix VA = samples(m_VerticalData, true), VB = samples(m_VerticalData, false);
    if (!MagCorrPara(HA, VA, m_CorrectPar_A))
    {
        ShowTiltwiseWarning(L"A calculation of the magnetometer calibration fails, please recalibrate!");
        return 0;
    }
    if (!MagCorrPara(HB, VB, m_CorrectPar_B))
    {
        ShowTiltwiseWarning(L"B calculation of the magnetometer calibration fails, please recalibrate!");
        return 0;
    }
    if (!MagneticCoordinateOffset(HA, HB, m_CoorTrans))
    {
        ShowTiltwiseWarning(L"Pan calculation magnetometer system fails, please recalibrate!");
        return 0;
    }
    return 1;
}

CSZMatrix CInclineSensor_MagneticAdjust::OverDeterminedEquationSolution(CSZMatrix A, CSZMatrix b)
{
    if (A.GetRow() != b.GetRow())
    {
        ShowTiltwiseWarning(L"Two input matrix must have the same line!");
        CSZMatrix none(A.GetCol());
        none = std::nan("");
        return none;
    }
    CSZMatrix At = A.MatTran();
    CSZMatrix N = At * A;
    CSZMatrix Ni = N.MatInv();
    if (Ni.GetRow() == 0)
    {
        // Singular normal equations: no solution, reported as not-a-number.
        CSZMatrix none(A.GetCol());
        none = std::nan("");
        return none;
    }
    CSZMatrix Atb = At * b;
    return Ni * Atb;
}

int32_t CInclineSensor_MagneticAdjust::EllipseFit(const CSZMatrix& data, int32_t plane, CSZMatrix& P)
{
    if (data.GetCol() != 3)
    {
        ShowTiltwiseWarning(L"The data array must be three!", TiltwiseIcon::Stop);
        return 0;
    }
    if (data.GetRow() < 5)
    {
        ShowTiltwiseWarning(L"The points less than 5, could not fit!", TiltwiseIcon::Stop);
        return 0;
    }
    const unsigned cu = plane == 0 ? 1 : 0;
    const unsigned cv = plane == 2 ? 1 : 2;
    const unsigned n = data.GetRow();
    CSZMatrix A(n, 5), b(n, 1);
    for (unsigned i = 0; i < n; ++i)
    {
        const double u = data.GetData(i, cu), v = data.GetData(i, cv);
        A.SetData(i, 0, u * u - v * v);
        A.SetData(i, 1, u * v);
        A.SetData(i, 2, u);
        A.SetData(i, 3, v);
        A.SetData(i, 4, 1.0);
        b.SetData(i, -v * v);
    }
    P = OverDeterminedEquationSolution(A, b);
    // Identical or collinear samples leave the fit without a solution: that
    // is no ellipse.
    if (!finite(P))
        return 0;
    const double p0 = P.GetData(0), p1 = P.GetData(1);
    return (p1 * p1 - 4 * p0 * (1 - p0) >= 0) ? 0 : 1;
}

CSZMatrix CInclineSensor_MagneticAdjust::LineFit(const CSZMatrix& data, int32_t mode)
{
    if (data.GetCol() != 3)
    {
        ShowTiltwiseWarning(L"The data array must be three!", TiltwiseIcon::Stop);
        CSZMatrix none(2);
        none = std::nan("");
        return none;
    }
    if (data.GetRow() < 2)
    {
        ShowTiltwiseWarning(L"The points less than 2, could not fit!", TiltwiseIcon::Stop);
        return CSZMatrix();
    }
    const unsigned dep = static_cast<unsigned>(mode < 0 || mode > 2 ? 2 : mode);
    const unsigned r1 = dep == 0 ? 1 : 0;
    const unsigned r2 = dep == 2 ? 1 : 2;
    const unsigned n = data.GetRow();
    CSZMatrix slopes(2);
    const unsigned regressors[2] = {r1, r2};
    for (unsigned f = 0; f < 2; ++f)
    {
        CSZMatrix A(n, 2), b(n, 1);
        for (unsigned i = 0; i < n; ++i)
        {
            A.SetData(i, 0, data.GetData(i, regressors[f]));
            A.SetData(i, 1, 1.0);
            b.SetData(i, data.GetData(i, dep));
        }
        slopes.SetData(f, OverDeterminedEquationSolution(A, b).GetData(0));
    }
    return slopes;
}

int32_t CInclineSensor_MagneticAdjust::MagCorrPara(CSZMatrix H, CSZMatrix V,
                                                   Incline_MagneticCorrectParameter& par)
{
    Weights w;
    double x0 = 0, y0 = 0, z0 = 0;
    bool converged = true, failed = false;
    CSZMatrix W, U, P;

    // Bisection of one column's scale until the conic's v^2 coefficient is
    // one half (the two extents equal).
    auto bisect = [&](CSZMatrix& set, const CSZMatrix& raw, int plane, double& scale, const CSZMatrix& first)
    {
        double k = 1 - first.GetData(0);
        double low, high;
        if (std::fabs(k - 0.5) < kTolerance)
            low = high = 1;
        else if (k < 0.5)
            low = 0, high = 1;
        else
            low = 1, high = 2;
        double mid = 1;
        for (int step = 1; step <= kStepLimit; ++step)
        {
            mid = (low + high) / 2;
            for (unsigned i = 0; i < raw.GetRow(); ++i)
            {
                const double x = raw.GetData(i, 0), y = raw.GetData(i, 1), z = raw.GetData(i, 2);
                if (plane == 2)
                    set.SetData(i, 1, w.a * x + mid * y);
                else
                    set.SetData(i, 2, w.c * x + w.d * y + mid * z);
            }
            CSZMatrix Q;
            if (!EllipseFit(set, plane, Q))
                break;
            k = 1 - Q.GetData(0);
            if (k < 0.5)
                high = mid;
            if (k > 0.5)
                low = mid;
            if (std::fabs(k - 0.5) < kTolerance)
                break;
            if (step == kStepLimit)
                converged = false;
        }
        scale = mid;
    };

    for (int p = 0; p < kStepLimit; ++p)
    {
        // Stage 1, horizontal spin: y scale, then level z.
        Weights w1 = w;
        w1.b = 1;
        mapRows(H, W, w1);
        if (!EllipseFit(W, 2, P))
        {
            ShowTiltwiseWarning(L"Ellipse fitting failed, around the Z-axis data is incorrect!");
            failed = true;
            break;
        }
        bisect(W, H, 2, w.b, P);
        double dc = 0, dd = 0;
        for (int step = 1; step <= kStepLimit; ++step)
        {
            const CSZMatrix s = LineFit(W, 2);
            const double s1 = s.GetData(0), s2 = s.GetData(1);
            if (!std::isfinite(s1) || !std::isfinite(s2))
            {
                converged = false;
                break;
            }
            w.c += -w.e * s1;
            dc += -w.e * s1;
            w.d += -w.e * s2;
            dd += -w.e * s2;
            if (std::fabs(w.e * s1) < kTolerance && std::fabs(w.e * s2) < kTolerance)
                break;
            for (unsigned i = 0; i < H.GetRow(); ++i)
                W.SetData(i, 2, w.c * H.GetData(i, 0) + w.d * H.GetData(i, 1) + w.e * H.GetData(i, 2));
            if (step == kStepLimit)
                converged = false;
        }

        // Stage 2, vertical spin: z scale, then decouple y from x.
        Weights w2 = w;
        w2.e = 1;
        mapRows(V, U, w2);
        if (!EllipseFit(U, 1, P))
        {
            ShowTiltwiseWarning(L"Ellipse fitting failed, around the Y-axis data is incorrect!");
            failed = true;
            break;
        }
        bisect(U, V, 1, w.e, P);
        double da = 0;
        for (int step = 1; step <= kStepLimit; ++step)
        {
            const double s1 = LineFit(U, 1).GetData(0);
            if (!std::isfinite(s1))
            {
                converged = false;
                break;
            }
            w.a += -w.b * s1;
            da += -w.b * s1;
            if (std::fabs(w.b * s1) < kTolerance)
                break;
            for (unsigned i = 0; i < V.GetRow(); ++i)
                U.SetData(i, 1, w.a * V.GetData(i, 0) + w.b * V.GetData(i, 1));
            if (step == kStepLimit)
                converged = false;
        }

        mapRows(H, W, w);
        mapRows(V, U, w);
        if (!EllipseFit(W, 2, P))
            break;
        const Conic horizontal(P);
        x0 = horizontal.centreU();
        y0 = horizontal.centreV();
        rejectOutliers(H, W, horizontal, 1);
        if (!EllipseFit(U, 1, P))
            break;
        const Conic vertical(P);
        z0 = vertical.centreV();
        rejectOutliers(V, U, vertical, 2);
        if (std::fabs(da) < kTolerance && std::fabs(dc) < kTolerance && std::fabs(dd) < kTolerance)
            break;
        if (p == 499)
            converged = false;
        // Once the search has run too long its result is refused whatever
        // follows, so there is no point going on.
        if (!converged)
            break;
    }
    if (failed)
        return 0;
    const double values[] = {x0, y0, z0, w.a, w.b, w.c, w.d, w.e};
    bool allFinite = true;
    for (double v : values)
        allFinite = allFinite && std::isfinite(v);
    if (!converged || !allFinite)
    {
        ShowTiltwiseWarning(L"Circulating abnormal exit calibration parameters might be wrong!");
        return 0;
    }
    par.x0 = x0;
    par.y0 = y0;
    par.z0 = z0;
    par.a = w.a;
    par.b = w.b;
    par.c = w.c;
    par.d = w.d;
    par.e = w.e;
    return 1;
}

int32_t CInclineSensor_MagneticAdjust::MagCorrPara(CSZMatrix P, CSZMatrix Q, CSZMatrix R,
                                                   Incline_MagneticCorrectParameter& par)
{
    const double p0 = P.GetData(0), p1 = P.GetData(1), p2 = P.GetData(2), p3 = P.GetData(3);
    const double pb = 1 - p0;
    const double detP = 4 * p0 * pb - p1 * p1;
    if (!(detP >= 0))
    {
        ShowTiltwiseWarning(L"Collected data is incorrect!");
        return 0;
    }
    // An axis-aligned conic (no cross term) takes the limits of the general
    // formulas instead of dividing zero by zero.
    double t1, k1;
    if (p1 == 0.0)
    {
        t1 = 0;
        k1 = std::sqrt(pb / p0);
    }
    else
    {
        t1 = std::sqrt(p1 * p1 / detP);
        if (!(pb / p1 > 0))
            t1 = -t1;
        k1 = 2 * t1 * pb / p1;
    }
    CSZMatrix M(2, 2), r(2, 1);
    M.SetData(0, 0, 2 + 2 * t1 * t1);
    M.SetData(0, 1, 2 * t1 * k1);
    M.SetData(1, 0, 2 * t1 * k1);
    M.SetData(1, 1, 2 * k1 * k1);
    r.SetData(0, -p2 * (1 + t1 * t1) / p0);
    r.SetData(1, -p3 * (1 + t1 * t1) / p0);
    CSZMatrix Mi = M.MatInv();
    if (Mi.GetRow() == 0)
    {
        ShowTiltwiseWarning(L"Collected data is incorrect!");
        return 0;
    }
    CSZMatrix c = Mi * r;
    const double uc = c.GetData(0), vc = c.GetData(1);

    const double q0 = Q.GetData(0), q1 = Q.GetData(1), q2 = Q.GetData(2), q3 = Q.GetData(3);
    const double qb = 1 - q0;
    const double detQ = 4 * q0 * qb - q1 * q1;
    if (!(detQ >= 0))
    {
        ShowTiltwiseWarning(L"Collected data is incorrect!");
        return 0;
    }
    double t2, k2;
    if (q1 == 0.0)
    {
        t2 = 0;
        k2 = k1 * std::sqrt(qb / q0);
    }
    else
    {
        t2 = std::sqrt(q1 * q1 * k1 * k1 / detQ);
        if (!(qb / q1 > 0))
            t2 = -t2;
        k2 = 2 * t2 * qb / q1;
    }
    const double r1 = R.GetData(1), rb = 1 - R.GetData(0);
    const double s = (k2 * k2 * r1 / rb + (k1 != 0 ? t1 * t2 / k1 : 0.0)) / (2 * k2);
    const double m = k1 * k1 + t2 * t2;
    const double wc =
        (s * m * (q2 / q0 + 2 * vc) - 2 * (t1 * k1 + s * t2) * (t2 * vc + q3 * m / (2 * k2 * q0))) /
        (2 * t1 * k1 * k2);
    const double values[] = {uc, vc, wc, t1, k1, s, t2, k2};
    for (double v : values)
        if (!std::isfinite(v))
        {
            ShowTiltwiseWarning(L"Collected data is incorrect!");
            return 0;
        }
    par.x0 = uc;
    par.y0 = vc;
    par.z0 = wc;
    par.a = t1;
    par.b = k1;
    par.c = s;
    par.d = t2;
    par.e = k2;
    return 1;
}

int32_t CInclineSensor_MagneticAdjust::MagneticCoordinateOffset(CSZMatrix A, CSZMatrix B,
                                                                Incline_MagneticTranslationParameter& T)
{
    if (A.GetRow() != B.GetRow() || A.GetRow() == 0)
    {
        ShowTiltwiseWarning(
            L"Two input matrix must be rotated to the same data collected around the Z axis!");
        return 0;
    }
    Incline_MagneticTranslationParameter sum;
    const unsigned n = A.GetRow();
    for (unsigned i = 0; i < n; ++i)
    {
        double ax = A.GetData(i, 0), ay = A.GetData(i, 1), az = A.GetData(i, 2);
        double bx = B.GetData(i, 0), by = B.GetData(i, 1), bz = B.GetData(i, 2);
        correctRow(m_CorrectPar_A, ax, ay, az);
        correctRow(m_CorrectPar_B, bx, by, bz);
        sum.dX += -bx - ax;
        sum.dY += -by - ay;
        sum.dZ += bz - az;
    }
    T.dX = sum.dX / n;
    T.dY = sum.dY / n;
    T.dZ = sum.dZ / n;
    return 1;
}

void CInclineSensor_MagneticAdjust::DataFilter(CSZMatrix& m)
{
    if (m.GetRow() == 0 || m.GetCol() != 6)
        return;
    m_KFilter.SetMatrixOrder(6, 6);
    CSZMatrix I(6, 6), Z(6, 6), N(6, 6), P0(6, 6), X0(6, 1), U(6, 1);
    I.Diagonal(1.0);
    Z.Zeros();
    N.Diagonal(16.0);
    P0.Diagonal(25.0);
    U.Zeros();
    for (unsigned j = 0; j < 6; ++j)
        X0.SetData(j, m.GetData(0, j));
    m_KFilter.SetSystemMatrix(I, Z, I, I, Z);
    m_KFilter.SetNoise(N, N);
    m_KFilter.SetInitialData(X0, P0);
    for (unsigned i = 1; i < m.GetRow(); ++i)
    {
        CSZMatrix z(6, 1);
        for (unsigned j = 0; j < 6; ++j)
            z.SetData(j, m.GetData(i, j));
        const CSZMatrix x = m_KFilter.Filter(z, U, 0);
        for (unsigned j = 0; j < 6; ++j)
            m.SetData(i, j, x.GetData(j));
    }
}

void CInclineSensor_MagneticAdjust::MatrixFilter(CSZMatrix& m)
{
    if (m.GetRow() == 0 || m.GetCol() != 6)
        return;
    DataFilter(m);
    const unsigned n = m.GetRow();
    unsigned iMax = 0, iMin = 0;
    for (unsigned i = 1; i < n; ++i)
    {
        if (m.GetData(i, 0) > m.GetData(iMax, 0))
            iMax = i;
        else if (m.GetData(i, 0) < m.GetData(iMin, 0))
            iMin = i;
    }
    std::vector<unsigned> kept{0};
    if (iMax != iMin)
    {
        // Segment directions: +1 rising, -1 falling.
        auto direction = [&](unsigned i)
        {
            if (iMax < iMin)
                return i <= iMax ? 1 : (i <= iMin ? -1 : 1);
            return i <= iMin ? -1 : (i <= iMax ? 1 : -1);
        };
        for (unsigned i = iMax < iMin ? 1u : 0u; i < n; ++i)
        {
            const double last = m.GetData(kept.back(), 0), v = m.GetData(i, 0);
            const int dir = direction(i);
            if ((dir > 0 && v < last) || (dir < 0 && v > last) || std::fabs(v - last) < 3.0)
                continue;
            kept.push_back(i);
        }
    }
    CSZMatrix out(static_cast<unsigned>(kept.size()), 6);
    for (unsigned k = 0; k < kept.size(); ++k)
        for (unsigned j = 0; j < 6; ++j)
            out.SetData(k, j, m.GetData(kept[k], j));
    m = out;
}
