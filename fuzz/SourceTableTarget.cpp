// NTRIP source tables and caster lists: the records of a caster's table and
// the caster list file.
#include "FuzzSupport.h"

#include <devcore/rtk/Caster.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const std::string& line : FuzzInputLines(data, size))
    {
        bool selected = false;
        NTRIPBase mount;
        mount.Parse(line.c_str(), selected);
        Caster caster;
        caster.Parse(line.c_str(), selected, false);
        caster.Parse(line.c_str(), selected, true);
    }
    const std::string path = FuzzInputFile(data, size, "caster.txt");
    const std::string folder = path.substr(0, path.rfind('/'));
    CasterList list;
    list.Load(String(folder.c_str()), String(L"caster"), String(L"txt"), false, nullptr);
    return 0;
}
