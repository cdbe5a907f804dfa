#include <platform/CodePage.h>
#include <platform/framework/String.h>
#include <ui/core/QXCoreSimpleDialog.h>

namespace
{
// The text id when its string loads from the resources in use, else 0.
UINT LoadableTextId(UINT id)
{
    if (id == 0)
        return 0;
    CString text;
    return text.LoadString(id) ? id : 0;
}

// The narrow copy is UTF-8, so that a text in any script survives.
std::string Narrow(const CString& text)
{
    if (text.IsEmpty())
        return std::string();
    const int size =
        WideCharToMultiByte(65001, 0, text.GetString(), text.GetLength(), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(65001, 0, text.GetString(), text.GetLength(), out.data(), size, nullptr, nullptr);
    return out;
}
} // namespace

void FreeMenuItemRecord(MenuItemRecord* first)
{
    while (first != nullptr)
    {
        MenuItemRecord* next = first->next;
        for (MenuAlternativeRecord* a = first->alternatives; a != nullptr;)
        {
            MenuAlternativeRecord* following = a->next;
            delete a;
            a = following;
        }
        delete first;
        first = next;
    }
}

void QXCoreSimpleDialog::AddMenuCommand(int imageId, UINT commandId, UINT textId, char shortcut)
{
    for (std::size_t i = 1; i < m_listMenuCommands.size(); i += 3)
        if (m_listMenuCommands[i] == commandId)
            return;
    m_listMenuCommands.push_back(static_cast<UINT>(imageId));
    m_listMenuCommands.push_back(commandId);
    m_listMenuCommands.push_back(textId);
    m_listMenuShortcuts.push_back(static_cast<signed char>(shortcut));
}

int QXCoreSimpleDialog::CopyMenuCommands(int imageIds[], UINT commandIds[], UINT textIds[], char shortcuts[],
                                         int position, int maximum)
{
    for (std::size_t c = 0; c * 3 + 2 < m_listMenuCommands.size(); ++c)
    {
        if (position >= maximum)
            break;
        const UINT image = m_listMenuCommands[c * 3];
        const UINT command = m_listMenuCommands[c * 3 + 1];
        const UINT text = m_listMenuCommands[c * 3 + 2];
        if (image == 0 || command == 0 || text == 0)
            break;
        imageIds[position] = static_cast<int>(image);
        commandIds[position] = command;
        textIds[position] = text;
        shortcuts[position] = c < m_listMenuShortcuts.size() ? static_cast<char>(m_listMenuShortcuts[c]) : 0;
        ++position;
    }
    return position;
}

BOOL QXCoreSimpleDialog::BuildMenuItems(int position, MenuItemRecord** first, MenuItemRecord** last,
                                        UINT buttonId, const UINT values[], const int imageIds[],
                                        const UINT textIds[], const char shortcuts[], int count,
                                        const std::vector<CString>* texts)
{
    if (first == nullptr || last == nullptr)
        return FALSE;
    *first = *last = nullptr;
    for (int i = 0; i < count; ++i)
    {
        auto* item = new MenuItemRecord;
        item->position = position;
        item->buttonId = buttonId;
        auto* alternative = new MenuAlternativeRecord;
        alternative->image = GetMenuImageId(imageIds[i]);
        alternative->textId = LoadableTextId(textIds[i]);
        alternative->shortcut = static_cast<signed char>(shortcuts != nullptr ? shortcuts[i] : 0);
        if (texts != nullptr && static_cast<std::size_t>(i) < texts->size())
        {
            alternative->hasText = true;
            alternative->text = Narrow((*texts)[static_cast<std::size_t>(i)]);
        }
        alternative->value = values[i];
        item->alternatives = alternative;
        if (*last != nullptr)
            (*last)->next = item;
        else
            *first = item;
        *last = item;
    }
    return FALSE;
}

void QXCoreSimpleDialog::SetButtonMenu(MenuItemRecord* first, int index)
{
    if (index == -1)
        m_arrButtonStates.push_back(first);
    else if (index >= 0 && index < static_cast<int>(m_arrButtonStates.size()))
        m_arrButtonStates[static_cast<std::size_t>(index)] = first;
}

void QXCoreSimpleDialog::RemoveButtonMenu(int index)
{
    if (index < 0)
    {
        m_arrButtonStates.clear();
        m_arrButtonStates.shrink_to_fit();
    }
    else if (index < static_cast<int>(m_arrButtonStates.size()))
        m_arrButtonStates.erase(m_arrButtonStates.begin() + index);
}

int QXCoreSimpleDialog::FindButtonMenu(UINT buttonId)
{
    for (std::size_t i = 0; i < m_arrButtonStates.size(); ++i)
        if (m_arrButtonStates[i] != nullptr && m_arrButtonStates[i]->buttonId == buttonId)
            return static_cast<int>(i);
    return -1;
}

MenuItemRecord* QXCoreSimpleDialog::FindMenuItem(UINT buttonId, UINT itemValue)
{
    const int index = FindButtonMenu(buttonId);
    if (index < 0)
        return nullptr;
    for (MenuItemRecord* item = m_arrButtonStates[static_cast<std::size_t>(index)]; item != nullptr;
         item = item->next)
        if (item->alternatives != nullptr && item->alternatives->value == itemValue)
            return item;
    return nullptr;
}

BOOL QXCoreSimpleDialog::AddMenuItemAlternative(UINT buttonId, UINT itemValue, UINT value, int imageId,
                                                UINT textId, char shortcut, BOOL select, const CString& text)
{
    MenuItemRecord* item = FindMenuItem(buttonId, itemValue);
    if (item == nullptr)
        return FALSE;
    auto* alternative = new MenuAlternativeRecord;
    alternative->image = GetMenuImageId(imageId);
    alternative->textId = LoadableTextId(textId);
    alternative->shortcut = static_cast<signed char>(shortcut);
    if (text != CString(L"^"))
    {
        alternative->hasText = true;
        alternative->text = Narrow(text);
    }
    alternative->value = value;
    int count = 0;
    MenuAlternativeRecord* tail = item->alternatives;
    for (; tail->next != nullptr; tail = tail->next)
        ++count;
    ++count;
    tail->next = alternative;
    if (select)
        item->shown = count;
    return TRUE;
}

UINT QXCoreSimpleDialog::GetShownAlternativeValue(UINT buttonId, UINT itemValue)
{
    const MenuItemRecord* item = FindMenuItem(buttonId, itemValue);
    if (item == nullptr)
        return 0;
    int index = 0;
    for (const MenuAlternativeRecord* a = item->alternatives; a != nullptr; a = a->next, ++index)
        if (index == item->shown)
            return a->value;
    return 0;
}

void QXCoreSimpleDialog::SelectAlternative(UINT buttonId, UINT itemValue, UINT value)
{
    MenuItemRecord* item = FindMenuItem(buttonId, itemValue);
    if (item == nullptr)
        return;
    int index = 1;
    for (const MenuAlternativeRecord* a = item->alternatives->next; a != nullptr; a = a->next, ++index)
        if (a->value == value)
        {
            item->shown = index;
            return;
        }
    item->shown = 0;
}

void QXCoreSimpleDialog::DefineMenuItemAlternative(UINT itemValue, int imageId, UINT value, UINT textId,
                                                   char shortcut, BOOL select)
{
    auto& definitions = m_pMenuItemDefinitions[itemValue & 0xFFFF];
    for (const auto& d : definitions)
        if (d.value == value)
            return;
    definitions.push_back(
        MenuItemDefinition{imageId, textId, value, static_cast<signed char>(shortcut), select});
}

void QXCoreSimpleDialog::ApplyMenuItemDefinitions(UINT buttonId)
{
    for (const auto& [itemValue, definitions] : m_pMenuItemDefinitions)
        for (const auto& d : definitions)
            AddMenuItemAlternative(buttonId, itemValue, d.value, d.image, d.textId,
                                   static_cast<char>(d.shortcut), d.select, CString(L"^"));
}
