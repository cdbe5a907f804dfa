#include "surface/ScObject.h"

namespace zyvant::surface
{

void ScObject::Release()
{
    Unref();
    if (refCount != 0)
        return;
    if (keepAtZero)
        OnZeroKept();
    else
        delete this;
}

} // namespace zyvant::surface
