#include <algorithm>
#include <basekit/Errors.h>
#include <core/codes/FeatureCodeServices.h>

int32_t CheckFeatureCode(const std::string&, int32_t)
{
    ErrorString(30, L"Feature code checks are not in this build");
    return kFeatureCodeCheckUnavailable;
}

void RepairFeatureCode(std::string& code)
{
    std::replace(code.begin(), code.end(), ' ', '_');
}
