#include <algorithm>
#include <basekit/IsNearlyEqual.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <platform/Files.h>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/ComboBox.h>
#include <string>
#include <ui/controls/QXCorePrecisionComboBox.h>
#include <vector>

BEGIN_MESSAGE_MAP(QXCorePrecisionComboBox, CComboBox)
ON_WM_CTLCOLOR()
ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &QXCorePrecisionComboBox::OnDropDown)
ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &QXCorePrecisionComboBox::OnCloseUp)
ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, &QXCorePrecisionComboBox::OnEditUpdate)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &QXCorePrecisionComboBox::OnSelChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(QXCoreComboBoxDropList, CComboBox)
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

namespace
{
constexpr int kHistoryLimit = 50;
constexpr int kNoWhole = 98765432;
constexpr double kNoDouble = 98765432.1;

std::string Utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t ch : text)
    {
        auto c = static_cast<uint32_t>(ch);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads the history file line by line; visit answers false to stop.
template <typename Visit> void ReadLines(const std::string& path, Visit visit)
{
    if (path.empty())
        return;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return;
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        std::string text(line);
        while (!text.empty() &&
               (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        const auto first = text.find_first_not_of(" \t");
        text = first == std::string::npos ? std::string() : text.substr(first);
        if (!visit(text))
            break;
    }
    std::fclose(file);
}

// A double as the history file writes it, read back.
double Normalised(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14lf", value);
    return std::atof(buffer);
}
} // namespace

QXCorePrecisionComboBox::~QXCorePrecisionComboBox() = default;

BOOL QXCorePrecisionComboBox::IsModified()
{
    return 0;
}
void QXCorePrecisionComboBox::ResetModified() {}
BOOL QXCorePrecisionComboBox::GetValue(double* value, int* empty)
{
    if (value)
        *value = 9999999999.0;
    if (empty)
        *empty = 0;
    return FALSE;
}
void QXCorePrecisionComboBox::SetValue(double) {}
CString QXCorePrecisionComboBox::GetText(CString& out, int)
{
    out.Empty();
    return out;
}
int QXCorePrecisionComboBox::ParseText(double* value, int)
{
    if (value)
        *value = 9999999999.0;
    return -1;
}
void QXCorePrecisionComboBox::FormatValue(double, CString& out)
{
    out.Empty();
}
void QXCorePrecisionComboBox::OnRestoreText(CString*) {}
void QXCorePrecisionComboBox::OnBeforeDestroy() {}
BOOL QXCorePrecisionComboBox::AttachEditChild(CWnd*)
{
    return FALSE;
}

void QXCorePrecisionComboBox::Setup(CWnd* owner, int setupValue, int valueType, int precision,
                                    const char* label, int setupFlag, int setupIndex)
{
    m_owner = owner;
    m_setup_value = setupValue;
    m_value_type = valueType;
    m_precision = precision;
    if (label != nullptr && label[0] != '\0')
        m_label = CString(label);
    m_setup_flag = setupFlag;
    m_setup_index = setupIndex;
    if (valueType != 60)
    {
        static const double tolerances[] = {0.1, 0.01, 0.001, 0.0001};
        m_tolerance = precision >= 0 && precision <= 3 ? tolerances[precision] : 0.00001;
    }
}

std::string QXCorePrecisionComboBox::NarrowPath() const
{
    std::string path = Utf8(m_history_path.str());
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() > 1024)
        return std::string(); // longer than the file's name may be: no history
    return path;
}

bool QXCorePrecisionComboBox::InHistory(double value, long whole) const
{
    for (const auto& node : m_history)
        if (Whole() ? node.whole == whole : std::fabs(node.value - value) < m_tolerance)
            return true;
    return false;
}

std::list<double> QXCorePrecisionComboBox::HistoryValues() const
{
    std::list<double> values;
    for (const auto& node : m_history)
        values.push_back(Whole() ? static_cast<double>(node.whole) : node.value);
    return values;
}

void QXCorePrecisionComboBox::FreeHistory()
{
    m_history.clear();
}

void QXCorePrecisionComboBox::FindInHistoryFile(int whole, int* foundWhole, double value, int* foundValue)
{
    if (foundWhole)
        *foundWhole = 0;
    if (foundValue)
        *foundValue = 0;
    bool wholeDone = foundWhole == nullptr;
    bool valueDone = foundValue == nullptr;
    if (!wholeDone && whole == kNoWhole)
    {
        *foundWhole = 1;
        wholeDone = true;
    }
    if (!valueDone && IsNearlyEqual(value, kNoDouble))
    {
        *foundValue = 1;
        valueDone = true;
    }
    if (wholeDone && valueDone)
        return;
    ReadLines(NarrowPath(),
              [&](const std::string& line)
              {
                  m_history_empty = 0;
                  if (!wholeDone && Whole() && std::atol(line.c_str()) == whole)
                  {
                      *foundWhole = 1;
                      wholeDone = true;
                  }
                  if (!valueDone && !Whole() && IsNearlyEqual(std::atof(line.c_str()), value))
                  {
                      *foundValue = 1;
                      valueDone = true;
                  }
                  return !(wholeDone && valueDone);
              });
}

void QXCorePrecisionComboBox::LoadHistory()
{
    FreeHistory();
    if (m_hWnd != nullptr)
        ResetContent();
    int counted = 0;
    const auto offer = [this, &counted](double value, long whole)
    {
        ++counted;
        if (!InHistory(value, whole))
            m_history.push_back(HistoryNode{value, whole});
        return counted < kHistoryLimit;
    };
    bool more = true;
    if (Whole() ? m_current_int != kNoWhole : m_current_value != kNoDouble)
        more = Whole() ? offer(m_current_int, m_current_int) : offer(Normalised(m_current_value), 0);
    if (more)
        ReadLines(NarrowPath(),
                  [&](const std::string& line)
                  {
                      m_history_empty = 0;
                      if (Whole())
                          return offer(0, std::atol(line.c_str()));
                      return offer(std::atof(line.c_str()), 0);
                  });
    std::vector<HistoryNode*> sorted;
    for (auto& node : m_history)
        sorted.push_back(&node);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const HistoryNode* a, const HistoryNode* b)
                     { return Whole() ? a->whole < b->whole : a->value < b->value; });
    int added = 0;
    for (HistoryNode* node : sorted)
    {
        CString text;
        FormatValue(Whole() ? static_cast<double>(node->whole) : node->value, text);
        if (text.IsEmpty() || m_hWnd == nullptr)
            continue;
        const int index = AddString(text.GetString());
        if (index >= 0)
        {
            SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
            ++added;
        }
    }
    if (added == 0)
    {
        if (Whole())
            SetValue(m_default_int == kNoWhole ? 0.0 : static_cast<double>(m_default_int));
        else
            SetValue(m_default_value == kNoDouble ? 0.0 : m_default_value);
        return;
    }
    const bool hasDefault = Whole() ? m_default_int != kNoWhole : m_default_value != kNoDouble;
    if (hasDefault)
    {
        double value = m_default_value;
        int whole = m_default_int;
        const int index = FindItem(&value, &whole);
        if (index >= 0)
        {
            m_selected = index;
            SetCurSel(index);
        }
        SetValue(Whole() ? static_cast<double>(m_default_int) : m_default_value);
        return;
    }
    m_selected = 0;
    SetCurSel(0);
    const auto* node = reinterpret_cast<const HistoryNode*>(GetItemData(0));
    SetValue(Whole() ? static_cast<double>(node->whole) : node->value);
}

BOOL QXCorePrecisionComboBox::SaveHistory()
{
    if (m_history_read_only)
        return TRUE;
    double value = 0;
    int empty = 0;
    if (GetValue(&value, &empty) && empty)
        value = 0;
    const long whole = static_cast<long>(value);
    if (InHistory(value, whole))
        return TRUE;
    const std::string path = NarrowPath();
    if (path.empty())
        return FALSE;
    std::string content;
    char line[64];
    auto node = m_history.begin();
    if (m_history.size() >= static_cast<size_t>(kHistoryLimit))
        ++node; // the oldest value makes room
    for (; node != m_history.end(); ++node)
    {
        if (Whole())
            std::snprintf(line, sizeof line, "%ld\n", node->whole);
        else
            std::snprintf(line, sizeof line, "%.14lf\n", node->value);
        content += line;
    }
    if (Whole())
        std::snprintf(line, sizeof line, "%ld\n", whole);
    else
        std::snprintf(line, sizeof line, "%.14lf\n", value);
    content += line;
    return Files::ReplaceFileContents(path, content) ? TRUE : FALSE;
}

int QXCorePrecisionComboBox::FindItem(double* value, int* whole)
{
    if (m_hWnd == nullptr)
        return -1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
    {
        const auto* node = reinterpret_cast<const HistoryNode*>(GetItemData(i));
        if (node == nullptr || node == reinterpret_cast<const HistoryNode*>(-1))
            continue;
        if (Whole() ? (whole != nullptr && node->whole == *whole)
                    : (value != nullptr && node->value == *value))
            return i;
    }
    return -1;
}

void QXCorePrecisionComboBox::RestoreSavedSelection()
{
    if (m_saved_selection == 0)
        return;
    // The saved ends exchanged: the caret goes back where the user left it.
    const DWORD start = LOWORD(m_saved_selection);
    const DWORD end = HIWORD(m_saved_selection);
    SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(end, start));
}

HBRUSH QXCorePrecisionComboBox::OnCtlColor(HDC dc, CWnd* window, UINT kind)
{
    if (kind == CTLCOLOR_EDIT && AttachEditChild(window))
    {
        LoadHistory();
        m_history_loaded = 1;
        if (m_focus_request == 1)
        {
            SetFocus();
            SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
        if (m_focus_request == 0 || m_focus_request == 1)
            m_focus_request = -1;
    }
    (void)dc;
    return nullptr;
}

BOOL QXCorePrecisionComboBox::OnDropDown()
{
    GetText(m_saved_text, 0);
    m_saved_selection = static_cast<DWORD>(SendMessage(CB_GETEDITSEL));
    if (m_selected != -1)
        return FALSE;
    SetCurSel(-1);
    SetWindowText(m_saved_text.GetString());
    RestoreSavedSelection();
    return TRUE;
}

BOOL QXCorePrecisionComboBox::OnCloseUp()
{
    if (m_saved_text.IsEmpty())
        return TRUE;
    OnRestoreText(&m_saved_text);
    RestoreSavedSelection();
    m_saved_selection = 0;
    m_saved_text.Empty();
    return TRUE;
}

BOOL QXCorePrecisionComboBox::OnEditUpdate()
{
    m_saved_text.Empty();
    m_selected = -1;
    double value = 0;
    if (ParseText(&value, -1) == 1)
    {
        int whole = static_cast<int>(value);
        m_selected = FindItem(&value, &whole);
    }
    return FALSE;
}

BOOL QXCorePrecisionComboBox::OnSelChange()
{
    const int index = GetCurSel();
    if (index == -1)
        return FALSE;
    m_saved_text.Empty();
    m_selected = index;
    const auto* node = reinterpret_cast<const HistoryNode*>(GetItemData(index));
    if (node != nullptr && node != reinterpret_cast<const HistoryNode*>(-1))
        SetValue(Whole() ? static_cast<double>(node->whole) : node->value);
    return FALSE;
}

void QXCorePrecisionComboBox::OnDestroy()
{
    OnBeforeDestroy();
    FreeHistory();
    CComboBox::OnDestroy();
}

// ---- Line-width drop list ----
RECT QXCoreComboBoxDropList::BarRect(const RECT& bar, double thickness)
{
    int t = IsNearlyEqual(thickness, -98765432.1) ? 1 : static_cast<int>(thickness);
    t = std::max(1, t);
    RECT out = bar;
    const int height = bar.bottom - bar.top;
    const int top = bar.top + height / 2 - t / 2;
    if (top >= bar.top)
        out.top = top;
    if (out.top + t <= bar.bottom)
        out.bottom = out.top + t;
    return out;
}

void QXCoreComboBoxDropList::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    HDC dc = item->hDC;
    const int saved = ::SaveDC(dc);
    const RECT r = item->rcItem;
    COLORREF text = 0, back = 0, bar = 0;
    if (item->itemState & ODS_SELECTED)
    {
        text = (~::GetSysColor(COLOR_WINDOWTEXT)) & 0xFFFFFF;
        back = ::GetSysColor(COLOR_HIGHLIGHT);
        bar = ::GetSysColor(COLOR_WINDOW);
    }
    else
    {
        text = ::GetSysColor(COLOR_WINDOWTEXT);
        back = ::GetSysColor(COLOR_WINDOW);
        bar = ::GetSysColor(COLOR_WINDOWTEXT);
    }
    HBRUSH fill = ::CreateSolidBrush(back);
    ::FillRect(dc, &r, fill);
    ::DeleteObject(fill);
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &r);
    const int q = (r.right - r.left) / 4;
    RECT textRect{r.left + q + 2, r.top + 2, r.right - 2, r.bottom};
    RECT barRect{r.left + 2, r.top + 2, q, r.bottom - 2};
    if (static_cast<int>(item->itemID) != -1)
    {
        CString label;
        GetLBText(static_cast<int>(item->itemID), label);
        ::SetTextColor(dc,
                       (item->itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_INACTIVECAPTIONTEXT) : text);
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, label.GetString(), label.GetLength(), &textRect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        const auto data = static_cast<DWORD_PTR>(item->itemData);
        if (!m_text_only && data != 0 && data != static_cast<DWORD_PTR>(-1))
        {
            const RECT line = BarRect(barRect, *reinterpret_cast<const double*>(data));
            HBRUSH brush = ::CreateSolidBrush(bar);
            ::FillRect(dc, &line, brush);
            ::DeleteObject(brush);
        }
    }
    ::RestoreDC(dc, saved);
}
