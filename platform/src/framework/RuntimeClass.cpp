#include <cwchar>
#include <platform/framework/RuntimeClass.h>

namespace
{
// Head of the process-wide list. Written only during static construction.
CRuntimeClass*& FirstClass()
{
    static CRuntimeClass* first = nullptr;
    return first;
}
} // namespace

CRuntimeClass CObject::classCObject = {
    L"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};
static RuntimeClassRegistration zyv_register_CObject(&CObject::classCObject);

RuntimeClassRegistration::RuntimeClassRegistration(CRuntimeClass* record)
{
    for (const CRuntimeClass* c = FirstClass(); c; c = c->m_pNextClass)
        if (c == record)
            return;
    record->m_pNextClass = FirstClass();
    FirstClass() = record;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base)
        return false;
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const wchar_t* className)
{
    if (!className)
        return nullptr;
    for (const CRuntimeClass* c = FirstClass(); c; c = c->m_pNextClass)
        if (std::wcscmp(c->m_lpszClassName, className) == 0)
            return c;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const wchar_t* className)
{
    const CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
