#include "surface/JournalScope.h"

#include "surface/ScTIN.h"
#include "surface/TinJournal.h"

#include <new>

namespace zyvant::surface
{

JournalScope::JournalScope(ScTIN* surface, int opaque, int dropFlag) : drop(dropFlag)
{
    if (!surface || !surface->journal || !surface->journal->IsAccepting())
        return;
    auto* r = new (std::nothrow) JournalRecord(opaque ? 1 : 0);
    if (!r)
        return;
    journal = surface->journal.get();
    record = r;
    journal->AddRecord(r);
    journal->PushScope(this);
}

JournalScope::~JournalScope()
{
    if (!journal)
        return;
    if (record)
    {
        if (record->opaque)
        {
            ScUniRecord* children = record->GetFirstChild();
            record->SetFirstChild(nullptr);
            DeleteRecordChain(children);
        }
        else if (!record->GetFirstChild() && record->CountValues() == 0)
            drop = 1;
        // A record made beneath an opaque one is linked nowhere and goes too.
        if (record->parent && record->parent->opaque)
            drop = 1;
        if (drop)
            journal->RemoveRecord(record);
        else
            journal->current = record->parent;
    }
    journal->PopScope(this);
}

void JournalScope::SetName(const char* name)
{
    if (record)
        record->SetName(name);
}

void JournalScope::AddText(const char* name, const char* text)
{
    if (record)
        record->AddText(name, text);
}

bool JournalScope::NamesAll() const
{
    return journal && journal->recordAllNames != 0;
}

} // namespace zyvant::surface
