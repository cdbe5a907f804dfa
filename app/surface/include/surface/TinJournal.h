#pragma once
// Journal of the editing operations of a surface: a tree of records, one per
// journaled operation, nested under the record of the operation that ran it.
// Top-level records form a chain from the root. The binary TIN file carries
// the records of an attached journal.

#include "surface/JournalRecord.h"

#include <cstdint>
#include <vector>

namespace zyvant::surface
{

class JournalScope;

class TinJournal
{
public:
    TinJournal() { scopes.reserve(2); }
    virtual ~TinJournal();
    TinJournal(const TinJournal&) = delete;
    TinJournal& operator=(const TinJournal&) = delete;

    // Deletes every record; the open scopes forget theirs.
    void Clear();
    // Makes the record current: the last child of a current record that is
    // not opaque, unlinked under an opaque one, else the last top-level record.
    void AddRecord(JournalRecord* record);
    // Deletes the record (with the records after it when it heads its
    // parent's children or is the root); its parent becomes current.
    void RemoveRecord(JournalRecord* record);
    // Appends a record (or a copy of it) to the top-level chain; takes
    // ownership unless copy is set.
    void AddTree(ScUniRecord* record, int copy);
    // True when a new record may be made now.
    bool IsAccepting() const { return !current || !current->opaque; }
    void PushScope(JournalScope* scope) { scopes.push_back(scope); }
    void PopScope(JournalScope* scope);

    std::vector<JournalScope*> scopes;
    JournalRecord* current = nullptr;
    ScUniRecord* root = nullptr;
    // Set: operations that name their record only on request name it.
    int32_t recordAllNames = 0;
};

} // namespace zyvant::surface
