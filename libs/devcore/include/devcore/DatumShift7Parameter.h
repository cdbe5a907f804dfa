#pragma once
// Datum transformations as receivers and correction services describe them.
//
// DatumShift7Parameter holds a seven-parameter Helmert set (three translations,
// three rotations, one scale difference) between a source and a destination
// datum, each with its ellipsoid. The rotations use the coordinate-frame
// convention of the strict Helmert transformation (see GeoTransform). Units:
// translations in metres, rotations in radians, the scale difference k in parts
// per million (the scale factor is 1 + k x 0.000001); the ellipsoids are stored
// as semi-major axis and inverse flattening.
//
// DatumShift14Parameter adds a reference epoch and a linear rate of change per
// year for each of the seven values, as in the time-dependent transformations
// between realisations of ITRF and regional frames, and derives the seven
// parameters valid at a given date.
//
// Both sets convert to and from one line of comma-separated text kept in the
// program's settings: 14 fields for seven parameters, 22 for fourteen.

#include <basekit/KorvaneTime.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>

// The index form of SourceDatumType: value n stands for the SourceDatumType
// bit 1 << n.
enum DatumType : int32_t
{
    DATUM_TYPE_NONE = 0,
    DATUM_TYPE_LOCAL_XYZ = 1,
    DATUM_TYPE_WGS84 = 2,
    DATUM_TYPE_NAD83 = 3,
    DATUM_TYPE_ETRS89 = 4,
    DATUM_TYPE_GDA94 = 5,
    DATUM_TYPE_PZ90_02 = 6,
    DATUM_TYPE_BEIDOU = 7,
    DATUM_TYPE_ITRF08 = 8
};

// How a datum transformation is computed.
enum TransformationMethod : int32_t
{
    TRANSFORMATION_METHOD_NOT_SET = -1,
    TRANSFORMATION_METHOD_7_PARAMETER_APPROX = 0,
    TRANSFORMATION_METHOD_7_PARAMETER_STRICT = 1,
    TRANSFORMATION_METHOD_MOLODENSKI_ABRIDGED = 2,
    TRANSFORMATION_METHOD_MOLODENSKI_BADEKAS = 3
};

// The text of a method (display and settings text alike); empty for a value
// outside the list.
String GetTransformationMethodINIString(TransformationMethod method);
// The method whose text equals text ignoring case; 1 (seven parameters,
// strict) when none does.
TransformationMethod GetTransformationMethodINIFromString(const String& text);

class DatumShift7Parameter
{
public:
    DatumShift7Parameter();
    DatumShift7Parameter(const DatumShift7Parameter& other);
    DatumShift7Parameter& operator=(const DatumShift7Parameter& other);
    virtual ~DatumShift7Parameter();

    // True when both ellipsoids have a non-zero inverse flattening.
    virtual bool IsValid() const;
    // Empty names, every number 0.
    virtual void Clear();

    void Copy(const DatumShift7Parameter& other);

    double dK() const { return m_k; }
    double dDX() const { return m_dX; }
    double dDY() const { return m_dY; }
    double dDZ() const { return m_dZ; }
    double dRX_arc_sec() const;
    double dRY_arc_sec() const;
    double dRZ_arc_sec() const;
    void SetdRX_arc_sec(double seconds);
    void SetdRY_arc_sec(double seconds);
    void SetdRZ_arc_sec(double seconds);

    // Fill the datum name, semi-major axis and inverse flattening of one side
    // from the datum's ellipsoid. The name is written even when the datum has
    // no ellipsoid ("None", "Local XYZ", "Unknown"); the numbers only on
    // success.
    bool SetSourceDatum(DatumType type);
    bool SetDestinationDatum(DatumType type);

    // The settings line: 14 comma-separated fields, numbers with 12 decimals.
    String GetIniString() const;
    // Reads the 14 fields of a settings line after clearing the set (the whole
    // set for a derived one). Returns the number of fields used, 14, or 0 when
    // the list holds fewer than 14 fields.
    int ParseIni(const StringList& fields);

    String m_name;
    String m_source_datum;
    double m_source_a;
    double m_source_inverse_flattening;
    String m_destination_datum;
    double m_destination_a;
    double m_destination_inverse_flattening;
    double m_k;  // scale difference, parts per million
    double m_dX; // metres
    double m_dY;
    double m_dZ;
    double m_rX; // radians
    double m_rY;
    double m_rZ;
};

class DatumShift14Parameter : public DatumShift7Parameter
{
public:
    DatumShift14Parameter();
    DatumShift14Parameter(const DatumShift14Parameter& other);
    DatumShift14Parameter& operator=(const DatumShift14Parameter& other);
    virtual ~DatumShift14Parameter();

    // A reference epoch is set and the seven-parameter part is valid.
    bool IsValid() const override;
    void Clear() override;

    using DatumShift7Parameter::Copy;
    void Copy(const DatumShift14Parameter& other);

    // The settings line: the seven-parameter line, then the reference year and
    // the seven rates; 22 fields in all.
    String GetIniString() const;
    using DatumShift7Parameter::ParseIni;
    // Reads a settings line of at least 22 fields. A shorter line fails and
    // leaves the set cleared.
    bool ParseIni(const String& line);

    // The seven parameters valid at a decimal year (not before the reference
    // epoch): each value plus its rate times the years elapsed; the rate of k
    // is applied times 0.000001.
    bool Calculate7ParametersFrom14(double year, DatumShift7Parameter& out) const;
    bool Calculate7ParametersFrom14(const KorvaneTime& time, DatumShift7Parameter& out) const;

    double m_reference_year; // decimal year of the reference epoch
    double m_rate_k;
    double m_rate_dX; // metres per year
    double m_rate_dY;
    double m_rate_dZ;
    double m_rate_rX; // radians per year
    double m_rate_rY;
    double m_rate_rZ;
};
