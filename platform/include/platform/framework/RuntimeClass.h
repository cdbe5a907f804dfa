#pragma once
// Run-time class records of the application framework.
//
// Every framework class carries one static record: its name, the size of an
// object, a schema number, its base class's record and, for classes that can
// be made from their name, a function that makes a default-constructed
// object. IsKindOf walks the chain of base records, so a pointer to a base
// can be asked what it really points to; CreateObject by name is how the
// document template makes its frame, view and document and how a sheet
// makes pages it only knows by name.
//
// The records of a program form one process-wide list, filled while static
// objects are constructed (before main) and only read afterwards.
#include <cstddef>
#include <new>

class CObject;
class CArchive;

struct CRuntimeClass
{
    const wchar_t* m_lpszClassName;
    int m_nObjectSize;
    unsigned m_wSchema; // 0xFFFF: the class is not serialised
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;
    const CRuntimeClass* m_pNextClass; // the process-wide list

    // A new object of the class, or null when the class cannot be created
    // dynamically or memory runs out.
    CObject* CreateObject() const;
    // True when this class is the given one or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The record registered under a class name (case-sensitive), or null.
    static const CRuntimeClass* FromName(const wchar_t* className);
    // CreateObject of the class of that name; null for an unknown name.
    static CObject* CreateObject(const wchar_t* className);
};

// Adds a record to the process-wide list (done by the IMPLEMENT_ macros).
struct RuntimeClassRegistration
{
    explicit RuntimeClassRegistration(CRuntimeClass* record);
};

class CObject
{
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const;
    // Writes the object to the archive or reads it back, as ar.IsStoring()
    // says; a class that keeps data overrides it. The base has nothing.
    virtual void Serialize(CArchive& ar) { (void)ar; }

    static CRuntimeClass classCObject;

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In the class: declares the record and GetRuntimeClass.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;

// As DECLARE_DYNAMIC, for a class with a public or protected default
// constructor that can be created from its name.
#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define ZYV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, creator)                             \
    CRuntimeClass class_name::class##class_name = {                                                          \
        L## #class_name, static_cast<int>(sizeof(class_name)), schema,                                       \
        creator,         RUNTIME_CLASS(base_class_name),       nullptr};                                     \
    static RuntimeClassRegistration zyv_register_##class_name(&class_name::class##class_name);               \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                                 \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    ZYV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// A class that is created by name and serialised with a schema number.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new (std::nothrow) class_name;                                                                \
    }                                                                                                        \
    ZYV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

// The creator runs the default constructor; a failed allocation gives null.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new (std::nothrow) class_name;                                                                \
    }                                                                                                        \
    ZYV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)
