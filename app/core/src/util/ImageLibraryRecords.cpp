#include "core/util/ImageLibraryRecords.h"

#include <new>

IMPLEMENT_SERIAL(CIMLib, CObject, 1)
IMPLEMENT_SERIAL(CSIMLib, CObject, 1)

void CIMLib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << name << first << second << third << number << stamp;
    else
        ar >> name >> first >> second >> third >> number >> stamp;
}

void CSIMLib::Serialize(CArchive& ar)
{
    // The doubles travel as second, third, first: the order of the stored library files.
    if (ar.IsStoring())
        ar << text1 << text2 << text3 << second << third << first << stamp << number1 << number2;
    else
        ar >> text1 >> text2 >> text3 >> second >> third >> first >> stamp >> number1 >> number2;
}
