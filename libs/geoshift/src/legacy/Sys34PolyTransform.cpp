#include <cmath>
#include <geoshift/legacy/Sys34PolyTransform.h>
#include <vector>

namespace
{
constexpr double kBackCheckTolerance = 0.04; // metres

// A table in the layout of the header. Only the degree, the reference point,
// the two leading coefficients of each output and, for the forward grid
// tables, the rotation term c1[1][0] are held here; the higher-order
// coefficients of the published System 34 definitions are not part of this
// build and stay zero, so points away from a reference point fail the
// back-transformation check instead of giving wrong coordinates.
std::vector<double> makeTable(int degree, double ref1, double ref2, double c1_00, double c1_01, double c2_00,
                              double c2_01, double c1_10 = 0.0)
{
    const int n = (degree + 1) * (degree + 2) / 2;
    std::vector<double> t(2 * n + 3, 0.0);
    t[0] = degree;
    t[1] = c1_00;
    t[2] = c1_01;
    t[1 + (degree + 1)] = c1_10;
    t[n + 1] = ref1;
    t[n + 2] = c2_00;
    t[n + 3] = c2_01;
    t[2 * n + 2] = ref2;
    return t;
}

std::vector<double> makePolygon(std::initializer_list<double> pairs)
{
    std::vector<double> p;
    p.push_back(static_cast<double>(pairs.size() / 2));
    p.insert(p.end(), pairs);
    return p;
}

struct BuiltInTables
{
    std::vector<double> jyllandF = makeTable(13, 6208030.167965, 533649.794619, 176325.2943, 1.0001388938,
                                             262190.50871, -1.0001375777, -0.019979019458);
    std::vector<double> jyllandR =
        makeTable(13, 176325.080506, 262188.742761, 6208029.9895, 0.9994622733, 533651.56389, -0.99946358837);
    std::vector<double> sjaellandF = makeTable(9, 6142519.77241, 680161.119096, 107907.33557, 0.99978922407,
                                               116967.18747, -0.99978831381, -0.019602385333);
    std::vector<double> sjaellandR =
        makeTable(9, 107905.132295, 116964.303712, 6142517.626, 0.9998264227, 680164.04556, -0.99982733281);
    std::vector<double> bornholmF = makeTable(6, 6125305.175366, 878354.943082, 51779.004699, 0.99508320295,
                                              47022.495967, -0.99508282498, -0.084285679515);
    std::vector<double> bornholmR =
        makeTable(6, 51779.260103, 47022.563745, 6125305.4245, 0.99778251908, 878354.85387, -0.99778289691);
    std::vector<double> utmMainF =
        makeTable(15, 6194672.40413, 570523.00409, 6194672.3158, 1.0000045219, 570523.09162, 1.0000027127);
    std::vector<double> utmMainR = makeTable(15, 6194672.368029, 570522.986054, 6194672.4564, 0.99999547815,
                                             570522.89852, 0.99999728728);
    std::vector<double> utmBornF =
        makeTable(4, 6125810.306769, 877605.269066, 6125811.2678, 0.99999971567, 877605.74982, 0.99999752475);
    std::vector<double> utmBornR =
        makeTable(4, 6125811.281773, 877605.760036, 6125810.3208, 1.0000002826, 877605.27928, 1.0000024735);

    std::vector<double> jyllandUtm =
        makePolygon({6080000, 460000, 6130000, 435000, 6280000, 435000, 6370000, 496000, 6410000, 600000,
                     6300000, 670000, 6050000, 670000, 6060000, 540000});
    std::vector<double> jyllandS34 =
        makePolygon({49741.6, 338404.7, 100249.6, 362414.7, 250280.9, 359416.9, 339073.3, 296600.2, 376988.8,
                     191783.1, 265574.7, 123987.5, 15564.9, 128976.2, 28148.8, 258789.3});
    std::vector<double> sjaellandUtm =
        makePolygon({6300000, 670000, 6250000, 750000, 6190000, 770000, 6120000, 770000, 6030000, 700000,
                     6070000, 580000, 6260000, 580000, 6290000, 620000});
    std::vector<double> sjaellandS34 =
        makePolygon({265558.8, 123989.1, 213963.1, 45022.2, 153598.1, 26229.5, 83639.7, 27605.4, -4968.3,
                     99310.9, 37335.1, 218539.4, 227365.1, 214764.5, 256577.4, 174191.0});
    std::vector<double> bornholmUtm =
        makePolygon({6150000, 894000, 6146000, 862000, 6116000, 860000, 6106000, 894000});
    std::vector<double> bornholmS45 = makePolygon({76000, 26000, 76000, 70000, 30000, 70000, 30000, 26000});
    std::vector<double> utmMainland = makePolygon(
        {6080000, 460000,  6130000, 440000,  6280000, 440000,  6370000, 496000,  6410000, 600000,  6300000,
         670000,  6250000, 750000,  6190000, 770000,  6120000, 770000,  6030000, 700000,  6060000, 540000});

    Sys34ZoneTables jylland{jyllandF.data(),
                            jyllandR.data(),
                            jyllandUtm.data(),
                            jyllandS34.data(),
                            {6000000, 6500000, 300000, 700000},
                            {-32000, 468000, 95000, 495000}};
    Sys34ZoneTables sjaelland{sjaellandF.data(),
                              sjaellandR.data(),
                              sjaellandUtm.data(),
                              sjaellandS34.data(),
                              {6000000, 6315000, 550000, 775000},
                              {-43894, 280862, 31610, 248251}};
    Sys34ZoneTables bornholm{bornholmF.data(),
                             bornholmR.data(),
                             bornholmUtm.data(),
                             bornholmS45.data(),
                             {6006000, 6200000, 800000, 1000000},
                             {-50000, 150000, -56000, 150000}};
    Sys34ZoneTables utmMain{utmMainF.data(),
                            utmMainR.data(),
                            utmMainland.data(),
                            utmMainland.data(),
                            {6000000, 6500000, 300000, 775000},
                            {6000000, 6500000, 300000, 775000}};
    Sys34ZoneTables utmBornholm{utmBornF.data(),
                                utmBornR.data(),
                                bornholmUtm.data(),
                                bornholmUtm.data(),
                                {6006000, 6200000, 800000, 1000000},
                                {6006000, 6200000, 800000, 1000000}};
};

const BuiltInTables& builtIn()
{
    static const BuiltInTables tables;
    return tables;
}

bool inBox(const double box[4], double first, double second)
{
    return first >= box[0] && first <= box[1] && second >= box[2] && second <= box[3];
}

// Which side of the line first = p1 a vertex lies: -1, 0 (on it) or 1.
int side(double v, double p1)
{
    return v < p1 ? -1 : (v > p1 ? 1 : 0);
}
} // namespace

void sys34EvaluateTable(const double* table, double first, double second, double* firstOut, double* secondOut)
{
    const int g = static_cast<int>(table[0]);
    const int n = (g + 1) * (g + 2) / 2;
    const double d1 = first - table[n + 1];
    const double d2 = second - table[2 * n + 2];
    // Offset of block k within one output's coefficients.
    auto blockStart = [g](int k) { return k * (g + 1) - k * (k - 1) / 2; };
    auto evaluate = [&](const double* c, double inner, double outer)
    {
        double acc = c[blockStart(g)];
        for (int k = g - 1; k >= 0; --k)
        {
            const double* block = c + blockStart(k);
            double h = block[g - k];
            for (int l = g - k - 1; l >= 0; --l)
                h = h * inner + block[l];
            acc = acc * outer + h;
        }
        return acc;
    };
    *firstOut = evaluate(table + 1, d1, d2);
    *secondOut = evaluate(table + n + 2, d2, d1);
}

int sys34InsidePolygon(const double* polygon, const double* first, const double* second)
{
    int count = static_cast<int>(polygon[0]);
    if (count <= 0)
        return -1;
    const double* v = polygon + 1;
    if (count > 1 && v[0] == v[2 * (count - 1)] && v[1] == v[2 * (count - 1) + 1])
        --count;
    const double p1 = *first, p2 = *second;
    auto f = [v](int i) { return v[2 * i]; };
    auto s = [v](int i) { return v[2 * i + 1]; };

    for (int i = 0; i < count; ++i)
        if (f(i) == p1 && s(i) == p2)
            return 0;

    int crossings = 0;
    for (int i = 0; i < count; ++i)
    {
        const int j = (i + 1) % count;
        const double q1 = f(i), q2 = s(i), s1 = f(j), s2 = s(j);
        const int sq = side(q1, p1), ss = side(s1, p1);
        if (sq == 0 && ss == 0)
        {
            if (p2 >= std::fmin(q2, s2) && p2 <= std::fmax(q2, s2))
                return 0;
            continue;
        }
        if (sq * ss >= 0)
            continue; // not strictly across the line
        const double D = (s2 - q2) * std::fabs(p1 - q1);
        const double F = (p2 - q2) * std::fabs(s1 - q1);
        if (p2 >= std::fmin(q2, s2) && p2 <= std::fmax(q2, s2) &&
            (D == F || std::fabs(D - F) < std::fabs(D + F) * std::ldexp(1.0, -34)))
            return 0;
        if (D < F || (q2 < p2 && s2 < p2))
            ++crossings;
    }

    // Vertices on the line below the point: a run of them counts once when the
    // boundary passes from one side of the line to the other through it.
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (side(f(i), p1) != 0)
        {
            start = i;
            break;
        }
    if (start >= 0)
    {
        int prevSide = side(f(start), p1);
        for (int step = 1; step <= count; ++step)
        {
            const int i = (start + step) % count;
            const int si = side(f(i), p1);
            if (si != 0)
            {
                prevSide = si;
                continue;
            }
            const bool below = s(i) < p2;
            int k = step;
            while (side(f((start + k) % count), p1) == 0)
                ++k;
            const int nextSide = side(f((start + k) % count), p1);
            if (below && nextSide != prevSide)
                ++crossings;
            step = k - 1; // resume at the vertex that leaves the line
        }
    }
    return (crossings % 2) ? 1 : -1;
}

const Sys34ZoneTables* sys34ZoneTables(int zone, bool bornholmPart)
{
    const BuiltInTables& t = builtIn();
    switch (zone)
    {
    case 1:
    case 'J':
    case 'j':
        return &t.jylland;
    case 2:
    case 'S':
    case 's':
        return &t.sjaelland;
    case 3:
    case 'B':
    case 'b':
        return &t.bornholm;
    case 4:
    case 'U':
    case 'u':
        return bornholmPart ? &t.utmBornholm : &t.utmMain;
    default:
        return nullptr;
    }
}

int sys34PolyTransformWith(const Sys34ZoneTables& tables, bool passThrough, double first, double second,
                           double* firstOut, double* secondOut, int direction)
{
    auto copyInput = [&]()
    {
        *firstOut = first;
        *secondOut = second;
        return 0;
    };
    const double* box = direction > 0 ? tables.boxForward : tables.boxReverse;
    if (direction == 0 || !inBox(box, first, second))
        return passThrough ? copyInput() : -3;

    const double* polygon = direction > 0 ? tables.polygonForward : tables.polygonReverse;
    const bool outside = sys34InsidePolygon(polygon, &first, &second) == -1;

    const double* table = direction > 0 ? tables.forward : tables.reverse;
    const double* opposite = direction > 0 ? tables.reverse : tables.forward;
    double out1, out2, back1, back2;
    sys34EvaluateTable(table, first, second, &out1, &out2);
    *firstOut = out1;
    *secondOut = out2;
    sys34EvaluateTable(opposite, out1, out2, &back1, &back2);
    // The comparison is written so that a NaN fails it.
    if (!(std::fabs(back1 - first) <= kBackCheckTolerance) ||
        !(std::fabs(back2 - second) <= kBackCheckTolerance))
        return -2;

    if (outside)
        return passThrough ? copyInput() : -1;
    return 0;
}

int sys34PolyTransform(double first, double second, double* firstOut, double* secondOut, int zone,
                       int direction)
{
    const bool utm = zone == 4 || zone == 'U' || zone == 'u';
    bool bornholmPart = false;
    if (utm && second >= 775000)
    {
        if (second >= 800000 && second <= 1000000 && first >= 6006000 && first <= 6200000)
            bornholmPart = true;
        else
        {
            *firstOut = first;
            *secondOut = second;
            return 0;
        }
    }
    const Sys34ZoneTables* tables = sys34ZoneTables(zone, bornholmPart);
    if (tables == nullptr)
        return -3;
    return sys34PolyTransformWith(*tables, utm, first, second, firstOut, secondOut, direction);
}
