#pragma once
// Visibility of the caption's items (indicators and buttons that share its
// state word): 1 hidden by request, 2 shown, 3 hidden by the layout for
// lack of room, 4 hidden by the layout and then by request too, 5 a hide
// request of kind 5 that came while not shown.
#include <platform/framework/Wnd.h>

enum CaptionItemState : int
{
    CAPTION_ITEM_HIDDEN = 1,
    CAPTION_ITEM_SHOWN = 2,
    CAPTION_ITEM_NO_ROOM = 3,
    CAPTION_ITEM_NO_ROOM_HIDDEN = 4,
    CAPTION_ITEM_HIDE_PENDING = 5,
};

// Kind 1 (hide for lack of room unless forced) and 5 (hide) hide a shown
// item; kind 2 shows one hidden by request or for room (or after a kind-5
// request when forced), except that an item hidden both ways stays hidden
// without force. 1 when the window was shown or hidden.
int SetItemVisibility(int& state, int kind, CWnd* window, BOOL force);
