#pragma once
// The four run-time handler maps of a core dialog or page and their
// registration and lookup rules. The maps hold plain pointers: handler
// objects belong to the screen and outlive no dispatch, and the maps never
// destroy them. The first registration of a key wins; registrations are
// never removed one by one, only all together when the window goes.
#include <cstdint>
#include <map>
#include <ui/core/DialogCallbacks.h>

class DialogHandlerMaps
{
public:
    BOOL RegisterCommandHandler(UINT id, int code, CommandCallback* handler);
    // At most 65 ids; a code that is not accepted is refused at the first id.
    BOOL RegisterCommandRange(UINT firstId, UINT lastId, int code, CommandCallback* handler);
    BOOL RegisterNotifyHandler(UINT id, int code, NotifyCallback* handler);
    // WM_KEYDOWN and WM_SYSKEYUP only.
    BOOL RegisterMessageHandler(UINT message, KeyMessageCallback* handler);

    // TRUE when a registered handler took the command.
    BOOL DispatchCommand(UINT id, int code);
    // TRUE when a registered handler took the notification.
    BOOL DispatchNotify(NMHDR* header, LRESULT* result);
    // The key handler's answer, or -1 when none is registered for the message.
    int DispatchKeyMessage(UINT message, UINT key);

    void Clear();

    std::map<uint32_t, CommandCallback*> m_mapCommandHandlers;
    std::map<uint32_t, KeyMessageCallback*> m_mapMessageHandlers;
    std::map<uint32_t, CommandCallback*> m_mapCommandRangeHandlers;
    std::map<uint32_t, NotifyCallback*> m_mapNotifyHandlers;
};
