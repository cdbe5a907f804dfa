#include <devcore/TypedElevation.h>

void InitializeTypedElevation(TypedElevation& elevation)
{
    elevation.value = 0.0;
    elevation.type = ELEVATION_APC_ELLIPSOIDAL;
}
