#include "surface/ScObject.h"

#include "surface/SurfaceSupport.h"

namespace zyvant::surface
{

ScObject* ScObject::Clone() const
{
    SurfaceLogMessage(L"call to virtual ScObject::Clone\n");
    return nullptr;
}

int ScObject::Compare(const ScObject*) const
{
    SurfaceLogMessage(L"call to virtual ScObject::Compare\n");
    return 0;
}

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
