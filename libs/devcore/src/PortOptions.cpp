#include <devcore/PortOptions.h>

void Initialize(PortOptions& options)
{
    options = PortOptions{};
}
