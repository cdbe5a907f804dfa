#include <ui/framework/CaptionItemVisibility.h>

int SetItemVisibility(int& state, int kind, CWnd* window, BOOL force)
{
    const bool hasWindow = window != nullptr && window->m_hWnd != nullptr;
    if (kind == 1 || kind == 5)
    {
        if (state == CAPTION_ITEM_SHOWN)
        {
            if (hasWindow)
                window->ShowWindow(SW_HIDE);
            state = kind == 1 && !force ? CAPTION_ITEM_NO_ROOM : CAPTION_ITEM_HIDDEN;
            return 1;
        }
        state = kind == 1 && state == CAPTION_ITEM_NO_ROOM ? CAPTION_ITEM_NO_ROOM_HIDDEN : kind;
        return 0;
    }
    if (kind == 2)
    {
        if (state == CAPTION_ITEM_NO_ROOM_HIDDEN && !force)
        {
            state = CAPTION_ITEM_NO_ROOM;
            return 0;
        }
        if (state == CAPTION_ITEM_HIDDEN || state == CAPTION_ITEM_NO_ROOM ||
            (state == CAPTION_ITEM_HIDE_PENDING && force))
        {
            if (hasWindow)
                window->ShowWindow(SW_SHOW);
            state = CAPTION_ITEM_SHOWN;
            return 1;
        }
    }
    return 0;
}
