// Saved-variable files, read into one variable of every kind.
#include "FuzzSupport.h"

#include <basekit/SavedVariables.h>
#include <basekit/String.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFile(data, size, "saved.var");
    SavedVariables set;
    SavedBool b(&set, "b", false);
    SavedInteger i(&set, "i", 0);
    SavedLong l(&set, "l", 0L);
    SavedDouble d(&set, "d", 0.0);
    SavedShortString s(&set, "s", "");
    SavedLongString ls(&set, "ls", "");
    SavedLongTString lt(&set, "lt", L"");
    set.Initialize();
    set.SetPathName(String(path.c_str()));
    set.ReadAll();
    return 0;
}
