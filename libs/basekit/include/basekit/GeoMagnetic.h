#pragma once

// GeoMagnetic: the magnetic declination at a place and date from the World
// Magnetic Model, so that compass bearings can be turned into true bearings.
//
// The main field is evaluated by spherical-harmonic synthesis of the model's
// Schmidt semi-normalised Gauss coefficients (degree and order up to 12),
// extrapolated linearly from the model epoch with the secular variation, as
// in NOAA's geomag 7.0 program for IGRF and WMM coefficient files: geodetic
// (WGS 84) to geocentric conversion, recursive associated Legendre functions,
// north, east and down components rotated back to the geodetic frame, and
// declination, inclination and intensities from them. The coefficients come
// from the published coefficient file "WMM2020.COF" in the object's folder;
// the model epoch is read from the file's header line.

#include <basekit/String.h>

class GeoMagnetic
{
public:
    // Room for degree and order up to 13; element 0 is unused.
    static constexpr int kMaxDegree = 13;
    static constexpr int kCoefficients = 196;

    GeoMagnetic();
    GeoMagnetic(const GeoMagnetic& other) = default;
    GeoMagnetic& operator=(const GeoMagnetic& other) = default;
    virtual ~GeoMagnetic() = default;

    // Declination in degrees (east positive) at a decimal year, latitude and
    // longitude in degrees (east positive) and height in metres above the
    // ellipsoid. On failure (coefficient file missing or malformed) 0 with
    // *ok false and the reason on the error stack; ok may be null.
    double CalculateMagneticDec(double date, double latitude, double longitude, double height, bool* ok);

    // The decimal year of a calendar date (Gregorian leap years); not a
    // number for a month outside 1 to 12.
    double julday(int month, int day, int year);

    // Reads the coefficients of degrees 1 to maxDegree from the file, starting
    // at a byte offset: field flag 1 the main field, 0 the secular variation;
    // set 1 the main-field set, 2 the secular-variation set. 0 when read, -2
    // when a line's degree or order is not the expected one, -1 when the file
    // cannot be read or a line is missing or malformed; the reason is on the
    // error stack.
    int getshc(String file, int fieldFlag, long offset, int maxDegree, int set);

    // Extrapolates the main field to the date (kind 3) or into the
    // date-plus-one-year set (kind 4); returns the larger degree, or 0 when a
    // degree is outside 1 to 13.
    int extrapsh(double date, double epoch, int mainDegree, int secularDegree, int kind);

    // Synthesises north, east and down components (nanotesla) of set 3 or 4.
    // Coordinate kind 1 is geodetic with height in kilometres; any other is
    // geocentric with the height argument as radius in kilometres.
    int shval3(int coordinateKind, double latitude, double longitude, double height, int maxDegree, int kind,
               int externalFlag, double external1, double external2, double external3);

    // Declination, inclination (radians) and intensities of set 3 or 4.
    int dihf(int kind);

    // The folder of the coefficient file, ending with a path separator; empty
    // means the current folder.
    String m_folder;

protected:
    double m_gh1[kCoefficients]; // main field as read
    double m_gh2[kCoefficients]; // secular variation as read
    double m_gha[kCoefficients]; // main field at the date
    double m_ghb[kCoefficients]; // main field at the date plus one year

    // The date.
    double m_d = 0.0; // declination, radians (degrees after CalculateMagneticDec)
    double m_f = 0.0; // total intensity
    double m_h = 0.0; // horizontal intensity
    double m_i = 0.0; // inclination, radians (degrees after CalculateMagneticDec)
    double m_x = 0.0; // north
    double m_y = 0.0; // east
    double m_z = 0.0; // down

    // The date plus one year.
    double m_xtemp = 0.0;
    double m_ytemp = 0.0;
    double m_ztemp = 0.0;
    double m_htemp = 0.0;
    double m_dtemp = 0.0;
    double m_ftemp = 0.0;
    double m_itemp = 0.0;

    // The epoch of the model last read.
    double m_epoch = 0.0;
};
