#include "surface/ScUniRecord.h"

#include "basekit/CStringHelpers.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zyvant::surface
{

namespace
{

bool SameIgnoringCase(const char* a, const char* b)
{
    return a && b && stricmp(a, b) == 0;
}

bool IsRealType(const char* type)
{
    return !type || !*type || SameIgnoringCase(type, "real") || SameIgnoringCase(type, "double");
}

bool IsWholeType(const char* type)
{
    return !type || !*type || SameIgnoringCase(type, "integer") || SameIgnoringCase(type, "long");
}

bool SameText(const char* a, const char* b)
{
    if (!a || !b)
        return !a && !b;
    return std::strcmp(a, b) == 0;
}

// Values of a list in order, skipping those the filter names.
const ScUniValue* Unfiltered(const ScUniValue* v, const ScUniRecord* filter)
{
    for (; v && filter; v = v->GetNext())
    {
        qxString mark;
        if (!(v->GetName() && filter->GetString(v->GetName(), mark) && mark.Get()[0] != 0))
            break;
    }
    return v;
}

} // namespace

// --- ScUniValue ------------------------------------------------------------------

void ScUniValue::SetType(const char* t)
{
    if (t)
        type = t;
    else
        type.reset();
}

bool ScUniValue::IsEqual(const ScUniValue* other) const
{
    return other && SameText(GetName(), other->GetName()) && SameText(GetText(), other->GetText()) &&
           SameText(GetType(), other->GetType());
}

ScUniValueList::~ScUniValueList()
{
    while (head)
    {
        ScUniValue* next = head->GetNext();
        delete head;
        head = next;
    }
    tail = nullptr;
}

// --- ScUniRecord: values -------------------------------------------------------------

ScUniRecord::ScUniRecord() : values(new ScUniValueList) {}

ScUniRecord::~ScUniRecord()
{
    delete values;
    DeleteRecordChain(firstChild);
}

ScUniValue* ScUniRecord::FindValue(const char* name) const
{
    if (!name)
        return nullptr;
    for (ScUniValue* v = values->head; v; v = v->GetNext())
        if (v->GetName() && stricmp(v->GetName(), name) == 0)
            return v;
    return nullptr;
}

bool ScUniRecord::GetString(const char* name, qxString& out) const
{
    const ScUniValue* v = FindValue(name);
    if (!v || !v->GetText())
    {
        out = "";
        return false;
    }
    out = v->GetText();
    return true;
}

size_t ScUniRecord::GetValueLength(const char* name) const
{
    const ScUniValue* v = FindValue(name);
    return v ? v->GetValueLength() : 0;
}

bool ScUniRecord::GetString(const char* name, char* out, size_t size) const
{
    if (!out || size == 0)
        return false;
    out[0] = 0;
    const ScUniValue* v = FindValue(name);
    if (!v || !v->GetText())
        return false;
    std::snprintf(out, size, "%s", v->GetText());
    return true;
}

bool ScUniRecord::GetDouble(const char* name, double& out) const
{
    out = -98765432.1;
    const ScUniValue* v = FindValue(name);
    if (!v || !v->GetText() || !IsRealType(v->GetType()))
        return false;
    out = std::strtod(v->GetText(), nullptr);
    return true;
}

bool ScUniRecord::GetLong(const char* name, long& out) const
{
    out = 0;
    const ScUniValue* v = FindValue(name);
    if (!v || !v->GetText() || !IsWholeType(v->GetType()))
        return false;
    out = std::strtol(v->GetText(), nullptr, 10);
    return true;
}

bool ScUniRecord::GetInt(const char* name, int& out) const
{
    out = 0;
    const ScUniValue* v = FindValue(name);
    if (!v || !v->GetText() || !IsWholeType(v->GetType()))
        return false;
    out = std::atoi(v->GetText());
    return true;
}

bool ScUniRecord::GetPointer(const char* name, void*& out) const
{
    out = nullptr;
    qxString text;
    if (!GetString(name, text))
        return false;
    return std::sscanf(text.Get(), "%p", &out) == 1;
}

void ScUniRecord::SetValue(const char* name, const char* text, int replace, const char* valueType)
{
    if (replace)
    {
        if (ScUniValue* v = FindValue(name))
        {
            v->SetText(text);
            return;
        }
    }
    auto* v = new ScUniValue;
    v->SetName(name);
    v->SetText(text);
    v->SetType(valueType);
    if (values->tail)
        values->tail->SetNext(v);
    else
        values->head = v;
    values->tail = v;
}

void ScUniRecord::InsertValue(const char* name, const char* text, int replace, const char* valueType)
{
    if (replace)
    {
        if (ScUniValue* v = FindValue(name))
        {
            v->SetText(text);
            return;
        }
    }
    auto* v = new ScUniValue;
    v->SetName(name);
    v->SetText(text);
    v->SetType(valueType);
    v->SetNext(values->head);
    values->head = v;
    if (!values->tail)
        values->tail = v;
}

void ScUniRecord::SetInt(const char* name, int value, int replace, const char* valueType)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    SetValue(name, text, replace, valueType);
}

void ScUniRecord::SetLong(const char* name, long value, int replace, const char* valueType)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    SetValue(name, text, replace, valueType);
}

void ScUniRecord::SetPointer(const char* name, const void* pointer, int replace, const char* valueType)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    SetValue(name, text, replace, valueType);
}

void ScUniRecord::SetDouble(const char* name, double value, int replace, const char* valueType)
{
    // Fifteen significant digits, trailing zeros after the point cut off.
    int decimals = 15;
    if (value != 0.0 && std::isfinite(value))
        decimals = 15 - static_cast<int>(std::ceil(std::log10(std::fabs(value))));
    decimals = decimals < 0 ? 0 : decimals > 20 ? 20 : decimals;
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::strchr(text, '.'))
    {
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == '0')
            text[--n] = 0;
    }
    SetValue(name, text, replace, valueType);
}

void ScUniRecord::RemoveValue(ScUniValue* value)
{
    ScUniValue* previous = nullptr;
    for (ScUniValue* v = values->head; v; previous = v, v = v->GetNext())
    {
        if (v != value)
            continue;
        if (previous)
            previous->SetNext(v->GetNext());
        else
            values->head = v->GetNext();
        if (values->tail == v)
            values->tail = previous;
        delete v;
        return;
    }
}

int ScUniRecord::CountValues() const
{
    int n = 0;
    for (const ScUniValue* v = values->head; v; v = v->GetNext())
        ++n;
    return n;
}

// --- ScUniRecord: comparison -----------------------------------------------------------

int ScUniRecord::CompareTo(const ScUniRecord* other, const char* valueName, int descending) const
{
    if (!other)
        return 0;
    char mine[256] = "", theirs[256] = "";
    if (!valueName)
    {
        std::snprintf(mine, sizeof mine, "%s", GetId() ? GetId() : "");
        std::snprintf(theirs, sizeof theirs, "%s", other->GetId() ? other->GetId() : "");
    }
    else
    {
        GetString(valueName, mine, sizeof mine);
        other->GetString(valueName, theirs, sizeof theirs);
    }
    const int result = compare_names(mine, theirs);
    return descending ? -result : result;
}

bool ScUniRecord::IsEqual(const ScUniRecord* other, const ScUniRecord* filter, double tolerance) const
{
    if (!other)
        return false;
    if (!SameText(GetId(), other->GetId()) || !SameText(GetType(), other->GetType()))
        return false;
    const ScUniValue* a = Unfiltered(GetFirstValue(), filter);
    const ScUniValue* b = Unfiltered(other->GetFirstValue(), filter);
    while (a && b)
    {
        bool same = false;
        if (a->GetType() && b->GetType() && IsRealType(a->GetType()) && IsRealType(b->GetType()))
        {
            const double x = std::strtod(a->GetText() ? a->GetText() : "", nullptr);
            const double y = std::strtod(b->GetText() ? b->GetText() : "", nullptr);
            same = !(std::fabs(x - y) > tolerance);
        }
        else
        {
            same = a->IsEqual(b);
        }
        if (!same)
            return false;
        a = Unfiltered(a->GetNext(), filter);
        b = Unfiltered(b->GetNext(), filter);
    }
    if (a)
        std::printf("Val1 %s\n", a->GetName() ? a->GetName() : "");
    if (b)
        std::printf("Val2 %s\n", b->GetName() ? b->GetName() : "");
    if (a || b)
        return false;
    const ScUniRecord* c = GetFirstChild();
    const ScUniRecord* d = other->GetFirstChild();
    for (; c && d; c = c->GetNext(), d = d->GetNext())
        if (!c->IsEqual(d, filter, 0.000001))
            return false;
    return !c && !d;
}

// --- ScUniRecord: chains ------------------------------------------------------------------

ScUniRecord* ScUniRecord::FindRecord(const char* findId, const char* findType)
{
    if (!findId && !findType)
        return nullptr;
    for (ScUniRecord* r = this; r; r = r->GetNext())
    {
        if (findId)
        {
            if (SameIgnoringCase(r->GetId(), findId) &&
                (!findType || SameIgnoringCase(r->GetType(), findType)))
                return r;
        }
        else if (SameIgnoringCase(r->GetType(), findType))
        {
            return r;
        }
    }
    return nullptr;
}

ScUniRecord* ScUniRecord::RecordAt(int index)
{
    ScUniRecord* r = this;
    for (int i = 0; r && i < index; ++i)
        r = r->GetNext();
    return index < 0 ? nullptr : r;
}

void ScUniRecord::AppendRecord(ScUniRecord* record)
{
    if (!record || record == this)
        return;
    ScUniRecord* last = lastHint ? lastHint : this;
    while (last->next)
        last = last->next;
    last->next = record;
    lastHint = record;
    while (lastHint->next)
        lastHint = lastHint->next;
}

void ScUniRecord::RemoveRecord(ScUniRecord* record, int deleteIt)
{
    if (!record || record == this)
        return;
    for (ScUniRecord* previous = this; previous->next; previous = previous->next)
    {
        if (previous->next != record)
            continue;
        previous->next = record->next;
        record->next = nullptr;
        record->lastHint = nullptr;
        if (deleteIt)
            delete record;
        if (lastHint)
            lastHint = previous;
        return;
    }
}

int ScUniRecord::CountRecords() const
{
    int n = 0;
    for (const ScUniRecord* r = this; r; r = r->GetNext())
        ++n;
    return n;
}

ScUniRecord* ScUniRecord::Clone() const
{
    auto* copy = new ScUniRecord;
    copy->SetId(GetId() ? GetId() : "");
    if (GetType())
        copy->SetType(GetType());
    for (const ScUniValue* v = GetFirstValue(); v; v = v->GetNext())
        copy->SetValue(v->GetName(), v->GetText(), 0, nullptr);
    copy->firstChild = CloneRecordChain(firstChild);
    return copy;
}

void ScUniRecord::CopyTo(ScUniRecord* target, int clearFirst) const
{
    if (!target)
        return;
    if (clearFirst)
        target->Clear();
    for (const ScUniValue* v = GetFirstValue(); v; v = v->GetNext())
        target->SetValue(v->GetName(), v->GetText(), clearFirst ? 0 : 1, nullptr);
    if (ScUniRecord* children = CloneRecordChain(firstChild))
    {
        if (target->firstChild)
            target->firstChild->AppendRecord(children);
        else
            target->firstChild = children;
    }
}

void ScUniRecord::DestroyChain()
{
    ScUniRecord* rest = next;
    next = nullptr;
    DeleteRecordChain(rest);
    delete this;
}

void ScUniRecord::Clear()
{
    delete values;
    values = new ScUniValueList;
    DeleteRecordChain(firstChild);
}

// --- ScUniTable -------------------------------------------------------------------------------

ScUniTable::~ScUniTable()
{
    DeleteRecordChain(firstRecord);
}

void ScUniTable::AppendTable(ScUniTable* table)
{
    if (!table || table == this || table->next)
        return;
    ScUniTable* last = this;
    while (last->next)
        last = last->next;
    last->next = table;
}

void ScUniTable::AddRecord(ScUniRecord* record)
{
    if (firstRecord)
        firstRecord->AppendRecord(record);
    else
        firstRecord = record;
}

void ScUniTable::RemoveTable(ScUniTable* table)
{
    if (!table || table == this)
        return;
    for (ScUniTable* previous = this; previous->next; previous = previous->next)
        if (previous->next == table)
        {
            previous->next = table->next;
            table->next = nullptr;
            delete table;
            return;
        }
}

ScUniTable* ScUniTable::FindTable(const char* findId, const char* findType)
{
    if (!findId && !findType)
        return nullptr;
    for (ScUniTable* t = this; t; t = t->next)
    {
        if (findId)
        {
            if (SameIgnoringCase(t->GetId(), findId) &&
                (!findType || SameIgnoringCase(t->GetType(), findType)))
                return t;
        }
        else if (SameIgnoringCase(t->GetType(), findType))
        {
            return t;
        }
    }
    return nullptr;
}

ScUniRecord* ScUniTable::FindRecord(const char* findId, const char* findType)
{
    return firstRecord ? firstRecord->FindRecord(findId, findType) : nullptr;
}

ScUniTable* ScUniTable::Clone() const
{
    auto* copy = new ScUniTable;
    if (GetId())
        copy->SetId(GetId());
    if (GetType())
        copy->SetType(GetType());
    if (GetDesc())
        copy->SetDesc(GetDesc());
    copy->firstRecord = CloneRecordChain(firstRecord);
    return copy;
}

void ScUniTable::DestroyChain()
{
    ScUniTable* rest = next;
    next = nullptr;
    DeleteTableChain(rest);
    delete this;
}

void DeleteRecordChain(ScUniRecord*& head)
{
    while (head)
    {
        ScUniRecord* next = head->GetNext();
        delete head;
        head = next;
    }
}

void DeleteTableChain(ScUniTable*& head)
{
    while (head)
    {
        ScUniTable* next = head->GetNext();
        delete head;
        head = next;
    }
}

ScUniRecord* CloneRecordChain(const ScUniRecord* first)
{
    ScUniRecord* head = nullptr;
    ScUniRecord* tail = nullptr;
    for (const ScUniRecord* r = first; r; r = r->GetNext())
    {
        ScUniRecord* copy = r->Clone();
        if (tail)
            tail->SetNext(copy);
        else
            head = copy;
        tail = copy;
    }
    return head;
}

} // namespace zyvant::surface
