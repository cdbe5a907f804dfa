#include <basekit/DebugLog.h>
#include <cstdlib>
#include <devcore/DatumShift7Parameter.h>
#include <devcore/GeoTransform.h>
#include <iterator>

namespace
{
constexpr double kRadiansToArcSeconds = 206264.80624709636;
constexpr double kArcSecondsToRadians = 4.84813681109536e-06;

constexpr int kFields7 = 14;
constexpr int kFields14Extra = 8;

struct MethodText
{
    TransformationMethod method;
    const wchar_t* text;
};

const MethodText kMethodTexts[] = {
    {TRANSFORMATION_METHOD_NOT_SET, L"Not Set"},
    {TRANSFORMATION_METHOD_7_PARAMETER_APPROX, L"7 Parameter Approx"},
    {TRANSFORMATION_METHOD_7_PARAMETER_STRICT, L"7 Parameter Strict"},
    {TRANSFORMATION_METHOD_MOLODENSKI_ABRIDGED, L"Molodenski Abridged"},
    {TRANSFORMATION_METHOD_MOLODENSKI_BADEKAS, L"Molodenski Badekas"},
};

void LogFailure(const char* text)
{
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "%s", text);
}

// The C library's reading of a field's 8-bit text.
double FieldNumber(const String& field)
{
    const char* text = field.c_char_str();
    return text != nullptr ? std::atof(text) : 0.0;
}
} // namespace

String GetTransformationMethodINIString(TransformationMethod method)
{
    for (const MethodText& entry : kMethodTexts)
        if (entry.method == method)
            return String(entry.text);
    return String();
}

TransformationMethod GetTransformationMethodINIFromString(const String& text)
{
    for (const MethodText& entry : kMethodTexts)
        if (text.CompareNoCase(entry.text) == 0)
            return entry.method;
    return TRANSFORMATION_METHOD_7_PARAMETER_STRICT;
}

// ---------------------------------------------------------------------------

DatumShift7Parameter::DatumShift7Parameter()
    : m_source_a(0.0), m_source_inverse_flattening(0.0), m_destination_a(0.0),
      m_destination_inverse_flattening(0.0), m_k(0.0), m_dX(0.0), m_dY(0.0), m_dZ(0.0), m_rX(0.0), m_rY(0.0),
      m_rZ(0.0)
{
}

DatumShift7Parameter::DatumShift7Parameter(const DatumShift7Parameter& other) : DatumShift7Parameter()
{
    Copy(other);
}

DatumShift7Parameter& DatumShift7Parameter::operator=(const DatumShift7Parameter& other)
{
    Copy(other);
    return *this;
}

DatumShift7Parameter::~DatumShift7Parameter() = default;

bool DatumShift7Parameter::IsValid() const
{
    return m_source_inverse_flattening != 0.0 && m_destination_inverse_flattening != 0.0;
}

void DatumShift7Parameter::Clear()
{
    m_name.Clear();
    m_source_datum.Clear();
    m_source_a = 0.0;
    m_source_inverse_flattening = 0.0;
    m_destination_datum.Clear();
    m_destination_a = 0.0;
    m_destination_inverse_flattening = 0.0;
    m_k = 0.0;
    m_dX = m_dY = m_dZ = 0.0;
    m_rX = m_rY = m_rZ = 0.0;
}

void DatumShift7Parameter::Copy(const DatumShift7Parameter& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_source_datum = other.m_source_datum;
    m_source_a = other.m_source_a;
    m_source_inverse_flattening = other.m_source_inverse_flattening;
    m_destination_datum = other.m_destination_datum;
    m_destination_a = other.m_destination_a;
    m_destination_inverse_flattening = other.m_destination_inverse_flattening;
    m_k = other.m_k;
    m_dX = other.m_dX;
    m_dY = other.m_dY;
    m_dZ = other.m_dZ;
    m_rX = other.m_rX;
    m_rY = other.m_rY;
    m_rZ = other.m_rZ;
}

double DatumShift7Parameter::dRX_arc_sec() const
{
    return m_rX * kRadiansToArcSeconds;
}

double DatumShift7Parameter::dRY_arc_sec() const
{
    return m_rY * kRadiansToArcSeconds;
}

double DatumShift7Parameter::dRZ_arc_sec() const
{
    return m_rZ * kRadiansToArcSeconds;
}

void DatumShift7Parameter::SetdRX_arc_sec(double seconds)
{
    m_rX = seconds * kArcSecondsToRadians;
}

void DatumShift7Parameter::SetdRY_arc_sec(double seconds)
{
    m_rY = seconds * kArcSecondsToRadians;
}

void DatumShift7Parameter::SetdRZ_arc_sec(double seconds)
{
    m_rZ = seconds * kArcSecondsToRadians;
}

bool DatumShift7Parameter::SetSourceDatum(DatumType type)
{
    return GeoTransform::GetDatumTypeParameters(type, m_source_datum, m_source_a,
                                                m_source_inverse_flattening);
}

bool DatumShift7Parameter::SetDestinationDatum(DatumType type)
{
    return GeoTransform::GetDatumTypeParameters(type, m_destination_datum, m_destination_a,
                                                m_destination_inverse_flattening);
}

String DatumShift7Parameter::GetIniString() const
{
    return String::Format(
        L"%ls,%ls,%.12lf,%.12lf,%ls,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf",
        m_name.c_str(), m_source_datum.c_str(), m_source_a, m_source_inverse_flattening,
        m_destination_datum.c_str(), m_destination_a, m_destination_inverse_flattening, m_k, m_dX, m_dY, m_dZ,
        m_rX, m_rY, m_rZ);
}

int DatumShift7Parameter::ParseIni(const StringList& fields)
{
    Clear();
    if (fields.size() < static_cast<size_t>(kFields7))
    {
        LogFailure("DatumShift7Parameter::ParseIni failed!!");
        return 0;
    }
    auto field = fields.begin();
    m_name = *field++;
    m_source_datum = *field++;
    m_source_a = FieldNumber(*field++);
    m_source_inverse_flattening = FieldNumber(*field++);
    m_destination_datum = *field++;
    m_destination_a = FieldNumber(*field++);
    m_destination_inverse_flattening = FieldNumber(*field++);
    m_k = FieldNumber(*field++);
    m_dX = FieldNumber(*field++);
    m_dY = FieldNumber(*field++);
    m_dZ = FieldNumber(*field++);
    m_rX = FieldNumber(*field++);
    m_rY = FieldNumber(*field++);
    m_rZ = FieldNumber(*field++);
    return kFields7;
}

// ---------------------------------------------------------------------------

DatumShift14Parameter::DatumShift14Parameter()
    : m_reference_year(0.0), m_rate_k(0.0), m_rate_dX(0.0), m_rate_dY(0.0), m_rate_dZ(0.0), m_rate_rX(0.0),
      m_rate_rY(0.0), m_rate_rZ(0.0)
{
}

DatumShift14Parameter::DatumShift14Parameter(const DatumShift14Parameter& other) : DatumShift14Parameter()
{
    Copy(other);
}

DatumShift14Parameter& DatumShift14Parameter::operator=(const DatumShift14Parameter& other)
{
    Copy(other);
    return *this;
}

DatumShift14Parameter::~DatumShift14Parameter() = default;

bool DatumShift14Parameter::IsValid() const
{
    return m_reference_year != 0.0 && DatumShift7Parameter::IsValid();
}

void DatumShift14Parameter::Clear()
{
    DatumShift7Parameter::Clear();
    m_reference_year = 0.0;
    m_rate_k = 0.0;
    m_rate_dX = m_rate_dY = m_rate_dZ = 0.0;
    m_rate_rX = m_rate_rY = m_rate_rZ = 0.0;
}

void DatumShift14Parameter::Copy(const DatumShift14Parameter& other)
{
    if (&other == this)
        return;
    DatumShift7Parameter::Copy(other);
    m_reference_year = other.m_reference_year;
    m_rate_k = other.m_rate_k;
    m_rate_dX = other.m_rate_dX;
    m_rate_dY = other.m_rate_dY;
    m_rate_dZ = other.m_rate_dZ;
    m_rate_rX = other.m_rate_rX;
    m_rate_rY = other.m_rate_rY;
    m_rate_rZ = other.m_rate_rZ;
}

String DatumShift14Parameter::GetIniString() const
{
    String line = DatumShift7Parameter::GetIniString();
    line += String::Format(L",%.3lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf,%.12lf", m_reference_year,
                           m_rate_k, m_rate_dX, m_rate_dY, m_rate_dZ, m_rate_rX, m_rate_rY, m_rate_rZ);
    return line;
}

bool DatumShift14Parameter::ParseIni(const String& line)
{
    Clear();
    const StringList fields(line, L',');
    const int used = DatumShift7Parameter::ParseIni(fields);
    // A line too short for the seven parameters is refused as a whole: its
    // first fields are names, not an epoch and rates.
    if (used == 0 || fields.size() < static_cast<size_t>(used + kFields14Extra))
    {
        Clear();
        LogFailure("DatumShift14Parameter::ParseIni failed!!");
        return false;
    }
    auto field = std::next(fields.begin(), used);
    m_reference_year = FieldNumber(*field++);
    m_rate_k = FieldNumber(*field++);
    m_rate_dX = FieldNumber(*field++);
    m_rate_dY = FieldNumber(*field++);
    m_rate_dZ = FieldNumber(*field++);
    m_rate_rX = FieldNumber(*field++);
    m_rate_rY = FieldNumber(*field++);
    m_rate_rZ = FieldNumber(*field++);
    return true;
}

bool DatumShift14Parameter::Calculate7ParametersFrom14(double year, DatumShift7Parameter& out) const
{
    if (year < m_reference_year)
    {
        if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "destination_year %lf < m_reference_year %lf !!", year,
                                       m_reference_year);
        return false;
    }
    const double dt = year - m_reference_year;
    // Taken before writing: out may be this very set.
    const double k = m_k + m_rate_k * dt * 0.000001;
    const double dX = m_dX + m_rate_dX * dt;
    const double dY = m_dY + m_rate_dY * dt;
    const double dZ = m_dZ + m_rate_dZ * dt;
    const double rX = m_rX + m_rate_rX * dt;
    const double rY = m_rY + m_rate_rY * dt;
    const double rZ = m_rZ + m_rate_rZ * dt;
    out.DatumShift7Parameter::Copy(*this);
    out.m_k = k;
    out.m_dX = dX;
    out.m_dY = dY;
    out.m_dZ = dZ;
    out.m_rX = rX;
    out.m_rY = rY;
    out.m_rZ = rZ;
    return true;
}

bool DatumShift14Parameter::Calculate7ParametersFrom14(const KorvaneTime& time,
                                                       DatumShift7Parameter& out) const
{
    if (!time.IsValid())
    {
        LogFailure("destination_time not valid!!");
        return false;
    }
    return Calculate7ParametersFrom14(time.GetAsDecimalYear(), out);
}
