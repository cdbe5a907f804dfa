#include <platform/controls/Edit.h>
#include <platform/controls/ListView.h>
#include <ui/editfile/CEditFileGrid.h>

IMPLEMENT_DYNAMIC(CEditCell, CEdit)

BEGIN_MESSAGE_MAP(CEditCell, CEdit)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CEditFileGrid, CListCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

int CEditFileGrid::s_nLastRow = -1;
int CEditFileGrid::s_nLastColumn = -1;

namespace
{
constexpr int kStationType = 50;
constexpr int kSlopeType = 40;
constexpr int kMaxCellText = 256;
} // namespace

// ---- The cell editor ----

CEditCell::CEditCell(CEditFileGrid* owner, int row, int column, int columnType, const CString& startText,
                     double value)
    : m_pOwner(owner), m_nRow(row), m_nColumn(column), m_strStartText(startText), m_dValue(value),
      m_nColumnType(columnType)
{
}

BOOL CEditCell::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN)
    {
        const WPARAM key = msg->wParam;
        if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN ||
            key == VK_DELETE || ::GetKeyState(VK_CONTROL) < 0)
        {
            if (key == VK_ESCAPE)
                m_bCancelled = true;
            ::TranslateMessage(msg);
            ::DispatchMessageW(msg);
            return TRUE;
        }
    }
    if (!IsNumeric())
        return CEdit::PreTranslateMessage(msg);
    return CPrecisionEdit::PreTranslateMessage(msg);
}

void CEditCell::NotifyEndEdit()
{
    if (m_pOwner == nullptr || m_pOwner->m_hWnd == nullptr)
        return;
    if (!IsNumeric())
    {
        const int length = GetWindowTextLength();
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        GetWindowText(text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        m_strStartText = CString(text.c_str());
    }
    else
    {
        GetValueText(&m_strStartText, false, false);
        double value = kUnsetValue;
        bool empty = true;
        GetValue(&value, &empty);
        m_dValue = empty ? kUnsetValue : value;
    }
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = m_pOwner->m_hWnd;
    info.hdr.idFrom = kControlId;
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nRow;
    info.item.iSubItem = m_nColumn;
    info.item.pszText = m_bCancelled ? nullptr : const_cast<LPWSTR>(m_strStartText.GetString());
    info.item.cchTextMax = m_strStartText.GetLength();
    info.item.lParam = reinterpret_cast<LPARAM>(&m_dValue);
    ::SendMessageW(::GetParent(m_pOwner->m_hWnd), WM_NOTIFY, static_cast<WPARAM>(m_pOwner->GetDlgCtrlID()),
                   reinterpret_cast<LPARAM>(&info));
}

int CEditCell::Finish(BOOL close, BOOL noNotify)
{
    if (IsNumeric() && Validate(1, 0) != 0)
        return 1;
    m_bFinished = true;
    if (!noNotify)
        NotifyEndEdit();
    if (close || (m_nEndMode >= 1 && m_nEndMode <= 3))
    {
        if (m_pOwner != nullptr)
            m_pOwner->ForgetEditor(this);
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    return 0;
}

void CEditCell::OnKillFocus(CWnd* newFocus)
{
    if (m_bFinished)
    {
        CEdit::OnKillFocus(newFocus);
        return;
    }
    const int targetId = newFocus != nullptr && newFocus->m_hWnd != nullptr ? newFocus->GetDlgCtrlID() : 0;
    if (!IsNumeric() || m_bCancelled)
    {
        if (m_pOwner != nullptr)
            m_pOwner->ForgetEditor(this);
        CEdit::OnKillFocus(newFocus);
        m_bFinished = true;
        NotifyEndEdit();
        if (!m_bCancelled && targetId != 0)
        {
            const bool button = targetId == 5013 || (targetId >= 1005 && targetId <= 1009);
            CEditFileGrid::s_nLastRow = button ? m_nRow : -1;
            CEditFileGrid::s_nLastColumn = button ? m_nColumn : -1;
        }
        // The window goes once its messages are through.
        PostMessage(WM_CLOSE);
        return;
    }
    if (targetId == IDCANCEL && Validate(1, 0) != 0)
        m_exemptIds = L"2";
    CPrecisionEdit::OnKillFocus(newFocus);
}

// ---- The grid ----

CEditFileGrid::~CEditFileGrid()
{
    if (m_pEditor != nullptr)
    {
        CEditCell* editor = m_pEditor;
        m_pEditor = nullptr;
        editor->m_pOwner = nullptr;
        if (editor->m_hWnd != nullptr && ::IsWindow(editor->m_hWnd))
            editor->DestroyWindow();
    }
}

void CEditFileGrid::ForgetEditor(CEditCell* editor)
{
    if (m_pEditor == editor)
        m_pEditor = nullptr;
}

BOOL CEditFileGrid::IsEditorOpen() const
{
    return m_pEditor != nullptr && m_pEditor->m_hWnd != nullptr && ::IsWindow(m_pEditor->m_hWnd);
}

BOOL CEditFileGrid::CanLeaveCell()
{
    if (!IsEditorOpen() || !m_pEditor->IsNumeric())
        return TRUE;
    return m_pEditor->Validate(1, 0) == 0;
}

CEditCell* CEditFileGrid::BeginCellEdit(int row, int column)
{
    if (m_hWnd == nullptr)
        return nullptr;
    m_nCurrentRow = row;
    m_nCurrentColumn = column;
    if (!SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), TRUE))
        return nullptr;
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    const int columns = header != nullptr ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    const int width = static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
    if (column < 0 || column >= columns || width <= 4)
        return nullptr;
    int left = 0;
    for (int i = 0; i < column; ++i)
        left += static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i)));
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    RECT client{};
    GetClientRect(&client);
    const int x = bounds.left + left;
    if (x != 0 && (x + width > client.right || (x < 0 && x + width < client.right)))
        SendMessage(LVM_SCROLL, static_cast<WPARAM>(x), 0);
    bounds = RECT{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    RECT cell{bounds.left + left, bounds.top, std::min<LONG>(bounds.left + left + width - 1, client.right),
              bounds.bottom};

    wchar_t text[kMaxCellText + 1] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = kMaxCellText + 1;
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    m_strCellText = text;

    const int type = column < static_cast<int>(m_columnTypes.size()) ? m_columnTypes[static_cast<size_t>(column)] : 0;
    double value = CEditCell::kUnsetValue;
    if (m_bValuesShown && row >= 0 && row < static_cast<int>(m_rowValues.size()) &&
        column < static_cast<int>(m_rowValues[static_cast<size_t>(row)].size()))
        value = m_rowValues[static_cast<size_t>(row)][static_cast<size_t>(column)];
    auto* editor = new CEditCell(this, row, column, type, m_strCellText, value);
    HWND parent = ::GetParent(m_hWnd);
    POINT origin{cell.left, cell.top};
    ::ClientToScreen(m_hWnd, &origin);
    ::ScreenToClient(parent, &origin);
    const RECT placed{origin.x, origin.y, origin.x + (cell.right - cell.left), origin.y + (cell.bottom - cell.top)};
    if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, placed, CWnd::FromHandle(parent),
                        CEditCell::kControlId))
    {
        delete editor;
        return nullptr;
    }
    if (editor->IsNumeric())
    {
        editor->Setup(CWnd::FromHandle(parent), static_cast<int>(CEditCell::kControlId),
                      type == 6 ? kStationType : kSlopeType, 3, nullptr, 1, 0);
        if (value != CEditCell::kUnsetValue)
            editor->SetValue(value, 0);
        else
            editor->SetWindowText(m_strCellText.GetString());
    }
    else
    {
        editor->SendMessage(EM_LIMITTEXT, kMaxCellText);
        editor->SetWindowText(m_strCellText.GetString());
    }
    editor->SetFocus();
    editor->SendMessage(EM_SETSEL, 0, -1);
    m_pEditor = editor;
    return editor;
}

intptr_t CEditFileGrid::EditCell(int row, int column, BOOL noNotify, BOOL finishOnly)
{
    if (!CanLeaveCell())
        return 0;
    intptr_t result = 0;
    if (IsEditorOpen())
    {
        result = m_pEditor->Finish(TRUE, noNotify);
    }
    if (finishOnly)
        return result;
    return reinterpret_cast<intptr_t>(BeginCellEdit(row, column));
}

int CEditFileGrid::HitTestCell(POINT point, int* column, BOOL currentCell)
{
    if (column)
        *column = 0;
    if (m_hWnd == nullptr || (GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return -1;
    if (currentCell)
        return -1;
    const int top = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
    const int count = static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
    const int last = std::min(count, top + static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)) + 1);
    for (int row = top; row < last; ++row)
    {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
        if (point.y < bounds.top || point.y >= bounds.bottom)
            continue;
        int x = bounds.left;
        HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
        const int columns = header != nullptr ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        for (int j = 0; j < columns; ++j)
        {
            const int width = static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(j)));
            if (point.x >= x && point.x <= x + width)
            {
                if (column)
                    *column = j;
                return row;
            }
            x += width;
        }
    }
    return -1;
}

void CEditFileGrid::OnLButtonDown(UINT flags, POINT point)
{
    CListCtrl::OnLButtonDown(flags, point);
    int column = 0;
    const int row = HitTestCell(point, &column, FALSE);
    if (row < 0)
    {
        EditCell(-1, 0, FALSE, TRUE);
        return;
    }
    if (GetStyle() & LVS_EDITLABELS)
        EditCell(row, column, FALSE, FALSE);
}

BOOL CEditFileGrid::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam == 0 && header != nullptr &&
        (header->code == HDN_BEGINTRACKW || header->code == HDN_BEGINTRACKA || header->code == HDN_ITEMCLICKW ||
         header->code == HDN_ITEMCLICKA))
        SetFocus();
    return CListCtrl::OnNotify(wParam, lParam, result);
}
