#include "AnalysisError.h"

#include <cmath>
#include <limits>
#include <zyvantaid/PackedMatrix.h>

namespace
{
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

template <class T> bool InvertPacked(int n, T* packed)
{
    if (packed == nullptr || n < 1 || n > 3)
        return false;
    const int count = n * (n + 1) / 2;
    T a[6];
    for (int i = 0; i < count; ++i)
        a[i] = packed[i];

    for (int step = 0; step < n; ++step)
    {
        const T p = a[count - 1];
        // An exactly zero pivot: the matrix is singular, and the sweep would
        // divide by it.
        if (p == T(0))
            return false;
        const T d = T(-1) / p;
        T row[3] = {};
        for (int j = 0; j < n - 1; ++j)
            row[j] = a[PackedIndex(n - 1, j)];

        // The pivoted variable becomes variable 0, variable i becomes i + 1.
        T b[6];
        b[0] = d;
        for (int r = 1; r < n; ++r)
        {
            b[PackedIndex(r, 0)] = -(row[r - 1] * d);
            for (int j = 1; j <= r; ++j)
                b[PackedIndex(r, j)] = a[PackedIndex(r - 1, j - 1)] + row[j - 1] * (row[r - 1] * d);
        }
        for (int i = 0; i < count; ++i)
            a[i] = b[i];
    }

    // The sweep leaves the negated inverse.
    for (int i = 0; i < count; ++i)
        packed[i] = static_cast<T>(static_cast<double>(a[i]) * -1.0);
    return true;
}

// Checks a row index of a packed matrix of dimension n; records the fault.
bool CheckRow(const wchar_t* function, int k, int n)
{
    if (k >= 0 && k < n)
        return true;
    RecordAnalysisError(String::Format(L"%s row %d outside a %d x %d matrix", function, k, n, n));
    return false;
}
} // namespace

int PackedDimension(std::size_t length)
{
    return (static_cast<int>(std::sqrt(8.0 * static_cast<double>(length) + 1.0)) - 1) / 2;
}

bool InvertPackedSymmetric(int n, float* packed)
{
    return InvertPacked(n, packed);
}

bool InvertPackedSymmetric(int n, double* packed)
{
    return InvertPacked(n, packed);
}

double PackedMatrixSum(const std::vector<double>& packed)
{
    const int n = PackedDimension(packed.size());
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
        {
            const double value = packed[PackedIndex(i, j)];
            sum += i == j ? value : value * 2.0;
        }
    return sum;
}

double PackedRowAbsSum(int k, const std::vector<double>& packed)
{
    const int n = PackedDimension(packed.size());
    if (!CheckRow(L"PackedRowAbsSum", k, n))
        return kNotANumber;
    double sum = 0.0;
    for (int j = 0; j < n; ++j)
        sum += std::fabs(packed[PackedIndex(k, j)]);
    return sum;
}

double PackedRowSum(int k, double& diagonal, const std::vector<double>& packed)
{
    const int n = PackedDimension(packed.size());
    if (!CheckRow(L"PackedRowSum", k, n))
        return kNotANumber;
    double sum = 0.0;
    for (int j = 0; j < n; ++j)
    {
        const double value = packed[PackedIndex(k, j)];
        sum += value;
        if (j == k)
            diagonal = value;
    }
    return sum;
}

double PackedRowDot(const std::vector<double>& v, int k, const std::vector<double>& packed)
{
    const int n = PackedDimension(packed.size());
    if (!CheckRow(L"PackedRowDot", k, n))
        return kNotANumber;
    if (v.size() < static_cast<std::size_t>(n))
    {
        RecordAnalysisError(String::Format(L"PackedRowDot vector of %d values for a %d x %d matrix",
                                           static_cast<int>(v.size()), n, n));
        return kNotANumber;
    }
    double sum = 0.0;
    for (int j = 0; j < n; ++j)
        sum += packed[PackedIndex(k, j)] * v[j];
    return sum;
}

float InterpolateCountGrid(int count, float a, std::span<const float> nodeLogarithms, int column,
                           const std::vector<CountGridRow>& grid)
{
    const float bad = std::numeric_limits<float>::quiet_NaN();
    if (count >= 3600)
        return 0.0f;
    if (count < 0 || column < 0 || column > 2)
    {
        RecordAnalysisError(String::Format(L"InterpolateCountGrid count %d column %d", count, column));
        return bad;
    }

    // Count class: the upper node of the interval that holds the count.
    static constexpr int kClassTop[] = {0, 1, 2, 4, 10, 23, 51, 114, 252, 556, 1225, 2700};
    int d = 12;
    for (int i = 0; i < 12; ++i)
        if (count <= kClassTop[i])
        {
            d = i;
            break;
        }

    int e;
    float f, w;
    if (a < 1.0f)
        e = 0, f = 0.0f, w = 1.0f;
    else if (a < 3.0f)
        e = 1, f = 1.0f, w = 2.0f;
    else if (a < 10.0f)
        e = 2, f = 3.0f, w = 7.0f;
    else
        e = 3, f = a, w = 1.0f;
    const float t = (a - f) / w;
    // Beyond the last parameter node the fraction is 0 and the next node is not
    // read (it would be the first node of the next class, or past the grid).
    const bool lastNode = e == 3;

    const std::size_t g = static_cast<std::size_t>(4 * d + e);
    const std::size_t needed = lastNode ? g + 1 : g + 2;
    if (grid.size() < needed)
    {
        RecordAnalysisError(String::Format(L"InterpolateCountGrid grid of %d rows, row %d needed",
                                           static_cast<int>(grid.size()), static_cast<int>(needed - 1)));
        return bad;
    }
    auto G = [&](std::size_t row) { return grid[row][column]; };

    float value;
    if (d <= 2)
        value = lastNode ? G(g) : G(g) + (G(g + 1) - G(g)) * t;
    else
    {
        if (nodeLogarithms.size() < static_cast<std::size_t>(d - 1))
        {
            RecordAnalysisError(String::Format(L"InterpolateCountGrid %d node logarithms, %d needed",
                                               static_cast<int>(nodeLogarithms.size()), d - 1));
            return bad;
        }
        const float low = nodeLogarithms[d - 3];
        const float high = nodeLogarithms[d - 2];
        const float logCount = static_cast<float>(std::log(static_cast<double>(count)));
        const float u =
            static_cast<float>(static_cast<double>(logCount - low) / static_cast<double>(high - low));
        const float lower = G(g - 4) + (G(g) - G(g - 4)) * u;
        if (lastNode)
            value = lower;
        else
        {
            const float upper = G(g - 3) + (G(g + 1) - G(g - 3)) * u;
            value = lower + (upper - lower) * t;
        }
    }
    return static_cast<float>(value * 0.9);
}
