#include <algorithm>
#include <core/entry/PointRecords.h>
#include <cstring>

void PointId::CopyNameTo(const PointId* point, char* text, size_t size)
{
    if (!text || size == 0)
        return;
    text[0] = 0;
    const char* name = point ? point->GetNameChars() : nullptr;
    if (!name)
        return;
    const size_t n = std::min(std::strlen(name), size - 1);
    std::memcpy(text, name, n);
    text[n] = 0;
}

void PointIdDesc::CopyDescriptionIfNamed(const PointIdDesc* point, char text[32])
{
    if (!text)
        return;
    text[0] = 0;
    if (!point || !point->GetNameChars() || !*point->GetNameChars())
        return;
    const char* description = point->GetDescChars();
    if (!description)
        return;
    const size_t n = std::min<size_t>(std::strlen(description), 31);
    std::memcpy(text, description, n);
    text[n] = 0;
}
