// Levelling files: single records and whole files.
#include "FuzzSupport.h"

#include <basekit/LevelList.h>
#include <basekit/LevelsFile.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const std::string& line : FuzzInputLines(data, size))
    {
        LEVELS_RAWREC record;
        String problem;
        LevelsFile::ParseLine(line.c_str(), record, &problem);
    }
    const std::string path = FuzzInputFile(data, size, "input.lvl");
    LevelsFile file;
    LevelList list;
    file.LoadLL(String(path.c_str()), list);
    return 0;
}
