#pragma once

// Polynomial zone transformation between UTM zone 32 on ED50 and the Danish
// cadastral grids: System 34 Jylland and Sjaelland, System 45 Bornholm, and
// System 34 UTM 32 ED50 (a near-identity correction of UTM 32 coordinates).
//
// Each zone and direction has one two-dimensional polynomial table; a point is
// tested against the zone's validity box and polygon, transformed, and checked
// by transforming the result back with the opposite table (0.04 m tolerance).
// Coordinates travel as (first, second) = (north-south, east-west): UTM
// northing and easting, System 34 x and y.
//
// Table layout (doubles): T[0] degree g; with n = (g + 1)(g + 2) / 2,
// T[1..n] coefficients of the first output, T[n + 1] reference value of the
// first input, T[n + 2..2n + 1] coefficients of the second output, T[2n + 2]
// reference value of the second input. Coefficients come in blocks
// k = 0..g of g - k + 1 ascending coefficients c[k][0..g-k]; with
// d1 = first - ref1 and d2 = second - ref2:
//   first output  = sum_k d2^k sum_l c1[k][l] d1^l
//   second output = sum_k d1^k sum_l c2[k][l] d2^l
// Polygon layout: T[0] vertex count, then (first, second) pairs; a closing
// duplicate of the first vertex is ignored.

extern "C"
{
    // Zone code 1, 'J', 'j' Jylland; 2, 'S', 's' Sjaelland; 3, 'B', 'b'
    // Bornholm; 4, 'U', 'u' System 34 UTM 32. Direction > 0 from UTM 32 ED50
    // to the zone, < 0 back. Returns 0 success; -1 outside the zone's polygon
    // (outputs written); -2 the back-transformation misses the input by more
    // than 0.04 m (outputs written); -3 outside the zone's box, direction 0 or
    // an unknown zone (outputs not written). Zone 4 passes points outside its
    // two parts through unchanged.
    int sys34PolyTransform(double first, double second, double* firstOut, double* secondOut, int zone,
                           int direction);

    // 1 inside, 0 on the boundary, -1 outside.
    int sys34InsidePolygon(const double* polygon, const double* first, const double* second);
}

// The tables of one zone: polynomials and polygons per direction, and the
// validity box per direction (first min, first max, second min, second max).
struct Sys34ZoneTables
{
    const double* forward;
    const double* reverse;
    const double* polygonForward;
    const double* polygonReverse;
    double boxForward[4];
    double boxReverse[4];
};

// The tables that `sys34PolyTransform` uses for a zone code, null for an
// unknown code. Zone 4 has two parts: `second` chooses (see the transform).
const Sys34ZoneTables* sys34ZoneTables(int zone, bool bornholmPart);

// The transformation on given zone tables, for zones that behave like 1 to 3
// (`passThrough` false) or like zone 4 (true).
int sys34PolyTransformWith(const Sys34ZoneTables& tables, bool passThrough, double first, double second,
                           double* firstOut, double* secondOut, int direction);

// Evaluates one polynomial table.
void sys34EvaluateTable(const double* table, double first, double second, double* firstOut,
                        double* secondOut);
