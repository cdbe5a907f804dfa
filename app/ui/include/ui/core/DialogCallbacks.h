#pragma once
// Handler objects that screens bind to their own member functions and
// register with the core dialog or page under a control id and a
// notification code (or under a key message), and the key functions that
// fold an id and a code into one map key.
//
// Keys use Szudzik's pairing of the id and the code (both taken as 16-bit
// unsigned values): x*x + x + y when x >= y, else y*y + x. The bare id is
// the key for codes 0, 1 and 1024, so one control id carries a handler for
// only one of those three codes; dispatch tells them apart by the code the
// handler was bound with.
#include <cstdint>
#include <functional>
#include <platform/Window.h>

class DialogCallbackBase
{
public:
    virtual ~DialogCallbackBase() = default;
    virtual int GetCode() const { return 0; }
};

class DialogResultCallbackBase
{
public:
    virtual ~DialogResultCallbackBase() = default;
    virtual int Invoke(UINT key)
    {
        (void)key;
        return -1;
    }
    virtual int GetCode() const { return 0; }
};

// A command handler: a member taking no argument (registered for one id) or
// the control id (registered for a range).
class CommandCallback : public DialogCallbackBase
{
public:
    CommandCallback() = default;
    template <class T> CommandCallback(T* target, void (T::*member)()) { Bind(target, 0, member); }
    template <class T> CommandCallback(T* target, void (T::*member)(UINT)) { Bind(target, 0, member); }

    template <class T> CommandCallback* Bind(T* target, int code, void (T::*member)())
    {
        m_nCode = code;
        m_call = (target && member)
                     ? std::function<void(UINT)>([target, member](UINT) { (target->*member)(); })
                     : std::function<void(UINT)>();
        return this;
    }
    template <class T> CommandCallback* Bind(T* target, int code, void (T::*member)(UINT))
    {
        m_nCode = code;
        m_call = (target && member)
                     ? std::function<void(UINT)>([target, member](UINT id) { (target->*member)(id); })
                     : std::function<void(UINT)>();
        return this;
    }
    // Does nothing while unbound.
    void Invoke(UINT id = 0)
    {
        if (m_call)
            m_call(id);
    }
    int GetCode() const override { return m_nCode; }

private:
    std::function<void(UINT)> m_call;
    int m_nCode = 0;
};

class NotifyCallback : public DialogCallbackBase
{
public:
    NotifyCallback() = default;
    template <class T> NotifyCallback(T* target, void (T::*member)(NMHDR*, LRESULT*))
    {
        Bind(target, 0, member);
    }

    template <class T> NotifyCallback* Bind(T* target, int code, void (T::*member)(NMHDR*, LRESULT*))
    {
        m_nCode = code;
        m_call = (target && member) ? std::function<void(NMHDR*, LRESULT*)>(
                                          [target, member](NMHDR* h, LRESULT* r) { (target->*member)(h, r); })
                                    : std::function<void(NMHDR*, LRESULT*)>();
        return this;
    }
    void Invoke(NMHDR* header, LRESULT* result)
    {
        if (m_call)
            m_call(header, result);
    }
    int GetCode() const override { return m_nCode; }

private:
    std::function<void(NMHDR*, LRESULT*)> m_call;
    int m_nCode = 0;
};

// A key-message handler: 1 consumes the key, 0 stops pre-translation and
// passes the message on, anything else lets pre-translation go on.
class KeyMessageCallback : public DialogResultCallbackBase
{
public:
    KeyMessageCallback() = default;
    template <class T> KeyMessageCallback(T* target, int (T::*member)(UINT)) { Bind(target, 0, member); }

    template <class T> KeyMessageCallback* Bind(T* target, int code, int (T::*member)(UINT))
    {
        m_nCode = code;
        m_call = (target && member)
                     ? std::function<int(UINT)>([target, member](UINT k) { return (target->*member)(k); })
                     : std::function<int(UINT)>();
        return this;
    }
    int Invoke(UINT key) override { return m_call ? m_call(key) : -1; }
    int GetCode() const override { return m_nCode; }

private:
    std::function<int(UINT)> m_call;
    int m_nCode = 0;
};

// Registration keys (0: the pair is refused) and dispatch keys.
uint32_t MakeCommandKey(UINT id, int code, const void* handler);
uint32_t MakeNotifyKey(UINT id, int code, const void* handler);
uint32_t MakeCommandLookupKey(UINT id, int code);
uint32_t MakeNotifyLookupKey(UINT id, int code);
BOOL IsHandledNotifyCode(int code);

// A handler bound to a member that receives one value stored at
// construction.
class ValueCallback : public DialogCallbackBase
{
public:
    ValueCallback() = default;
    template <class T, class V> ValueCallback(T* target, void (T::*member)(V), V value)
    {
        if (target && member)
            m_call = [target, member, value]() { (target->*member)(value); };
    }
    void Invoke()
    {
        if (m_call)
            m_call();
    }

private:
    std::function<void()> m_call;
};
