#include <cstring>
#include <devcore/TotalStationReading.h>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<TotalStationReading>,
              "TotalStationReading is copied whole between libraries");

void Initialize(TotalStationReading& reading)
{
    // Zero the whole record, padding included, so that two records with the
    // same values are the same bytes.
    std::memset(static_cast<void*>(&reading), 0, sizeof reading);
    reading.m_first_extra_value = 98765432.1;
    reading.m_second_extra_value = 98765432.1;
}
