#pragma once
// One record of a surface's operation journal: the operation's name, its named
// text values and the records of the operations it ran, with a link to the
// record that was current when it was added. Nothing is recorded beneath an
// opaque record.

#include "surface/ScUniRecord.h"

#include <cstdint>

namespace zyvant::surface
{

class JournalRecord : public ScUniRecord
{
public:
    explicit JournalRecord(int32_t opaque = 0) : opaque(opaque) {}

    void SetName(const char* text) { SetId(text); }
    const char* GetName() const { return GetId(); }
    void AddText(const char* name, const char* text) { SetValue(name, text, 0, nullptr); }

    JournalRecord* parent = nullptr;
    int32_t opaque = 0;
};

} // namespace zyvant::surface
