#include <basekit/SimpleList.h>
#include <vector>

SimpleList::SimpleList()
    : m_first(nullptr), m_last(nullptr), m_cursor(nullptr), m_selected(nullptr), m_changed(false)
{
}

SimpleList::SimpleList(const SimpleList& other) : SimpleList()
{
    Copy(other);
    m_changed = false;
}

SimpleList::~SimpleList()
{
    // Not through the virtual Clear: a derived list is already gone here.
    CriticalSectionLocker lock(m_lock);
    SimpleElement* e = m_first;
    while (e)
    {
        SimpleElement* next = e->m_next;
        delete e;
        e = next;
    }
    m_first = m_last = m_cursor = m_selected = nullptr;
}

void SimpleList::Clear()
{
    CriticalSectionLocker lock(m_lock);
    m_changed = true;
    SimpleElement* e = m_first;
    while (e)
    {
        SimpleElement* next = e->m_next;
        delete e;
        e = next;
    }
    m_first = m_last = m_cursor = m_selected = nullptr;
}

void SimpleList::Copy(const SimpleList& source)
{
    // The copies are made under the source's lock and put in place under ours;
    // the two locks are never held together.
    std::vector<SimpleElement*> copies;
    int selected = -1;
    {
        CriticalSectionLocker lock(source.m_lock);
        for (SimpleElement* e = source.m_first; e; e = e->m_next)
            copies.push_back(e->NewCopy());
        selected = source.SelectedIndex();
    }
    CriticalSectionLocker lock(m_lock);
    Clear();
    for (SimpleElement* c : copies)
        if (!Add(c))
            delete c;
    Select(selected);
}

int SimpleList::Count() const
{
    CriticalSectionLocker lock(m_lock);
    int count = 0;
    for (SimpleElement* e = m_first; e; e = e->m_next)
        ++count;
    return count;
}

bool SimpleList::IsEmpty() const
{
    return m_first == nullptr;
}

bool SimpleList::Add(SimpleElement* e)
{
    if (!e)
        return false;
    CriticalSectionLocker lock(m_lock);
    // An element with links, or the only element of this list, is already in
    // a list; linking it twice would make a loop.
    if (e->m_next || e->m_previous || e == m_first)
        return false;
    m_changed = true;
    e->m_previous = m_last;
    e->m_next = nullptr;
    if (m_last)
        m_last->m_next = e;
    else
        m_first = e;
    m_last = e;
    if (!m_selected)
        m_selected = e;
    return true;
}

bool SimpleList::Insert(SimpleElement* e, int index)
{
    CriticalSectionLocker lock(m_lock);
    if (!m_first)
        return Add(e);
    if (!e || e->m_next || e->m_previous || e == m_first)
        return false;
    int count = Count();
    if (index < 0)
        index = 0;
    if (index > count - 1)
        index = count - 1;
    SimpleElement* before = Get(index);
    if (!before)
        return Add(e);
    m_changed = true;
    e->m_next = before;
    e->m_previous = before->m_previous;
    if (before->m_previous)
        before->m_previous->m_next = e;
    else
        m_first = e;
    before->m_previous = e;
    return true;
}

SimpleElement* SimpleList::Remove(int index)
{
    CriticalSectionLocker lock(m_lock);
    SimpleElement* e = Get(index);
    if (!e)
        return nullptr;
    m_changed = true;
    SimpleElement* replacement = e->m_next ? e->m_next : e->m_previous;
    if (m_cursor == e)
        m_cursor = replacement;
    if (m_selected == e)
        m_selected = replacement;
    if (e->m_previous)
        e->m_previous->m_next = e->m_next;
    else
        m_first = e->m_next;
    if (e->m_next)
        e->m_next->m_previous = e->m_previous;
    else
        m_last = e->m_previous;
    e->m_next = nullptr;
    e->m_previous = nullptr;
    return e;
}

bool SimpleList::Delete(int index)
{
    CriticalSectionLocker lock(m_lock);
    SimpleElement* e = Remove(index);
    if (!e)
        return false;
    delete e;
    return true;
}

SimpleElement* SimpleList::Get(int index) const
{
    CriticalSectionLocker lock(m_lock);
    if (index < 0)
        return nullptr;
    SimpleElement* e = m_first;
    for (; e && index > 0; --index)
        e = e->m_next;
    return e;
}

int SimpleList::IndexOf(const SimpleElement* e) const
{
    if (!e)
        return -1;
    int index = 0;
    for (SimpleElement* c = m_first; c; c = c->m_next, ++index)
        if (c == e)
            return index;
    return -1;
}

int SimpleList::GetIndex(SimpleElement* e) const
{
    CriticalSectionLocker lock(m_lock);
    return IndexOf(e);
}

SimpleElement* SimpleList::First()
{
    CriticalSectionLocker lock(m_lock);
    m_cursor = m_first ? m_first->m_next : nullptr;
    return m_first;
}

SimpleElement* SimpleList::Last()
{
    CriticalSectionLocker lock(m_lock);
    m_cursor = m_last ? m_last->m_previous : nullptr;
    return m_last;
}

SimpleElement* SimpleList::Step(SimpleElement* SimpleElement::*link)
{
    CriticalSectionLocker lock(m_lock);
    SimpleElement* e = m_cursor;
    if (e)
        m_cursor = e->*link;
    return e;
}

SimpleElement* SimpleList::Next()
{
    return Step(&SimpleElement::m_next);
}

SimpleElement* SimpleList::Previous()
{
    return Step(&SimpleElement::m_previous);
}

SimpleElement* SimpleList::Selected() const
{
    return m_selected;
}

int SimpleList::SelectedIndex() const
{
    CriticalSectionLocker lock(m_lock);
    return IndexOf(m_selected);
}

bool SimpleList::Select(int index)
{
    CriticalSectionLocker lock(m_lock);
    SimpleElement* e = Get(index);
    if (e != m_selected)
        m_changed = true;
    m_selected = e;
    return m_selected != nullptr;
}

bool SimpleList::Select(SimpleElement* e)
{
    CriticalSectionLocker lock(m_lock);
    if (IndexOf(e) < 0)
    {
        m_selected = nullptr;
        return false;
    }
    m_selected = e;
    m_changed = true;
    return true;
}
