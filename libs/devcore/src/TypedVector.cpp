#include <devcore/TypedVector.h>

void InitializeTypedVector(TypedVector& vector)
{
    vector.x = 0.0;
    vector.y = 0.0;
    vector.z = 0.0;
    vector.type = ELEVATION_APC_ELLIPSOIDAL;
}
