// Almanac files in the three forms the program reads.
#include "FuzzSupport.h"

#include <basekit/Ephemeris.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFile(data, size, "input.alm");
    const String name(path.c_str());
    EphemerisList yuma, planning, almanac;
    LoadYumaFile(name, yuma);
    LoadTrimblePlanningFile(name, planning);
    LoadAlmanacFile(name, almanac);
    return 0;
}
