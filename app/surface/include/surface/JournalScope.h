#pragma once
// The journal record of one running surface operation. Made at the start of the
// operation, closed when it goes out of scope: an operation that recorded
// nothing leaves no record, and an opaque one keeps none of the records of
// the operations it ran. Inert when the surface has no journal, or when the
// journal's current record is opaque.

namespace zyvant::surface
{

class JournalRecord;
class ScTIN;
class TinJournal;

class JournalScope
{
public:
    JournalScope(ScTIN* surface, int opaque, int drop);
    ~JournalScope();
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

    // Names the record; nothing when the scope is inert.
    void SetName(const char* name);
    void AddText(const char* name, const char* text);
    // Whether the journal asks every operation to name its record.
    bool NamesAll() const;

    JournalRecord* record = nullptr;
    TinJournal* journal = nullptr;
    int drop = 0;
};

} // namespace zyvant::surface
