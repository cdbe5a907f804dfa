#include <cstring>
#include <devcore/TSOptions.h>

void Initialize(TSOptions& options)
{
    std::memset(&options, 0, sizeof options);
}
