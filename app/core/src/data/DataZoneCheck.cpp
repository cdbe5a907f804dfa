// Whether a GNSS position lies in the state plane zone the job works in: a
// position far outside its zone converts to coordinates that look right and
// are not. The zone boxes are the EPSG areas of use of the zones.

#include "StatePlaneZoneAreas.h"

#include <core/data/Data.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <cstdlib>
#include <platform/MessageBox.h>

namespace
{
const StatePlaneZoneArea* FindNad83Area(int zoneCode)
{
    for (const StatePlaneZoneArea& area : kStatePlane83ZoneAreas)
        if (area.zone == zoneCode)
            return &area;
    return nullptr;
}

// The job's NAD 27 zone index counts the zones without the Alaska zones.
const StatePlaneZoneArea* FindNad27Area(int index)
{
    int counted = 0;
    for (const StatePlaneZoneArea& area : kStatePlane27ZoneAreas)
    {
        if (area.zone >= 5001 && area.zone <= 5010)
            continue;
        if (counted++ == index)
            return &area;
    }
    return nullptr;
}

String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}
} // namespace

int Data::CheckPositionInZone(double latitudeDegrees, double longitudeDegrees)
{
    if (InstrumentSelection::Current().mode == InstrumentSelection::MODE_GNSS_SIMULATION)
        return 1;
    m_zone_check = 0;
    const Job* job = GetJob();
    if (!job || job->is_sp27 > 1 || job->is_sp27 < 0)
        return 1;
    const StatePlaneZoneArea* area = nullptr;
    if (job->is_sp27 == 0)
    {
        const char* name = StatePlane83ZoneName(job->zone83);
        area = name ? FindNad83Area(std::atoi(name)) : nullptr;
    }
    else if (job->zone27 <= 119)
        area = FindNad27Area(job->zone27);
    if (!area)
        return 1;
    if (latitudeDegrees >= area->south && latitudeDegrees <= area->north && longitudeDegrees >= area->west &&
        longitudeDegrees <= area->east)
        return 1;
    ShowZoneWarning();
    return 0;
}

void Data::ShowZoneWarning() const
{
    const Job* job = GetJob();
    String zone;
    if (job && job->is_sp27 == 0)
    {
        const char* name = StatePlane83ZoneName(job->zone83);
        zone = String(name ? name : "");
    }
    else if (job)
        zone = String::Format(L"NAD27 %d", static_cast<int>(job->zone27));
    String text = Resource(927);
    text += zone;
    text += Resource(928);
    ShellMessageBox(ShellMainWindow(), text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}
