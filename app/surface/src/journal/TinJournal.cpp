#include "surface/TinJournal.h"

#include "surface/JournalScope.h"

#include <algorithm>

namespace zyvant::surface
{

TinJournal::~TinJournal()
{
    Clear();
}

void TinJournal::Clear()
{
    for (JournalScope* scope : scopes)
        scope->record = nullptr;
    DeleteRecordChain(root);
    root = nullptr;
    current = nullptr;
}

void TinJournal::AddRecord(JournalRecord* record)
{
    if (!record)
        return;
    record->parent = current;
    if (current)
    {
        // Beneath an opaque record nothing is linked; the caller's scope
        // deletes the record again when it closes.
        if (!current->opaque)
        {
            ScUniRecord* last = current->GetFirstChild();
            if (!last)
                current->SetFirstChild(record);
            else
            {
                while (last->GetNext())
                    last = last->GetNext();
                last->SetNext(record);
            }
        }
    }
    else if (!root)
        root = record;
    else
    {
        ScUniRecord* last = root;
        while (last->GetNext())
            last = last->GetNext();
        last->SetNext(record);
    }
    current = record;
}

namespace
{
// Unlinks `record` from the chain that starts at head; true when found.
bool Unlink(ScUniRecord*& head, ScUniRecord* record)
{
    if (head == record)
    {
        head = record->GetNext();
        record->SetNext(nullptr);
        return true;
    }
    for (ScUniRecord* r = head; r; r = r->GetNext())
        if (r->GetNext() == record)
        {
            r->SetNext(record->GetNext());
            record->SetNext(nullptr);
            return true;
        }
    return false;
}
} // namespace

void TinJournal::RemoveRecord(JournalRecord* record)
{
    if (!record)
        return;
    current = record->parent;
    if (record == root)
    {
        DeleteRecordChain(root);
        root = nullptr;
        return;
    }
    if (JournalRecord* parent = record->parent)
    {
        ScUniRecord* head = parent->GetFirstChild();
        if (head == record)
        {
            // The head of the children: the chain goes from it on.
            parent->SetFirstChild(nullptr);
            DeleteRecordChain(head);
            return;
        }
        if (Unlink(head, record))
        {
            record->Destroy();
            return;
        }
        // Made beneath an opaque record: linked nowhere.
        record->Destroy();
        return;
    }
    Unlink(root, record);
    record->Destroy();
}

void TinJournal::AddTree(ScUniRecord* record, int copy)
{
    if (!record)
        return;
    ScUniRecord* r = copy ? record->Clone() : record;
    if (!r)
        return;
    if (!root)
    {
        root = r;
        return;
    }
    ScUniRecord* last = root;
    while (last->GetNext())
        last = last->GetNext();
    last->SetNext(r);
}

void TinJournal::PopScope(JournalScope* scope)
{
    const auto it = std::find(scopes.begin(), scopes.end(), scope);
    if (it != scopes.end())
        scopes.erase(it);
}

} // namespace zyvant::surface
