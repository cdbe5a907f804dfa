#include "CommitExemption.h"
#include <basekit/String.h>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/Edit.h>
#include <string>
#include <ui/controls/QXCorePointIDEdit.h>

BEGIN_MESSAGE_MAP(QXCorePointIDEdit, CEdit)
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_POINT_VALIDATE, &QXCorePointIDEdit::OnValidateMessage)
END_MESSAGE_MAP()

namespace
{
constexpr double kUnset = 9999999999.0;
int g_pointCommitIdle = 1;
int g_referencesOff = 0;

bool AllDigits(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

CString FromBasic(const String& s)
{
    return CString(s.c_str() ? s.c_str() : L"");
}

CString NameOf(const PointId& point)
{
    String name;
    point.GetName(name);
    return FromBasic(name);
}

void Trim(CString& text, bool right, bool left)
{
    if (right)
        text.TrimRight();
    if (left)
        text.TrimLeft();
}

CString Cut(const CString& text, int maxLength)
{
    if (maxLength >= 0 && text.GetLength() > maxLength)
        return text.Left(maxLength);
    return text;
}
} // namespace

QXCorePointIDEdit::QXCorePointIDEdit()
{
    ResetMembers();
}

QXCorePointIDEdit::~QXCorePointIDEdit() = default;

void QXCorePointIDEdit::SetReferencesOff(int off)
{
    g_referencesOff = off;
}

int QXCorePointIDEdit::KeepsFocusEntry(CWnd*, int* heldOut)
{
    if (heldOut)
        *heldOut = 0;
    return 0;
}
int QXCorePointIDEdit::GetPointIdMode()
{
    return -1;
}
void QXCorePointIDEdit::LookupPoint(CWnd*, CrdPoint*, int*, int*, int, int, void*, intptr_t, int, int*) {}
void QXCorePointIDEdit::OnPointCommitted(CString*, int*, CrdPoint*) {}

void QXCorePointIDEdit::ResetMembers()
{
    // The patterns, companions and entry handler are the screen's settings
    // and stay across a new Setup.
    m_valueEntered = 0;
    m_focusHeld = 0;
    m_alwaysNotify = 0;
    m_lookupContext = nullptr;
    m_dirty = m_savedDirty = 0;
    m_bound = 0;
    m_ctrlId = 0;
    m_dialog = nullptr;
    m_idText.Empty();
    m_escapePressed = 0;
    m_inValidation = 0;
    m_exemptIds.Empty();
    m_edited = 0;
    m_error = 0;
    m_commitState = 0;
    m_east = m_north = m_elevation = kUnset;
    m_storeIndex = m_savedStoreIndex = -1;
    m_allowNew = 0;
    m_checkChars = 0;
    m_pointIdMode = -1;
    m_lookupParam = 0;
    m_description.Empty();
    m_lastErrorValue = 0;
    m_notifyOnEnter = 1;
    m_secondPass = 0;
    m_clearWhenNotFound = 0;
    m_focusTarget = nullptr;
    m_shownText.Empty();
    ClearPrevious();
}

void QXCorePointIDEdit::ClearPrevious()
{
    m_prevDescription.Empty();
    m_prevEast = m_prevNorth = m_prevElevation = kUnset;
    m_prevStoreIndex = -1;
}

int QXCorePointIDEdit::Setup(CWnd* dialog, int ctrlId, int maxLength, int allowNew, const char* exemptIds,
                             int checkChars)
{
    if (m_hWnd != nullptr)
        ::SetWindowTextW(m_hWnd, m_idText.GetString());
    ResetMembers();
    m_maxLength = maxLength;
    if (m_hWnd != nullptr)
    {
        LimitText(maxLength);
        const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
        if (!(style & ES_UPPERCASE))
            ::SetWindowLongW(m_hWnd, GWL_STYLE, style | ES_UPPERCASE);
    }
    if (dialog == nullptr)
        return 0;
    if (dialog->GetSafeHwnd() == nullptr || !::IsWindow(dialog->GetSafeHwnd()) ||
        ::GetDlgItem(dialog->GetSafeHwnd(), ctrlId) == nullptr)
        return 0;
    m_bound = 1;
    m_dialog = dialog;
    m_ctrlId = ctrlId;
    if (exemptIds != nullptr && exemptIds[0] != '\0')
        m_exemptIds = CString(exemptIds);
    m_allowNew = allowNew;
    m_checkChars = checkChars;
    if (checkChars)
        m_pointIdMode = GetPointIdMode();
    return 1;
}

// ---- Names and references ----
int QXCorePointIDEdit::ReferenceKind(const CString& text) const
{
    if (g_referencesOff)
        return 0;
    const int comma = text.Find(L',');
    if (comma < 0)
        return 0;
    const CString before = text.Left(comma);
    const CString after = text.Mid(comma + 1);
    // A reference closes with its mark; the name inside stands between.
    if (after.IsEmpty() || after[after.GetLength() - 1] != L'>')
        return 0;
    const CString inner = after.Left(after.GetLength() - 1);
    const CString* patterns[2] = {&m_refPattern1, &m_refPattern2};
    for (int i = 0; i < 2; ++i)
    {
        const CString& pattern = *patterns[i];
        const int pc = pattern.Find(L',');
        if (pc < 0)
            continue;
        const CString tail = pattern.Mid(pc + 1);
        if (tail.IsEmpty() || tail[tail.GetLength() - 1] != L'>')
            continue;
        if (pattern.Left(pc).CompareNoCase(before.GetString()) != 0)
            continue;
        if (i == 0 && AllDigits(inner))
            return 1;
        if (i == 1 && !inner.IsEmpty())
            return 2;
    }
    return 0;
}

void QXCorePointIDEdit::NormalizePointText(int maxLength, CString* text, bool trimRight, bool trimLeft)
{
    if (text == nullptr)
        return;
    Trim(*text, trimRight, trimLeft);
    *text = Cut(*text, maxLength);
}

void QXCorePointIDEdit::LimitReferenceText(int maxLength, CString* text, bool trimRight, bool trimLeft) const
{
    if (text == nullptr)
        return;
    Trim(*text, trimRight, trimLeft);
    if (ReferenceKind(*text) == 1)
    {
        const int comma = text->Find(L',');
        const CString inner = text->Mid(comma + 1, text->GetLength() - comma - 2);
        if (inner.GetLength() <= maxLength)
            return;
        // The pattern's own "%s" takes the cut name; the pattern is never
        // used as a format.
        std::wstring rebuilt = m_refPattern1.str();
        const auto at = rebuilt.find(L"%s");
        if (at != std::wstring::npos)
            rebuilt.replace(at, 2, inner.Left(maxLength).str());
        *text = CString(rebuilt);
        return;
    }
    *text = Cut(*text, maxLength);
}

int QXCorePointIDEdit::MakePointName(int maxLength, CrdPoint* point, const char* text, bool names)
{
    if (point == nullptr || text == nullptr)
        return 0;
    if (!names)
    {
        char* end = nullptr;
        const double number = std::strtod(text, &end);
        while (end != nullptr && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == text || end == nullptr || *end != '\0')
            return 0;
        if (!(number >= 1.0 && number < 1000000000.0))
            return 0;
        point->SetNameFromNumber(static_cast<int32_t>(number));
        return 1;
    }
    CString name(text);
    NormalizePointText(maxLength, &name, true, true);
    std::wstring s = name.str();
    for (auto& ch : s)
        if (ch == L',' || ch == L'-')
            ch = L'_';
    point->SetNameFromString(String(s.c_str()));
    return s.empty() ? 0 : 1;
}

CString QXCorePointIDEdit::LimitName(const CString& name) const
{
    CString limited = name;
    if (ReferenceKind(limited) != 0)
        LimitReferenceText(m_maxLength, &limited, true, true);
    else
        NormalizePointText(m_maxLength, &limited, true, true);
    return limited;
}

CString QXCorePointIDEdit::SanitizeSetName(const CString& name) const
{
    if (!m_checkChars || name.IsEmpty() || ReferenceKind(name) != 0)
        return name;
    if (name.Find(L',') >= 0 || name.Find(L'-') >= 0)
        return CString();
    if (m_pointIdMode == 0 && (!AllDigits(name) || std::wcstol(name.GetString(), nullptr, 10) == 0))
        return CString();
    return name;
}

// ---- Setting points ----
void QXCorePointIDEdit::TakeRecord(const CrdPoint& point, int storeIndex)
{
    m_prevDescription = m_description;
    m_prevEast = m_east;
    m_prevNorth = m_north;
    m_prevElevation = m_elevation;
    m_prevStoreIndex = m_storeIndex;
    int unset = 0;
    m_east = point.GetEast(&unset);
    if (unset)
        m_east = kUnset;
    m_north = point.GetNorth(&unset);
    if (unset)
        m_north = kUnset;
    m_elevation = point.GetElevation(&unset);
    if (unset)
        m_elevation = kUnset;
    m_storeIndex = storeIndex;
    String description;
    point.GetDesc(description);
    m_description = FromBasic(description);
}

CString QXCorePointIDEdit::WindowText() const
{
    if (m_hWnd == nullptr)
        return CString();
    std::wstring text;
    GetWindowText(text);
    return CString(text);
}

void QXCorePointIDEdit::ShowText(const CString& text)
{
    if (m_hWnd != nullptr)
        ::SetWindowTextW(m_hWnd, text.GetString());
    m_shownText = text;
}

void QXCorePointIDEdit::SetPoint(CrdPoint* point, int storeIndex, int lookup)
{
    if (!m_bound || point == nullptr)
        return;
    m_lastErrorValue = 0;
    m_idText = SanitizeSetName(LimitName(NameOf(*point)));
    ClearPrevious();
    ShowText(m_idText);
    if (storeIndex < -1 || storeIndex > 1)
        storeIndex = -1;
    m_east = m_north = m_elevation = kUnset;
    m_storeIndex = -1;
    m_description.Empty();
    if (m_idText.IsEmpty())
        return;
    const bool reference = ReferenceKind(m_idText) != 0;
    if (lookup && !reference)
    {
        CrdPoint found;
        found.SetNameFromString(String(m_idText.GetString()));
        int result = 0, index = storeIndex, handled = 0;
        LookupPoint(m_dialog, &found, &result, &index, m_allowNew, m_lookupParam, m_lookupContext,
                    m_clearWhenNotFound, 0, &handled);
        if (result == 0)
            TakeRecord(found, index);
    }
    else if (point->HasCoordinates(false) && (storeIndex != -1 || reference))
        TakeRecord(*point, storeIndex);
}

void QXCorePointIDEdit::SetPointByName(PointId* name)
{
    if (name == nullptr)
        return;
    CrdPoint point;
    point.CopyName(name);
    SetPoint(&point, -1, 0);
}

void QXCorePointIDEdit::Clear()
{
    CrdPoint empty;
    SetPoint(&empty, -1, 0);
}

int QXCorePointIDEdit::ApplyPoint(CrdPoint* point, int storeIndex, int lookup)
{
    if (!m_bound || point == nullptr)
        return 1;
    m_error = 0;
    m_commitState = 0;
    m_lastErrorValue = 0;
    m_idText = SanitizeSetName(LimitName(NameOf(*point)));
    ShowText(m_idText);
    if (storeIndex < -1 || storeIndex > 1)
        storeIndex = -1;
    bool failed = false;
    if (m_idText.IsEmpty())
    {
        ClearPrevious();
        m_east = m_north = m_elevation = kUnset;
        m_storeIndex = -1;
        m_description.Empty();
    }
    else if (ReferenceKind(m_idText) == 0 && (lookup || !point->HasCoordinates(false) || storeIndex == -1))
    {
        CommitPointText(m_idText, storeIndex, 0, 0);
        failed = m_error != 0 && !(m_error == 2 && m_allowNew);
    }
    else
    {
        ClearPrevious();
        TakeRecord(*point, storeIndex);
        TakeRecord(*point, storeIndex); // the previous point is the same one
    }
    if (!failed)
        m_dirty = m_edited = 1;
    return (m_error == 0 && m_commitState == 0) ? 1 : 0;
}

int QXCorePointIDEdit::GetPointRecord(CrdPoint* point, int* storeIndex, bool* isEmpty)
{
    if (point != nullptr)
    {
        point->SetNameFromString(String(m_idText.GetString()));
        point->SetCoordinates(m_east, m_north, m_elevation);
        point->SetDescFromString(String(m_description.GetString()));
    }
    if (storeIndex)
        *storeIndex = m_storeIndex;
    if (isEmpty)
        *isEmpty = m_idText.IsEmpty();
    if (!m_bound)
        return 0;
    return (m_error == 0 || (m_error == 2 && m_allowNew)) ? 1 : 0;
}

int QXCorePointIDEdit::ResolvePoint(CrdPoint* point, int* storeIndex)
{
    if (storeIndex)
        *storeIndex = -1;
    if (point == nullptr || !m_bound)
        return -1;
    CString text = WindowText();
    text.Trim();
    if (text.IsEmpty())
        return 0;
    if (ReferenceKind(text) != 0 || text.Find(L',') >= 0 || text.Find(L'-') >= 0)
        return 2;
    point->SetNameFromString(String(text.GetString()));
    int result = 0;
    int index = storeIndex != nullptr ? m_storeIndex : -1;
    int handled = 0;
    LookupPoint(m_dialog, point, &result, &index, 0, m_lookupParam, m_lookupContext, 0, 1, &handled);
    if (result != 0)
        return 2;
    if (storeIndex)
        *storeIndex = index;
    return 1;
}

// ---- Committing ----
bool QXCorePointIDEdit::IsExemptTarget(HWND target) const
{
    return IsCommitExemptTarget(target, m_exemptIds.str(), m_companionId1, m_companionId2);
}

void QXCorePointIDEdit::CommitPointText(const CString& text, int storeIndex, int notify, int strict)
{
    g_pointCommitIdle = 0;
    m_error = 0;
    m_lastErrorValue = 0;
    if (storeIndex < -1 || storeIndex > 1)
        storeIndex = -1;
    ClearPrevious();
    CrdPoint point;
    point.SetNameFromString(String(text.GetString()));
    int handled = 0;
    LookupPoint(m_dialog, &point, &m_error, &storeIndex, m_allowNew, m_lookupParam, m_lookupContext,
                m_clearWhenNotFound, strict, &handled);
    m_commitState = 0;
    if (m_error == 0)
    {
        CString committed = text;
        if (notify)
        {
            if (!IsExemptTarget(m_focusTarget))
                OnPointCommitted(&committed, &storeIndex, &point);
            m_focusTarget = nullptr;
        }
        if (m_commitState != 2)
        {
            TakeRecord(point, storeIndex);
            if (!handled && m_valueEntered == 0)
                m_valueEntered = 1;
        }
        if (m_commitState == 1)
            m_dirty = 1;
    }
    if (m_clearWhenNotFound && m_error == 2 && m_commitState == 0)
    {
        m_idText.Empty();
        ShowText(m_idText);
        m_east = m_north = m_elevation = kUnset;
        m_storeIndex = -1;
        m_description.Empty();
    }
    g_pointCommitIdle = 1;
}

int QXCorePointIDEdit::ValidatePoint(int force)
{
    if (!m_bound)
        return 0;
    m_inValidation = 1;
    m_idText = WindowText();
    m_idText.Trim();
    if (ReferenceKind(m_idText) == 0 && (m_edited || force))
    {
        CommitPointText(m_idText, m_storeIndex, 0, 1);
        if (force && m_error != 0 && !(m_error == 2 && m_allowNew))
        {
            const int allowNew = m_allowNew;
            m_allowNew = 0;
            CommitPointText(m_idText, m_storeIndex, 0, 0);
            m_allowNew = allowNew;
            m_secondPass = 1;
        }
    }
    m_inValidation = 0;
    return (m_error == 0 || (m_error == 2 && m_allowNew)) ? 0 : 1;
}

void QXCorePointIDEdit::PostFinished(WPARAM wParam, LPARAM lParam)
{
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->PostMessage(WM_VALUE_FINISHED, wParam, lParam);
}

LRESULT QXCorePointIDEdit::OnValidateMessage(WPARAM wParam, LPARAM lParam)
{
    if (!g_pointCommitIdle)
        return 0;
    m_idText = WindowText();
    m_idText.Trim();
    if (m_edited)
    {
        const HWND focus = ::GetFocus();
        const int focusId = focus != nullptr ? ::GetDlgCtrlID(focus) : 0;
        if (IsWindowClass(focus, L"button") && focusId >= 61600 && focusId <= 61624)
        {
            // The bar's command buttons take the name as it stands.
            const int allowNew = m_allowNew;
            m_allowNew = 1;
            CommitPointText(m_idText, m_storeIndex, 1, 1);
            m_allowNew = allowNew;
        }
        else
            CommitPointText(m_idText, m_storeIndex, 1, 1);
    }
    if (m_error == 0 && m_commitState == 0 && (lParam == 0 || (lParam == 1 && m_notifyOnEnter)))
        PostFinished(0, 0);
    if (m_alwaysNotify)
        PostFinished(wParam, lParam);
    return m_error;
}

void QXCorePointIDEdit::OnKillFocus(CWnd* newFocus)
{
    int held = 0;
    const int kept = KeepsFocusEntry(newFocus, &held);
    if (m_inValidation || !m_bound)
    {
        if (!kept)
            CEdit::OnKillFocus(newFocus);
        return;
    }
    if (kept)
    {
        if (held == 1)
            m_focusHeld = 1;
        return;
    }
    m_focusTarget = newFocus != nullptr ? newFocus->GetSafeHwnd() : nullptr;
    if (!IsExemptTarget(m_focusTarget) && !m_escapePressed)
    {
        CEdit::OnKillFocus(newFocus);
        if (IsWindowVisible())
            PostMessage(WM_POINT_VALIDATE, static_cast<WPARAM>(m_ctrlId), 0);
        return;
    }
    m_escapePressed = 0;
    m_idText = WindowText();
    m_idText.Trim();
    if (m_edited)
    {
        const int allowNew = m_allowNew;
        m_allowNew = 1;
        CommitPointText(m_idText, m_storeIndex, 0, 0);
        m_allowNew = allowNew;
    }
    PostFinished(0, 0);
    CEdit::OnKillFocus(newFocus);
}

// ---- Keys ----
bool QXCorePointIDEdit::RefusedResult(const CString& text) const
{
    if (m_pointIdMode == 1)
        return text == CString(L" ");
    if (m_pointIdMode == 0)
        return text == CString(L"0");
    return false;
}

BOOL QXCorePointIDEdit::PreTranslateMessage(MSG* msg)
{
    if (!m_bound || msg == nullptr || msg->hwnd != m_hWnd)
        return FALSE;
    if (msg->message == WM_CHAR)
    {
        m_savedStoreIndex = m_storeIndex;
        m_savedDirty = m_dirty;
        m_storeIndex = -1;
        m_dirty = 1;
        m_edited = 1;
        return FALSE;
    }
    if (msg->message == WM_KEYDOWN)
    {
        const int key = static_cast<int>(msg->wParam);
        if (key == VK_BACK || key == VK_DELETE)
        {
            const CString text = WindowText();
            int start = 0, end = 0;
            GetSel(start, end);
            if (!m_checkChars)
            {
                if (!(start == end && end == text.GetLength()))
                {
                    m_storeIndex = -1;
                    m_dirty = m_edited = 1;
                }
                return FALSE;
            }
            CString left = text;
            if (start != end)
                left = text.Left(start) + text.Mid(end);
            else if (key == VK_BACK && start > 0)
                left = text.Left(start - 1) + text.Mid(start);
            else if (key == VK_DELETE && start < text.GetLength())
                left = text.Left(start) + text.Mid(start + 1);
            if (RefusedResult(left))
            {
                MSG waiting{};
                while (::PeekMessageW(&waiting, m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
                {
                }
                return TRUE;
            }
            return FALSE;
        }
        if (key == VK_RETURN)
        {
            m_inValidation = 1;
            OnValidateMessage(static_cast<WPARAM>(m_ctrlId), 1);
            if (m_error != 0 && !(m_error == 2 && m_allowNew) && m_edited)
                return TRUE; // the focus stays with the name not found
            if (m_valueEntered == 1 && m_entryHandler != nullptr)
                m_entryHandler->OnEnterKey(msg);
            m_valueEntered = 0;
            return FALSE;
        }
        if (key == VK_ESCAPE)
            m_escapePressed = 1;
        return FALSE;
    }
    if (msg->message == WM_KEYUP && msg->wParam == static_cast<WPARAM>(VK_RETURN))
    {
        if (m_inValidation)
        {
            m_inValidation = 0;
            return TRUE;
        }
        if (m_valueEntered == 1 && m_entryHandler != nullptr)
            m_entryHandler->OnEnterKey(msg);
        m_valueEntered = 0;
    }
    return FALSE;
}

void QXCorePointIDEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (!m_checkChars || m_hWnd == nullptr)
    {
        CEdit::OnChar(ch, repeat, flags);
        return;
    }
    const auto refuse = [this]()
    {
        m_storeIndex = m_savedStoreIndex;
        m_dirty = m_savedDirty;
        m_edited = m_dirty;
    };
    const wchar_t typed = static_cast<wchar_t>(ch);
    const bool back = ch == VK_BACK;
    if (typed == L'-' || typed == L',' || (m_pointIdMode == 0 && !back && (typed < L'0' || typed > L'9')))
    {
        refuse();
        return;
    }
    const CString old = WindowText();
    int start = 0, end = 0;
    GetSel(start, end);
    if (m_pointIdMode == 1 && typed == L' ' && start == 0)
    {
        refuse();
        return;
    }
    CEdit::OnChar(ch, repeat, flags);
    if ((back || m_pointIdMode == 0) && RefusedResult(WindowText()))
    {
        ::SetWindowTextW(m_hWnd, old.GetString());
        SetSel(start, end);
        refuse();
        MSG waiting{};
        while (::PeekMessageW(&waiting, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE))
        {
        }
    }
}
