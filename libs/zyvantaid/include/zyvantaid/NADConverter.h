#pragma once

// Datum conversion between NAD 27 and NAD 83 with the NADCON method of the U.S.
// National Geodetic Survey.
//
// For each area a pair of grid files gives the latitude shift (".las") and the
// longitude shift (".los") in arc seconds at the nodes of a regular grid; the shift
// at a point is interpolated bilinearly from the four nodes of its grid cell, and
// the conversion from NAD 83 back to NAD 27 is found by fixed-point iteration on
// the forward shift (at most ten passes, to 1e-9 degrees). The result is as
// accurate as the grids themselves, about 0.15 m in the conterminous states.
//
// The grid files are NADCON's binary grids: little-endian records of 4 (nc + 1)
// bytes; record 0 holds the header (a 56-byte identification, an 8-byte program
// name, the column, row and z counts as 32-bit integers, then the west bound, the
// column spacing, the south bound, the row spacing and an angle as 32-bit floats,
// in degrees with longitudes east-positive); each further record holds a 4-byte
// word and the nc shifts of one grid row, the southernmost first. Grids of more
// than 600 columns, grids whose two files disagree in their headers, grids with a
// spacing of zero and files shorter than their header says are refused.
//
// The areas are searched in this order: "conus", "hawaii", "prvi", "stlrnc",
// "stgeorge", "stpaul", "alaska"; a point inside two areas takes the first. A
// point on an area's outer border lies outside it.
//
// The folder of the grid files is given with the first conversion (it must end in
// a path separator; either separator is accepted) and is kept, with the files open,
// until CloseNADConverter: later folders are not looked at. The converter keeps
// module-wide state without a lock and serves one thread. A file that cannot be
// used is recorded on the error stack with its reason.
//
// Latitudes are decimal degrees, north positive; longitudes decimal degrees,
// positive WEST.

extern "C"
{
    // NAD 27 to NAD 83: 1 when the point lies inside a loaded area, the outputs then
    // hold the NAD 83 position; 0 otherwise (outputs untouched).
    int ConvertNAD27ToNAD83(double latitude, double longitude, double* outLatitude, double* outLongitude,
                            const char* folder);

    // NAD 83 to NAD 27: 1 when the iteration converged, the outputs then hold the
    // NAD 27 position; 0 otherwise (the outputs then hold no usable position).
    int ConvertNAD83ToNAD27(double latitude, double longitude, double* outLatitude, double* outLongitude,
                            const char* folder);

    // Closes every grid file and forgets the folder and the last grid cell read, so
    // that the next conversion loads again. The result carries no meaning.
    int CloseNADConverter(void);
}
