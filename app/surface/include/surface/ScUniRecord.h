#pragma once
// General-purpose records of the surface library: an id, a type, an ordered
// list of named values held as text (with an optional type name: "real" or
// "double" for numbers with a fraction, "integer" or "long" for whole
// numbers), a chain of child records and a link to the next record. Tables
// group a chain of records under an id, a type and a description. Names and
// ids are matched without regard to case.

#include "basekit/qxString.h"

#include <optional>
#include <string>

namespace zyvant::surface
{

class ScUniValue
{
public:
    virtual ~ScUniValue() = default;
    virtual size_t GetValueLength() const { return text ? text->size() : 0; }
    virtual const char* GetText() const { return text ? text->c_str() : nullptr; }
    virtual const char* GetName() const { return name ? name->c_str() : nullptr; }
    virtual const char* GetType() const { return type ? type->c_str() : nullptr; }
    virtual ScUniValue* GetNext() const { return next; }
    virtual void SetText(const char* t) { text = t ? t : ""; }
    virtual void SetName(const char* n) { name = n ? n : ""; }
    virtual void SetType(const char* t);
    virtual void SetNext(ScUniValue* v) { next = v; }
    virtual bool IsEqual(const ScUniValue* other) const;

private:
    std::optional<std::string> name, text, type;
    ScUniValue* next = nullptr;
};

struct ScUniValueList
{
    ScUniValueList() = default;
    ~ScUniValueList();
    ScUniValueList(const ScUniValueList&) = delete;
    ScUniValueList& operator=(const ScUniValueList&) = delete;
    ScUniValue* head = nullptr;
    ScUniValue* tail = nullptr;
};

class ScUniRecord
{
public:
    ScUniRecord();
    virtual ~ScUniRecord();
    ScUniRecord(const ScUniRecord&) = delete;
    ScUniRecord& operator=(const ScUniRecord&) = delete;

    virtual void SetId(const char* text) { id = text ? text : ""; }
    virtual const char* GetId() const { return id ? id->c_str() : nullptr; }
    virtual const char* GetType() const { return type ? type->c_str() : nullptr; }
    virtual void SetType(const char* text) { type = text ? text : ""; }
    virtual bool GetString(const char* name, qxString& out) const;
    virtual size_t GetValueLength(const char* name) const;
    // Copies at most size - 1 bytes and a terminator.
    virtual bool GetString(const char* name, char* out, size_t size) const;
    virtual bool GetDouble(const char* name, double& out) const;
    virtual bool GetLong(const char* name, long& out) const;
    virtual bool GetInt(const char* name, int& out) const;
    virtual int CompareTo(const ScUniRecord* other, const char* valueName, int descending) const;
    virtual bool IsEqual(const ScUniRecord* other, const ScUniRecord* filter, double tolerance) const;
    virtual void SetValue(const char* name, const char* text, int replace, const char* valueType);
    virtual void SetInt(const char* name, int value, int replace, const char* valueType);
    virtual void SetLong(const char* name, long value, int replace, const char* valueType);
    virtual void SetDouble(const char* name, double value, int replace, const char* valueType);
    virtual void InsertValue(const char* name, const char* text, int replace, const char* valueType);
    virtual ScUniRecord* FindRecord(const char* findId, const char* findType);
    virtual ScUniRecord* RecordAt(int index);
    virtual void AppendRecord(ScUniRecord* record);
    virtual void RemoveRecord(ScUniRecord* record, int deleteIt);
    virtual int CountRecords() const;
    virtual ScUniValue* GetFirstValue() const { return values->head; }
    virtual ScUniRecord* GetFirstChild() const { return firstChild; }
    virtual void SetNext(ScUniRecord* record)
    {
        next = record;
        lastHint = nullptr;
    }
    virtual void SetFirstChild(ScUniRecord* record) { firstChild = record; }
    virtual ScUniRecord* GetNext() const { return next; }
    virtual ScUniRecord* Clone() const;
    virtual void CopyTo(ScUniRecord* target, int clearFirst) const;
    virtual ScUniValue* FindValue(const char* name) const;
    virtual void RemoveValue(ScUniValue* value);
    virtual void Destroy() { delete this; }
    virtual void DestroyChain();
    virtual void Clear();
    virtual bool GetPointer(const char* name, void*& out) const;
    virtual void SetPointer(const char* name, const void* pointer, int replace, const char* valueType);
    virtual int CountValues() const;
    virtual ScUniValueList* GetValueList() const { return values; }

private:
    ScUniRecord* firstChild = nullptr;
    ScUniValueList* values = nullptr;
    ScUniRecord* next = nullptr;
    ScUniRecord* lastHint = nullptr;
    std::optional<std::string> id, type;
};

class ScUniTable
{
public:
    ScUniTable() = default;
    virtual ~ScUniTable();
    ScUniTable(const ScUniTable&) = delete;
    ScUniTable& operator=(const ScUniTable&) = delete;

    virtual const char* GetId() const { return id ? id->c_str() : nullptr; }
    virtual void SetId(const char* t) { id = t ? t : ""; }
    virtual const char* GetType() const { return type ? type->c_str() : nullptr; }
    virtual void SetType(const char* t) { type = t ? t : ""; }
    virtual const char* GetDesc() const { return desc ? desc->c_str() : nullptr; }
    virtual void SetDesc(const char* t) { desc = t ? t : ""; }
    virtual void AppendTable(ScUniTable* table);
    virtual void AddRecord(ScUniRecord* record);
    virtual void RemoveTable(ScUniTable* table);
    virtual ScUniTable* FindTable(const char* findId, const char* findType);
    virtual ScUniRecord* FindRecord(const char* findId, const char* findType);
    virtual ScUniRecord* GetFirstRecord() const { return firstRecord; }
    virtual ScUniTable* GetNext() const { return next; }
    virtual void SetFirstRecord(ScUniRecord* record) { firstRecord = record; }
    virtual void SetNext(ScUniTable* table) { next = table; }
    virtual ScUniTable* Clone() const;
    virtual void Destroy() { delete this; }
    virtual void DestroyChain();

private:
    ScUniRecord* firstRecord = nullptr;
    ScUniTable* next = nullptr;
    std::optional<std::string> id, type, desc;
};

void DeleteRecordChain(ScUniRecord*& head);
void DeleteTableChain(ScUniTable*& head);
ScUniRecord* CloneRecordChain(const ScUniRecord* first);

} // namespace zyvant::surface
