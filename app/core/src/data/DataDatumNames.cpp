// Which datums the receiver's ITRF corrections are transformed to: the raw
// file notes say so for every stored GNSS point.

#include <core/data/Data.h>
#include <core/job/Job.h>
#include <cstring>
#include <geoshift/ProjectionParameters.h>

namespace
{
const char* const kITRFTransformationDatums[] = {
    "SWEREF99",
    "ETRS89-Stero30",
    "ETRS89-Stero70",
    "Datum Lisboa",
    "Datum 73",
    "NGO 1948",
    "Roma 40",
    "Malin Head",
    "OSNI_1952",
    "HD72-VITEL2009",
    "HD72-VITEL",
    "HD72-1",
    "HTRS07",
    "HEPOS_CGRS87",
    "GGRS87",
    "RD83",
    "Pulkovo 1942",
    "DHDN",
    "RGF93",
    "NTF-GR3DF97A",
    "NTF",
    "ED50",
    "FINYKJXYGridN",
    "FINYKJXYGridS",
    "KKJ",
    "FINYKJXYGridN5",
    "FINYKJXYGridS5",
    "FINYKJXYGridN4",
    "FINYKJXYGridS4",
    "FINYKJXYGridN3",
    "FINYKJXYGridS3",
    "FINYKJXYGridN2",
    "FINYKJXYGridS2",
    "FINYKJXYGridN1",
    "FINYKJXYGridS1",
    "FINYKJXYGridN0",
    "FINYKJXYGridS0",
    "Pulkovo 1942 EST",
    "Estonia 1997",
    "Estonia 1992",
    "S-JTSK (Krovak)CzechGrid",
    "S-JTSK (Krovak)",
    "Krovak-JTSK",
    "ED50-Dk",
    "EUREF89",
    "CGRS93",
    "Croatian_Terrestrial_Reference_System",
    "Croatia",
    "Hermannskogel",
    "Belge 1972 - xyGridLb72",
    "MGI",
    "Amersfoort",
    "European_Terrestrial_Reference_System_1989",
};
} // namespace

bool IsITRFTransformationDatum(const char* name)
{
    if (!name)
        return false;
    for (const char* datum : kITRFTransformationDatums)
        if (std::strcmp(name, datum) == 0)
            return true;
    return false;
}

bool Data::UsesITRFDatumTransformation() const
{
    const Job* job = GetJob();
    const ProjectionParameters* parameters = job ? job->GetProjectionParameters() : nullptr;
    if (!parameters)
        return false;
    const char* name = parameters->m_szDatumName;
    return std::strcmp(name, "NAD83") == 0 || std::strcmp(name, "GDA94") == 0 ||
           std::strcmp(name, "ETRS89") == 0 || IsITRFTransformationDatum(name);
}
