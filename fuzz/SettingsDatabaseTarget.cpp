// Settings databases: a file that claims to be one is opened, migrated and
// read.
#include "FuzzSupport.h"

#include <basekit/SettingsDB.h>

using namespace SettingsManagement;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFile(data, size, "ZyvantSettings.sqlite3");
    SettingsDB db(String(path.c_str()));
    if (db.InitializeDatabase())
    {
        db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"", L"");
        db.GetSetting(SettingsDB::GLOBAL, L"G", L"All", L"a", L"");
    }
    return 0;
}
