#pragma once
// A method bound to an object, kept by screens as a member and handed to
// the run-time control rows, which call it when their value changes. It is
// not the handler object of the dialog maps.
#include <functional>

class Delegate
{
public:
    Delegate() = default;
    template <class T> Delegate(T* object, void (T::*member)()) { Bind(object, member); }
    virtual ~Delegate() = default;

    template <class T> void Bind(T* object, void (T::*member)())
    {
        m_call = (object && member) ? std::function<void()>([object, member]() { (object->*member)(); })
                                    : std::function<void()>();
    }
    // Does nothing while unbound.
    virtual void Invoke()
    {
        if (m_call)
            m_call();
    }
    bool IsBound() const { return static_cast<bool>(m_call); }

private:
    std::function<void()> m_call;
};
