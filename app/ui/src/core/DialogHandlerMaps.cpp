#include <ui/core/DialogHandlerMaps.h>

BOOL DialogHandlerMaps::RegisterCommandHandler(UINT id, int code, CommandCallback* handler)
{
    const uint32_t key = MakeCommandKey(id, code, handler);
    if (key == 0)
        return FALSE;
    return m_mapCommandHandlers.emplace(key, handler).second ? TRUE : FALSE;
}

BOOL DialogHandlerMaps::RegisterCommandRange(UINT firstId, UINT lastId, int code, CommandCallback* handler)
{
    if (static_cast<int64_t>(lastId) - static_cast<int64_t>(firstId) > 64)
        return FALSE;
    for (UINT id = firstId; id <= lastId; ++id)
    {
        const uint32_t key = MakeCommandKey(id, code, handler);
        if (key == 0)
            return FALSE;
        m_mapCommandRangeHandlers.emplace(key, handler);
        if (id == 0xFFFFFFFFu)
            break;
    }
    return TRUE;
}

BOOL DialogHandlerMaps::RegisterNotifyHandler(UINT id, int code, NotifyCallback* handler)
{
    const uint32_t key = MakeNotifyKey(id, code, handler);
    if (key == 0)
        return FALSE;
    return m_mapNotifyHandlers.emplace(key, handler).second ? TRUE : FALSE;
}

BOOL DialogHandlerMaps::RegisterMessageHandler(UINT message, KeyMessageCallback* handler)
{
    if (handler == nullptr || (message != WM_KEYDOWN && message != WM_SYSKEYUP))
        return FALSE;
    return m_mapMessageHandlers.emplace(message, handler).second ? TRUE : FALSE;
}

BOOL DialogHandlerMaps::DispatchCommand(UINT id, int code)
{
    const uint32_t key = MakeCommandLookupKey(id, code);
    if (key == 0)
        return FALSE;
    if (auto it = m_mapCommandHandlers.find(key);
        it != m_mapCommandHandlers.end() && it->second->GetCode() == code)
    {
        it->second->Invoke();
        return TRUE;
    }
    if (auto it = m_mapCommandRangeHandlers.find(key);
        it != m_mapCommandRangeHandlers.end() && it->second->GetCode() == code)
    {
        it->second->Invoke(id);
        return TRUE;
    }
    return FALSE;
}

BOOL DialogHandlerMaps::DispatchNotify(NMHDR* header, LRESULT* result)
{
    if (header == nullptr)
        return FALSE;
    const int code = static_cast<int>(header->code);
    if (!IsHandledNotifyCode(code))
        return FALSE;
    const uint32_t key = MakeNotifyLookupKey(static_cast<UINT>(header->idFrom), code);
    if (auto it = m_mapNotifyHandlers.find(key);
        it != m_mapNotifyHandlers.end() && it->second->GetCode() == code)
    {
        it->second->Invoke(header, result);
        return TRUE;
    }
    return FALSE;
}

int DialogHandlerMaps::DispatchKeyMessage(UINT message, UINT key)
{
    auto it = m_mapMessageHandlers.find(message);
    if (it == m_mapMessageHandlers.end() || it->second->GetCode() != static_cast<int>(message))
        return -1;
    return it->second->Invoke(key);
}

void DialogHandlerMaps::Clear()
{
    m_mapCommandHandlers.clear();
    m_mapMessageHandlers.clear();
    m_mapCommandRangeHandlers.clear();
    m_mapNotifyHandlers.clear();
}
