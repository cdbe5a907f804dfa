// A lock-guarded, doubly linked list of owned elements with a current
// selection, an iteration cursor and a changed flag. The drivers derive their
// command queues and their lists of casters, files and devices from it.
//
// The list owns its elements: Clear, Delete and the destructor delete them
// through their virtual destructor; Remove hands one back to the caller. Every
// operation except IsEmpty, Selected and the changed flag holds the list's
// re-entrant lock for its whole run, so a list may be shared between threads.
#pragma once

#include <basekit/CriticalSection.h>

class SimpleList;

class SimpleElement
{
public:
    SimpleElement() : m_next(nullptr), m_previous(nullptr) {}
    // A copy has the same content and belongs to no list.
    SimpleElement(const SimpleElement&) : m_next(nullptr), m_previous(nullptr) {}
    SimpleElement& operator=(const SimpleElement&) { return *this; }
    virtual ~SimpleElement() = default;

    // A new element of the same kind with the same content and no links.
    virtual SimpleElement* NewCopy() const = 0;

private:
    friend class SimpleList;
    SimpleElement* m_next;
    SimpleElement* m_previous;
};

class SimpleList
{
public:
    SimpleList();
    // A copy holds copies of the elements (NewCopy), never the same ones.
    SimpleList(const SimpleList& other);
    virtual ~SimpleList();

    // Deletes every element; marks changed.
    virtual void Clear();
    // Replaces the content by copies of source's elements and selects the same
    // position.
    virtual void Copy(const SimpleList& source);
    virtual int Count() const;
    virtual bool IsEmpty() const;
    // Appends e (which the list then owns); selects it when nothing was
    // selected. False for a null element or one that is already in a list.
    virtual bool Add(SimpleElement* e);
    // Places e before the element at index, which is clamped to the list.
    virtual bool Insert(SimpleElement* e, int index);
    virtual bool Delete(int index);
    // Unlinks and returns the element at index; the caller then owns it.
    virtual SimpleElement* Remove(int index);
    virtual SimpleElement* Get(int index) const;
    virtual int GetIndex(SimpleElement* e) const;
    // Iteration: First and Last return an end and set the cursor beside it;
    // Next and Previous return the cursor and move it.
    virtual SimpleElement* First();
    virtual SimpleElement* Next();
    virtual SimpleElement* Last();
    virtual SimpleElement* Previous();
    virtual SimpleElement* Selected() const;
    virtual int SelectedIndex() const;
    virtual bool Select(int index);
    virtual bool Select(SimpleElement* e);

    // The changed flag; only the list's owner clears it.
    bool Changed() const { return m_changed; }
    void SetChanged() { m_changed = true; }
    void SetUnchanged() { m_changed = false; }
    SimpleList& operator=(const SimpleList& source)
    {
        Copy(source);
        return *this;
    }

private:
    int IndexOf(const SimpleElement* e) const;
    // Returns the cursor and moves it along link (m_next or m_previous).
    SimpleElement* Step(SimpleElement* SimpleElement::*link);

    CriticalSection m_lock;
    SimpleElement* m_first;
    SimpleElement* m_last;
    SimpleElement* m_cursor;
    SimpleElement* m_selected;
    bool m_changed;
};
