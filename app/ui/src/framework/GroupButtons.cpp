#include "GroupButtons.h"

#include <platform/controls/Button.h>

namespace GroupButtons
{
namespace
{
struct FieldSlot
{
    UINT first, last;
    int icons[3];
};

const FieldSlot kFieldSlots[5] = {
    {61600, 61609, {1243, 1244, 1245}},    {61610, 61619, {1320, 1321, 1322}},
    {61620, 61624, {1323, 1324, 1325}},    {61625, 61629, {1326, 1327, 1328}},
    {61630, 61630, {15677, 15678, 15679}},
};

std::unique_ptr<CEButtonDlgBar> MakeButton(CWnd& host, UINT id, const RECT& rect)
{
    auto button = std::make_unique<CEButtonDlgBar>();
    if (!button->Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rect, &host, id))
        return nullptr;
    return button;
}
} // namespace

int AddFieldMenuButtons(CWnd& host, std::vector<std::unique_ptr<CWnd>>& list, int flags, UINT controlId,
                        const UINT ids[5], int alignment)
{
    (void)alignment;
    for (int slot = 0; slot < 5; ++slot)
        if ((flags & (1 << slot)) != 0 &&
            (ids[slot] < kFieldSlots[slot].first || ids[slot] > kFieldSlots[slot].last))
            return 0;
    CWnd* control = host.GetDlgItem(static_cast<int>(controlId));
    if (control == nullptr || control->m_hWnd == nullptr)
        return 0;
    RECT field{};
    control->GetWindowRect(&field);
    host.ScreenToClient(&field);
    const int side = field.bottom - field.top;
    RECT rect{field.right + 1, field.top, field.right + 1 + side, field.bottom};
    for (int slot = 0; slot < 5; ++slot)
    {
        if ((flags & (1 << slot)) == 0)
            continue;
        auto button = MakeButton(host, ids[slot], rect);
        if (!button)
            return 1;
        const int* icons = kFieldSlots[slot].icons;
        const int command = static_cast<int>(ids[slot]);
        button->SetCommands(1, &icons[0], &icons[1], &command, side, side, 1, 1, 1, &icons[2], 0, 0);
        list.push_back(std::move(button));
        ::OffsetRect(&rect, side + 1, 0);
    }
    return 0;
}

int AddControlGroup(CWnd& host, std::vector<std::unique_ptr<CWnd>>& groups, DialogHandlerMaps& handlers,
                    UINT* nextGroupId, int stateCount, CommandCallback* const* handlerObjects,
                    const int* firstIcons, const int* secondIcons, const int* thirdIcons, const int* commands,
                    BOOL numbering, const RECT* rect)
{
    if (stateCount <= 0 || firstIcons == nullptr || secondIcons == nullptr || commands == nullptr ||
        (numbering && (handlerObjects == nullptr || nextGroupId == nullptr)) ||
        static_cast<int>(groups.size()) >= kMaxGroups || host.m_hWnd == nullptr)
        return -1;
    const UINT id = numbering ? *nextGroupId : static_cast<UINT>(commands[0]);
    RECT place = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    auto button = std::make_unique<CEButtonDlgBar>();
    if (::IsRectEmpty(&place))
        place = RECT{0, 0, button->m_icon_cx, button->m_icon_cy};
    if (!button->Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, place, &host, id))
        return -1;
    button->SetCommands(stateCount, firstIcons, secondIcons, commands, place.right - place.left,
                        place.bottom - place.top, 1, 1, thirdIcons != nullptr, thirdIcons, 0, 0);
    if (numbering)
    {
        ++*nextGroupId;
        for (int i = 0; i < stateCount; ++i)
            if (handlerObjects[i] != nullptr)
                handlers.RegisterCommandHandler(static_cast<UINT>(commands[i]), 0, handlerObjects[i]);
    }
    else
        button->SetTrackInsets(4.0);
    button->m_fill_colour = button->GetBackgroundColour();
    groups.push_back(std::move(button));
    return static_cast<int>(groups.size()) - 1;
}

int CurrentCommand(CWnd* button)
{
    if (button == nullptr || button->m_hWnd == nullptr)
        return 0;
    if (auto* icon = dynamic_cast<QXCoreIconButton*>(button); icon != nullptr && icon->m_command_count > 0)
        return icon->GetCurrentCommandId();
    return button->GetDlgCtrlID();
}
} // namespace GroupButtons
