#include <platform/framework/CmdTarget.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{MessageEntryKind::End, 0, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace
{
bool Matches(const MessageMapEntry& e, MessageEntryKind kind, UINT message, int code, UINT id)
{
    return e.kind == kind && e.message == message && static_cast<WORD>(e.code) == static_cast<WORD>(code) &&
           id >= e.firstId && id <= e.lastId;
}
} // namespace

const MessageMapEntry* CCmdTarget::FindMessageEntry(MessageEntryKind kind, UINT message, int code,
                                                    UINT id) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry* e = map->entries; e->kind != MessageEntryKind::End; ++e)
            if (Matches(*e, kind, message, code, id))
                return e;
    return nullptr;
}

bool CCmdTarget::DispatchEntries(MessageEntryKind kind, UINT message, int code, UINT id, MessageCall& call)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry* e = map->entries; e->kind != MessageEntryKind::End; ++e)
            if (Matches(*e, kind, message, code, id) && e->function(this, call))
                return true;
    return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    MessageEntryKind kind;
    UINT message = WM_COMMAND;
    int code = nCode;
    if (nCode == CN_UPDATE_COMMAND_UI)
        kind = MessageEntryKind::UpdateCommandUI;
    else
    {
        const WORD high = HIWORD(static_cast<uint32_t>(nCode));
        if (high == WM_NOTIFY)
        {
            kind = MessageEntryKind::Notify;
            message = WM_NOTIFY;
            code = static_cast<int16_t>(LOWORD(static_cast<uint32_t>(nCode)));
        }
        else if (high == 0)
            kind = MessageEntryKind::Command;
        else
            return FALSE;
    }
    if (pHandlerInfo)
    {
        if (!FindMessageEntry(kind, message, code, nID))
            return FALSE;
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    LRESULT ignored = 0;
    MessageCall call;
    call.message = message;
    call.id = nID;
    call.code = code;
    call.extra = pExtra;
    call.result = &ignored;
    if (kind == MessageEntryKind::Notify && pExtra)
    {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        call.extra = notify->pNMHDR;
        if (notify->pResult)
            call.result = notify->pResult;
    }
    return DispatchEntries(kind, message, code, nID, call) ? TRUE : FALSE;
}

void CCmdUI::SetText(const wchar_t* text)
{
    if (m_pText && text)
        *m_pText = text;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target || m_nID == 0)
        return FALSE;
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info{};
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info))
            Enable(FALSE);
    }
    return handled;
}
