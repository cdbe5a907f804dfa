#include <geoshift/lib3d/utilities/ObservableValue.h>

namespace Korvane::Lib3D
{

ObservableValue::~ObservableValue()
{
    for (int32_t i = 0; i < observers.Count(); ++i)
    {
        ValueObserver* observer = observers[i];
        observer->watched.RemoveValue(this);
        if (observer->watched.IsEmpty())
            delete observer;
    }
}

void ObservableValue::Detach(ValueObserver* observer)
{
    if (observer == nullptr)
        return;
    observers.RemoveValue(observer);
    observer->watched.RemoveValue(this);
}

ValueObserver* ObservableValue::Attach(ValueObserver* observer)
{
    return AttachQuietly(observer, false);
}

ValueObserver* ObservableValue::AttachQuietly(ValueObserver* observer, bool quiet)
{
    if (observer == nullptr)
        return nullptr;
    observers.PushBack(observer);
    try
    {
        observer->watched.PushBack(this);
    }
    catch (...)
    {
        observers.RemoveAt(observers.Count() - 1);
        throw;
    }
    if (!quiet)
        observer->Notify();
    return observer;
}

void ObservableValue::NotifyObservers()
{
    for (int32_t i = 0; i < observers.Count(); ++i)
        observers[i]->Notify();
}

void ValueObserver::Notify()
{
    if (enabled == 0)
        return;
    enabled = 0;
    try
    {
        Update();
    }
    catch (...)
    {
        enabled = 1;
        throw;
    }
    enabled = 1;
}

ValueObserver::~ValueObserver()
{
    while (!watched.IsEmpty())
    {
        const int32_t before = watched.Count();
        watched[before - 1]->Detach(this);
        if (watched.Count() >= before)
            watched.RemoveAt(before - 1); // a Detach that did not remove us
    }
}

} // namespace Korvane::Lib3D
