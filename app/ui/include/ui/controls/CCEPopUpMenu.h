#pragma once
// The pop-up menu a screen opens from one of its controls (menu button, bar
// button, caption button): the drawn menu with the display's item metrics,
// the control that owns it and where and how it opens. A screen keeps its
// menus in its menu list, one per owner control.
#include <memory>
#include <ui/controls/QXCorePopUpMenu.h>
#include <vector>

class CSimpleDialog;
struct MenuItemRecord;

class CCEPopUpMenu : public QXCorePopUpMenu
{
public:
    CCEPopUpMenu();
    ~CCEPopUpMenu();

    CWnd* m_pOwner = nullptr;
    int m_nFirstParam = 0;
    int m_nSecondParam = 0;
    int m_nTrackFlags = 0;
    int m_nX = 0;
    int m_nY = 0;
    // What the drawn items show, one per item.
    std::vector<std::unique_ptr<PopUpItemData>> m_items;
    std::vector<std::unique_ptr<PopUpAlternative>> m_alternatives;
    // Appends a drawn item for command with its icon, text and key.
    BOOL AppendDrawnItem(UINT command, HICON icon, UINT textId, char key);
};

// A new menu with an empty pop-up menu handle and the values given; null
// when no menu handle can be made.
std::unique_ptr<CCEPopUpMenu> CreatePopUpMenu(int firstParam, int secondParam, int trackFlags, int x, int y);
// Sets x; unless keepPosition also y and the second parameter, and the
// track flags when a non-zero value is given.
void UpdateMenu(CCEPopUpMenu* menu, int x, int y, int secondParam, int firstParamOrZero, BOOL keepPosition);
// Frees the records of a linked item list; the first command of each
// record is removed from the menu. The list ends empty.
void RemoveMenuItems(CSimpleDialog* screen, MenuItemRecord** list, CCEPopUpMenu* menu);
// Destroys the menu's handle and the object, and clears the slot.
void DestroyMenuObject(std::unique_ptr<CCEPopUpMenu>& slot);
// Notification codes that count as a plain command from a control.
BOOL IsPlainCommandCode(int code);
