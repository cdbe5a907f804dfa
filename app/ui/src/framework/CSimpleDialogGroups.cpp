// Buttons screens add beside their fields, control groups, and the screen
// menu that the menu button opens.
#include "GroupButtons.h"

#include <basekit/PrecisionField.h>
#include <platform/GdiText.h>
#include <platform/controls/Button.h>
#include <platform/controls/Static.h>
#include <ui/controls/CELightIconBtnSimpleDlg.h>
#include <ui/controls/CFixedStatic.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/IconsAndFonts.h>

namespace
{
struct MenuEntry
{
    int icon;
    UINT command;
    UINT text;
    char key;
};

const MenuEntry kMainScreenEntries[] = {
    {1304, 32880, 9236, 'M'}, {1020, 32839, 9245, 'V'}, {1000, 32811, 4909, 'P'}, {1024, 32868, 4851, 'I'},
    {1001, 32871, 997, 'W'},  {998, 32865, 9246, 'L'},  {1022, 32881, 437, 'K'},  {1305, 32866, 9249, 'F'},
    {1850, 33098, 4457, 0},   {1307, 61277, 5161, 0},
};
const MenuEntry kScreenMenuEntry{1308, 61278, 9237, 0};
const MenuEntry kSubItem{1306, 32844, 9250, 'F'};
constexpr int kMaxMenuEntries = 16;
} // namespace

int CSimpleDialog::AddFieldMenuButtons(int flags, UINT controlId, UINT id1, UINT id2, int alignment, UINT id3,
                                       UINT id4, UINT id5)
{
    const UINT ids[5] = {id1, id2, id3, id4, id5};
    return GroupButtons::AddFieldMenuButtons(*this, m_arrFieldMenuButtons, flags, controlId, ids, alignment);
}

int CSimpleDialog::AddControlGroup(int rowKind, int stateCount, CommandCallback* const* handlers,
                                   const int* firstIcons, const int* secondIcons, const int* thirdIcons,
                                   const int* commands, BOOL numbering, const RECT* rect)
{
    (void)rowKind;
    return GroupButtons::AddControlGroup(*this, m_arrGroupButtons, m_handlers, &m_nNextGroupCommand,
                                         stateCount, handlers, firstIcons, secondIcons, thirdIcons, commands,
                                         numbering, rect);
}

int CSimpleDialog::AddControlButton(int rowKind, CommandCallback* handler, int firstIcon, int secondIcon,
                                    int thirdIcon, int command, BOOL numbering, const RECT* rect)
{
    return AddControlGroup(rowKind, 1, &handler, &firstIcon, &secondIcon,
                           thirdIcon != 0 ? &thirdIcon : nullptr, &command, numbering, rect);
}

void CSimpleDialog::SetGroupButtonState(int index, int state)
{
    if (auto* button = dynamic_cast<QXCoreIconButton*>(GetGroupButton(index)))
        button->SelectCommandByIndex(state, TRUE, FALSE);
}

int CSimpleDialog::GetGroupButtonCommand(int index)
{
    return GroupButtons::CurrentCommand(GetGroupButton(index));
}

void CSimpleDialog::SetCaptionButtonIcon(UINT buttonId, int iconId)
{
    auto* button = dynamic_cast<QXCoreLightIconBtn*>(FindCaptionButton(buttonId));
    if (button == nullptr || button->m_icon_normal != nullptr)
        return;
    button->SetIcons(iconId, iconId, 0, button->m_icon_cx, button->m_icon_cy);
}

int CSimpleDialog::CreateScreenMenu(CWnd* button, int width, int x, int y)
{
    (void)width;
    const int existing = FindMenuIndex(button);
    if (existing >= 0)
        return existing;
    if (button == nullptr)
        return -1;
    auto menu = CreatePopUpMenu(0, 0, TPM_LEFTALIGN | TPM_RETURNCMD, x, y);
    if (!menu)
        return -1;
    menu->m_pOwner = button;
    m_arrMenus.push_back(std::move(menu));
    return static_cast<int>(m_arrMenus.size()) - 1;
}

int CSimpleDialog::FillScreenMenu(CWnd* button, const UINT* commands, const int* icons, const UINT* texts,
                                  const char* keys, int count, const std::vector<int>& separators)
{
    const int index = FindMenuIndex(button);
    if (index < 0 || button->m_hWnd == nullptr || commands == nullptr || icons == nullptr || texts == nullptr)
        return 0;
    CCEPopUpMenu* menu = m_arrMenus[static_cast<size_t>(index)].get();
    const UINT buttonId = static_cast<UINT>(button->GetDlgCtrlID());
    // The earlier item list of the button goes first.
    const int attached = FindButtonMenu(buttonId);
    if (attached >= 0)
    {
        RemoveMenuItems(this, &m_arrButtonStates[static_cast<size_t>(attached)], menu);
        RemoveButtonMenu(attached);
    }
    MenuItemRecord* first = nullptr;
    MenuItemRecord* last = nullptr;
    if (BuildMenuItems(0, &first, &last, buttonId, commands, icons, texts, keys, count, nullptr))
    {
        FreeMenuItemRecord(first);
        return 0;
    }
    const int iconSize = menu->m_icon_cx;
    for (int i = 0; i < count; ++i)
    {
        HICON icon = icons[i] != 0 ? LoadProgramIcon(static_cast<UINT>(icons[i]), iconSize, iconSize, 0, true)
                                   : nullptr;
        menu->AppendDrawnItem(commands[i], icon, texts[i], keys != nullptr ? keys[i] : 0);
        for (int position : separators)
            if (position == i + 1)
                menu->AppendMenu(MF_SEPARATOR);
    }
    SetButtonMenu(first, -1);
    return 1;
}

void CSimpleDialog::FreeScreenMenus()
{
    for (MenuItemRecord*& records : m_arrButtonStates)
    {
        FreeMenuItemRecord(records);
        records = nullptr;
    }
    RemoveButtonMenu(-1);
    for (auto& menu : m_arrMenus)
        DestroyMenuObject(menu);
    m_arrMenus.clear();
}

void CSimpleDialog::BuildScreenMenu(int kind, int option)
{
    (void)kind, (void)option;
    CWnd* button = m_pMenuButton.get();
    if (button == nullptr || button->m_hWnd == nullptr)
        return;
    if (m_nMenuLevel >= 0 && !m_arrMenus.empty())
        FreeScreenMenus();
    RECT place{};
    button->GetWindowRect(&place);
    ScreenToClient(&place);
    RECT client{};
    GetClientRect(&client);
    if (CreateScreenMenu(button, client.right - place.left, place.left, place.bottom) < 0)
        return;

    std::vector<MenuEntry> entries;
    auto addRegistered = [&]
    {
        int images[kMaxMenuEntries] = {};
        UINT commands[kMaxMenuEntries] = {};
        UINT texts[kMaxMenuEntries] = {};
        char keys[kMaxMenuEntries] = {};
        const int room = kMaxMenuEntries - 1 - static_cast<int>(entries.size());
        const int copied = room > 0 ? CopyMenuCommands(images, commands, texts, keys, 0, room) : 0;
        for (int i = 0; i < copied; ++i)
            entries.push_back({images[i], commands[i], texts[i], keys[i]});
    };
    if (m_nIDTemplate == 1309)
        addRegistered();
    else if (m_bMainMenuScreen)
        entries.assign(std::begin(kMainScreenEntries), std::end(kMainScreenEntries));
    else
    {
        entries.push_back({1307, 61277, 5161, 0});
        if (!m_bFixedMenu)
        {
            if (m_nMenuLevel >= 0)
                entries.push_back({1850, 33098, 4457, 0});
            if (m_nMenuLevel >= 1 && m_nMenuLevel <= 4)
                entries.push_back({4085, static_cast<UINT>(33086 + m_nMenuLevel),
                                   static_cast<UINT>(1654 + m_nMenuLevel), 0});
        }
        addRegistered();
    }
    if (static_cast<int>(entries.size()) < kMaxMenuEntries)
        entries.push_back(kScreenMenuEntry);

    std::vector<UINT> commands, texts;
    std::vector<int> icons;
    std::vector<char> keys;
    for (const MenuEntry& entry : entries)
    {
        commands.push_back(entry.command);
        texts.push_back(entry.text);
        icons.push_back(entry.icon);
        keys.push_back(entry.key);
    }
    FillScreenMenu(button, commands.data(), icons.data(), texts.data(), keys.data(),
                   static_cast<int>(entries.size()), {});
    if (m_bMainMenuScreen)
    {
        const int index = FindMenuIndex(button);
        if (index >= 0)
            m_arrMenus[static_cast<size_t>(index)]->AppendDrawnItem(
                kSubItem.command,
                LoadProgramIcon(static_cast<UINT>(kSubItem.icon),
                                m_arrMenus[static_cast<size_t>(index)]->m_icon_cx,
                                m_arrMenus[static_cast<size_t>(index)]->m_icon_cx, 0, true),
                kSubItem.text, kSubItem.key);
    }
}

void ArrangeTabPanels(HWND* panels, int count, int selected, BOOL centre, const RECT* rect, BOOL centreToo)
{
    if (panels == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        HWND panel = panels[i];
        if (panel == nullptr || !::IsWindow(panel))
            continue;
        RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        bool any = false;
        for (HWND child = ::GetWindow(panel, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
        {
            RECT r{};
            ::GetWindowRect(child, &r);
            POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
            ::ScreenToClient(panel, &corners[0]);
            ::ScreenToClient(panel, &corners[1]);
            box.left = std::min(box.left, corners[0].x);
            box.top = std::min(box.top, corners[0].y);
            box.right = std::max(box.right, corners[1].x);
            box.bottom = std::max(box.bottom, corners[1].y);
            any = true;
        }
        if (rect != nullptr)
        {
            ::SetWindowPos(panel, HWND_TOP, rect->left, rect->top, rect->right - rect->left,
                           rect->bottom - rect->top, 0);
            ::ShowWindow(panel, i == selected ? SW_SHOW : SW_HIDE);
        }
        if ((centre || centreToo) && any)
        {
            RECT client{};
            ::GetClientRect(panel, &client);
            const int dx = (client.right - (box.right - box.left)) / 2 - box.left;
            const int dy = (client.bottom - (box.bottom - box.top)) / 2 - box.top;
            for (HWND child = ::GetWindow(panel, GW_CHILD); child != nullptr;
                 child = ::GetWindow(child, GW_HWNDNEXT))
            {
                RECT r{};
                ::GetWindowRect(child, &r);
                POINT corner{r.left, r.top};
                ::ScreenToClient(panel, &corner);
                ::SetWindowPos(child, nullptr, corner.x + dx, corner.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
        }
    }
}

CWnd* FindButtonWithCommand(int commandId, const std::vector<std::unique_ptr<CWnd>>& list)
{
    for (const auto& button : list)
        if (auto* icon = dynamic_cast<QXCoreIconButton*>(button.get());
            icon != nullptr && icon->HasCommand(commandId))
            return button.get();
    return nullptr;
}

CWnd* GetControlIfAny(CWnd* screen, UINT controlId)
{
    if (screen == nullptr || screen->m_hWnd == nullptr || controlId == 0)
        return nullptr;
    return screen->GetDlgItem(static_cast<int>(controlId));
}

CWnd* CSimpleDialog::FindGroupButton(int commandId)
{
    return FindButtonWithCommand(commandId, m_arrGroupButtons);
}

CWnd* CSimpleDialog::FindGroupButton2(int commandId)
{
    return FindButtonWithCommand(commandId, m_arrFieldMenuButtons);
}

void CSimpleDialog::SetGroupButtonPressed(int commandId, BOOL pressed)
{
    auto* button = dynamic_cast<QXCoreIconButton*>(FindGroupButton(commandId));
    if (button == nullptr || button->m_hWnd == nullptr)
        return;
    button->SelectCommandById(commandId, TRUE, FALSE, 0, FALSE);
    button->SendMessage(BM_SETSTATE, pressed ? TRUE : FALSE);
}

void CSimpleDialog::ResetGroupButtons(BOOL keep)
{
    if (!keep)
    {
        for (auto& button : m_arrGroupButtons)
            if (button && button->m_hWnd != nullptr && ::IsWindow(button->m_hWnd))
                button->DestroyWindow();
        m_arrGroupButtons.clear();
    }
    m_nNextGroupCommand = kFirstGroupCommand;
}

void CSimpleDialog::SetScreenFlags(int flags, int value)
{
    m_nScreenFlags = flags;
    if (flags & 2)
        m_nScreenFlagValue = value;
}

void CSimpleDialog::UseBoldStatics()
{
    MakeStaticsBold(&m_boldFont, m_hWnd);
}

CWnd* CSimpleDialog::AddUnitLabel(UINT fieldId, int unitType)
{
    CWnd* field = GetControlIfAny(this, fieldId);
    if (field == nullptr)
        return nullptr;
    String suffix;
    GetStringSuffixUnits(suffix, static_cast<units>(unitType));
    if (suffix.Length() == 0)
        return nullptr;
    const CString text(suffix.c_str());
    int index = -1;
    auto* label = dynamic_cast<CFixedStatic*>(GetCompanionControl(fieldId, 0, &index));
    RECT rect{};
    field->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const int unit = GetDisplayMetrics().Unit();
    if (label == nullptr)
    {
        auto made = std::make_unique<CFixedStatic>();
        const RECT place{rect.right + 2 * unit, rect.top, rect.right + 2 * unit + 1, rect.bottom};
        if (!made->Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, place, this, fieldId + 10000))
            return nullptr;
        made->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
        label = made.get();
        m_arrCompanionControls.push_back(std::move(made));
    }
    // Wide enough for the suffix, centred on the field.
    const int width = std::max(label->GetTextWidth(text), 0) + 4 * unit;
    RECT measured{0, 0, 0, 0};
    HDC dc = ::GetDC(label->m_hWnd);
    HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(label->SendMessage(WM_GETFONT)));
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &measured, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, previous);
    ::ReleaseDC(label->m_hWnd, dc);
    const int height = std::max<int>(measured.bottom - measured.top, 1);
    const int top = rect.top + ((rect.bottom - rect.top) - height) / 2;
    label->MoveWindow(rect.right + 2 * unit, top,
                      std::max(width, static_cast<int>(measured.right) + 4 * unit), height, TRUE);
    label->UpdateFitWidth();
    label->SetText(text);
    return label;
}
