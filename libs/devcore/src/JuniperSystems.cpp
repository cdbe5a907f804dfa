#include <devcore/JuniperSystems.h>

namespace
{
// The library's name as the hand-held knows it; the dynamic loader maps it to
// the name of a shared library here.
constexpr const wchar_t* kJSLibraryName = L"JSApi.dll";
} // namespace

JuniperSystems::JuniperSystems() = default;
JuniperSystems::JuniperSystems(const JuniperSystems&) {}
JuniperSystems& JuniperSystems::operator=(const JuniperSystems&)
{
    return *this;
}
JuniperSystems::~JuniperSystems() = default;

ErrorID JuniperSystems::Initialize()
{
    if (s_js_lib.IsLoaded())
        return 0;
    if (!s_js_lib.Load(kJSLibraryName))
        return ErrorString(370);
    return 0;
}

bool JuniperSystems::IsInitialized()
{
    return s_js_lib.IsLoaded();
}
