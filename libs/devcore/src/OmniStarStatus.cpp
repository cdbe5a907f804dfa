#include <cstring>
#include <devcore/OmniStarStatus.h>

void Initialize(OmniStarStatus& status)
{
    std::memset(&status, 0, sizeof status);
}
