#include <platform/framework/Wnd.h>
#include <ui/controls/CCEPopUpMenu.h>
#include <ui/core/DialogMenus.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/layout/DisplayMetrics.h>

CCEPopUpMenu::CCEPopUpMenu()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    const int unit = metrics.Unit();
    m_margin = metrics.ScaleX(2);
    m_fit_gap = unit;
    m_icon_cx = metrics.ScaleX(16);
    m_icon_cy = metrics.ScaleX(16);
    m_extra_width = 8 * unit;
    m_text_indent = 7 * unit;
    m_icon_column = 4 * unit;
}

CCEPopUpMenu::~CCEPopUpMenu()
{
    if (m_hMenu != nullptr)
        DestroyMenu();
    for (auto& alternative : m_alternatives)
        if (alternative->icon != nullptr)
            ::DestroyIcon(alternative->icon);
}

std::unique_ptr<CCEPopUpMenu> CreatePopUpMenu(int firstParam, int secondParam, int trackFlags, int x, int y)
{
    auto menu = std::make_unique<CCEPopUpMenu>();
    if (!menu->CreatePopupMenu())
        return nullptr;
    menu->m_nFirstParam = firstParam;
    menu->m_nSecondParam = secondParam;
    menu->m_nTrackFlags = trackFlags;
    menu->m_track_flags = trackFlags;
    menu->m_nX = x;
    menu->m_nY = y;
    return menu;
}

void UpdateMenu(CCEPopUpMenu* menu, int x, int y, int secondParam, int firstParamOrZero, BOOL keepPosition)
{
    if (menu == nullptr)
        return;
    menu->m_nX = x;
    if (keepPosition)
        return;
    menu->m_nY = y;
    menu->m_nSecondParam = secondParam;
    if (firstParamOrZero != 0)
    {
        menu->m_nTrackFlags = firstParamOrZero;
        menu->m_track_flags = firstParamOrZero;
    }
}

void RemoveMenuItems(CSimpleDialog* screen, MenuItemRecord** list, CCEPopUpMenu* menu)
{
    (void)screen;
    if (list == nullptr)
        return;
    while (MenuItemRecord* record = *list)
    {
        *list = record->next;
        record->next = nullptr;
        if (menu != nullptr && menu->m_hMenu != nullptr && record->alternatives != nullptr)
            menu->RemoveMenu(record->alternatives->value, MF_BYCOMMAND);
        FreeMenuItemRecord(record);
    }
}

void DestroyMenuObject(std::unique_ptr<CCEPopUpMenu>& slot)
{
    if (slot && slot->m_hMenu != nullptr)
        slot->DestroyMenu();
    slot.reset();
}

BOOL IsPlainCommandCode(int code)
{
    return code == 0 || code == 5 || code == 768 || code == 1024;
}

BOOL CCEPopUpMenu::AppendDrawnItem(UINT command, HICON icon, UINT textId, char key)
{
    if (m_hMenu == nullptr)
        return FALSE;
    auto alternative = std::make_unique<PopUpAlternative>();
    alternative->icon = icon;
    alternative->stringId = textId;
    alternative->accelerator = key;
    auto item = std::make_unique<PopUpItemData>();
    item->alternatives = alternative.get();
    if (!AppendMenu(MF_OWNERDRAW, command, reinterpret_cast<LPCWSTR>(item.get())))
        return FALSE;
    m_alternatives.push_back(std::move(alternative));
    m_items.push_back(std::move(item));
    return TRUE;
}
