#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/Datum.h>
#include <geoshift/legacy/LegacyRecords.h>

namespace Geoshift
{
namespace
{
// A name held in a fixed field of at most NAME_LENGTH characters, which may
// lack its terminator.
String FromNameField(const char (&field)[ProjectionParameters::NAME_LENGTH + 1])
{
    char text[ProjectionParameters::NAME_LENGTH + 1];
    unsigned n = 0;
    while (n < ProjectionParameters::NAME_LENGTH && field[n] != '\0')
    {
        text[n] = field[n];
        ++n;
    }
    text[n] = '\0';
    return String(text);
}
} // namespace

Datum::Datum() : name(L"WGS84"), semi_major_axis(6378137.0), inverse_flattening(298.257223563) {}

Datum::Datum(double semiMajorAxis, double inverseFlattening, const char* datumName, const char* ellipsoidName)
    : semi_major_axis(semiMajorAxis), inverse_flattening(inverseFlattening)
{
    if (datumName != nullptr)
        name = String(datumName);
    if (ellipsoidName != nullptr)
        ellipsoid_name = String(ellipsoidName);
}

Datum::Datum(const ProjectionParameters& parameters)
    : name(FromNameField(parameters.m_szDatumName)),
      ellipsoid_name(FromNameField(parameters.m_szEllipsoidName)), semi_major_axis(parameters.m_dA),
      inverse_flattening(1.0 / parameters.m_dF)
{
}

bool Datum::GetELLIPSOID(ellipsoid* record) const
{
    if (record == nullptr)
        return false;
    return initEllipsoid(record, semi_major_axis, 1.0 / inverse_flattening);
}
} // namespace Geoshift
