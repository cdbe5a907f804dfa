// Antenna files (text, XML and NGS calibrations) and total-station target files.
#include "FuzzSupport.h"

#include <devcore/GPSAntennas.h>
#include <devcore/TSTargets.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFile(data, size, "input.txt");
    const String wide(path.c_str());
    for (int form = 0; form < 5; ++form)
    {
        GPSAntennas antennas;
        switch (form)
        {
        case 0:
            antennas.Load(wide.c_str(), true);
            break;
        case 1:
            antennas.LoadXML(wide.c_str(), true);
            break;
        case 2:
            antennas.LoadNGS(wide.c_str(), false);
            break;
        case 3:
            antennas.LoadNGS(wide.c_str(), true);
            break;
        default:
            antennas.Load(wide.c_str(), false);
            antennas.Sort();
            break;
        }
    }
    TSTargets targets;
    targets.Load(wide.c_str());
    StringList names;
    targets.GetAllTargetNames(names, true);
    return 0;
}
