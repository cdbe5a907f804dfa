#include <basekit/PrecisionField.h>
#include <basekit/String.h>
#include <cmath>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <ui/controls/QXCorePrecisionStatic.h>
#include <ui/controls/ValueFormatting.h>

BEGIN_MESSAGE_MAP(QXCorePrecisionStatic, CStatic)
END_MESSAGE_MAP()

namespace
{
CString FromBasic(const String& s)
{
    return CString(s.c_str() ? s.c_str() : L"");
}

CString Resource(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

double Snap(double value, double step)
{
    if (step == 0)
        return value;
    const double quotient = std::trunc(value / step);
    const double rest = value - quotient * step;
    double n = quotient;
    if (std::fabs(rest) >= std::fabs(step) / 2)
        n += value < 0 ? -1 : 1;
    return n * step;
}

void Trim(CString& text, int option)
{
    String trimmed(text.GetString());
    TrimZerosAngleStringOk(trimmed, option);
    text = FromBasic(trimmed);
}
} // namespace

QXCorePrecisionStatic::QXCorePrecisionStatic()
{
    ResetMembers();
}

QXCorePrecisionStatic::~QXCorePrecisionStatic() = default;

void QXCorePrecisionStatic::FormatStation(double, int, int) {}

void QXCorePrecisionStatic::ResetMembers()
{
    m_bound = 0;
    m_signWordMode = m_sideWordMode = m_prefixWordMode = m_prefixWordMode2 = 0;
    m_unitSuffixMode = m_compareMark = m_markReserved = m_decorated = 0;
    m_zeroSide = -1;
    m_valueType = 10;
    m_value = kNoValue;
    m_displayText.Empty();
    m_decimals = 0;
    m_stationUnitType = 30;
    m_keepZeros = 1;
    m_fitWidth = 0;
    m_displayOption = -1;
    m_prefix.Empty();
    m_suffix.Empty();
    m_customNegativeWord.Empty();
    m_customPositiveWord.Empty();
    m_customWords = 0;
    m_snapStep = 0;
    m_placeholderId = 0;
    m_axisNames = 0;
    m_hemisphereAsSign = 0;
    m_latHemisphere = m_lonHemisphere = 0;
    m_zeroThreshold = -1;
    m_margin = 1;
    m_unitSystem = 0;
}

void QXCorePrecisionStatic::Setup(int valueType, unsigned decimals, int keepZeros, int displayOption)
{
    if (m_hWnd != nullptr)
        ::SetWindowTextW(m_hWnd, m_displayText.GetString());
    ResetMembers();
    m_bound = 1;
    m_valueType = valueType;
    const int t = valueType;
    if ((t >= 10 && t <= 14) || t == 21 || t == 22 || (t >= 40 && t <= 42))
    {
        if (decimals <= 8)
            m_decimals = static_cast<int>(decimals);
        if (t != 40 && t != 41)
            m_displayOption = (displayOption >= 1 && displayOption <= 5) ? displayOption : 0;
    }
    else if (t == 70 || t == 71)
    {
        if (decimals <= 8)
            m_decimals = static_cast<int>(decimals);
        m_displayOption = displayOption == 4 ? 4 : 0;
    }
    else
    {
        if (decimals <= ((t >= 50 && t <= 52) ? 4u : 12u))
            m_decimals = static_cast<int>(decimals);
        m_displayOption = SetDisplayUnitHelperOpt(displayOption);
    }
    m_keepZeros = keepZeros;
}

void QXCorePrecisionStatic::SetValue(double value, int kind, int zeroSide)
{
    if (!m_bound)
        return;
    m_value = value;
    m_displayText.Empty();
    if (m_valueType == 70 || m_valueType == 71)
    {
        int& code = m_valueType == 70 ? m_latHemisphere : m_lonHemisphere;
        if (kind == 1 || kind == 2)
            code = kind;
        else if (std::fabs(value) > 1e-12)
            code = 0;
    }
    if (m_placeholderId != 0)
        m_displayText = Resource(static_cast<UINT>(m_placeholderId));
    if (zeroSide != -1)
        m_zeroSide = zeroSide;
    BuildText();
    Show();
}

int QXCorePrecisionStatic::GetValue(double* value, bool* isValue)
{
    if (value)
        *value = m_value;
    if (isValue)
        *isValue = !(m_placeholderId != 0 && m_displayText == Resource(static_cast<UINT>(m_placeholderId)));
    return m_bound;
}

void QXCorePrecisionStatic::SetValueType(int type)
{
    const int t = m_valueType;
    const auto horizontal = [](int v) { return v >= 10 && v <= 14; };
    if (horizontal(t))
    {
        if (horizontal(type) || m_value == kNoValue)
            m_valueType = type;
    }
    else if (t == 21 || t == 22 || (t >= 30 && t <= 32) || (t >= 40 && t <= 42) || (t >= 50 && t <= 52) ||
             t == 70 || t == 71)
        m_valueType = type;
    Refresh();
}

void QXCorePrecisionStatic::Refresh()
{
    SetValue(m_value, 0, -1);
}

void QXCorePrecisionStatic::SetText(const CString& text)
{
    if (!m_bound)
        return;
    m_displayText = text;
    if (text.IsEmpty() && m_placeholderId != 0)
        m_displayText = Resource(static_cast<UINT>(m_placeholderId));
    Show();
}

void QXCorePrecisionStatic::SetPlaceholderId(int id)
{
    if (id != 0 && !Resource(static_cast<UINT>(id)).IsEmpty())
        m_placeholderId = id;
}

void QXCorePrecisionStatic::SetCustomSignWords(const CString& negativeWord, const CString& positiveWord)
{
    if (!m_signWordMode)
        return;
    m_customNegativeWord.Empty();
    m_customPositiveWord.Empty();
    m_customWords = 0;
    if (!negativeWord.IsEmpty() || !positiveWord.IsEmpty())
    {
        m_customNegativeWord = negativeWord;
        m_customPositiveWord = positiveWord;
        m_customWords = 1;
    }
}

int QXCorePrecisionStatic::UpdateDecorated()
{
    m_decorated = HasDecoration();
    return m_decorated;
}

int QXCorePrecisionStatic::HasDecoration() const
{
    return (m_signWordMode || m_sideWordMode || m_prefixWordMode || m_prefixWordMode2 || m_unitSuffixMode ||
            m_compareMark || m_markReserved)
               ? 1
               : 0;
}

int QXCorePrecisionStatic::SetSignWordMode(bool on)
{
    m_signWordMode = on ? 1 : 0;
    return UpdateDecorated();
}
int QXCorePrecisionStatic::SetSideWordMode(bool on)
{
    m_sideWordMode = on ? 1 : 0;
    return UpdateDecorated();
}
int QXCorePrecisionStatic::SetPrefixWordMode(int kind)
{
    m_prefixWordMode = kind == 1 ? 3 : (kind == 2 ? 30 : 0);
    return UpdateDecorated();
}
int QXCorePrecisionStatic::SetPrefixWordMode2(int kind)
{
    m_prefixWordMode2 = kind == 1 ? 4 : (kind == 2 ? 40 : 0);
    return UpdateDecorated();
}
int QXCorePrecisionStatic::SetUnitSuffixMode(bool on)
{
    m_unitSuffixMode = on ? 1 : 0;
    return UpdateDecorated();
}
int QXCorePrecisionStatic::SetCompareMark(int kind)
{
    m_compareMark = kind == 1 ? 6 : (kind == 2 ? 60 : (kind == 3 ? 600 : 0));
    return UpdateDecorated();
}

CString QXCorePrecisionStatic::UnitName(int displayOption, int valueType)
{
    static const int kOptions[] = {3, 4, 5, 6, 7, 8, 9, 12, 13, 14};
    static const int kTexts[] = {6, 5, 4, 7, 8, 9, 10, 11, 12, 13};
    String out;
    for (std::size_t i = 0; i < sizeof(kOptions) / sizeof(kOptions[0]); ++i)
        if (kOptions[i] == displayOption)
        {
            GetStringSuffixUnits(out, static_cast<units>(kTexts[i]));
            return FromBasic(out);
        }
    if (displayOption == 2)
        return CString();
    const int text = valueType == 30 ? 0 : (valueType == 31 ? 2 : (valueType == 32 ? 1 : -1));
    if (text < 0)
        return CString();
    GetStringSuffixUnits(out, static_cast<units>(text));
    return FromBasic(out);
}

void QXCorePrecisionStatic::Decorate(int displayOption)
{
    if (!m_decorated)
        return;
    const double value = m_value;
    CString word;
    CString unit;
    if ((m_signWordMode || m_sideWordMode) && !m_displayText.IsEmpty() && m_displayText[0] == L'-')
        m_displayText = m_displayText.Mid(1);
    if (m_signWordMode)
    {
        if (value > 0)
            word = m_customWords ? m_customPositiveWord : Resource(4874);
        else
            word = m_customWords ? m_customNegativeWord : Resource(4873);
    }
    if (m_sideWordMode)
    {
        if (std::fabs(value) <= 1e-6 && m_zeroSide != -1)
            word = Resource(m_zeroSide == 1 ? 5903 : 5904);
        else
            word = Resource(value < 0 ? 5903 : 5904);
    }
    if (m_prefixWordMode == 3 || m_prefixWordMode == 30)
    {
        const bool three = m_prefixWordMode == 3;
        word = Resource(value < 0 ? (three ? 1977 : 9991) : (three ? 1976 : 9990)) + L" ";
    }
    if (m_prefixWordMode2 == 4 || m_prefixWordMode2 == 40)
    {
        const bool four = m_prefixWordMode2 == 4;
        word = Resource(value < 0 ? (four ? 5474 : 9992) : (four ? 5473 : 9993)) + L" ";
    }
    if (m_unitSuffixMode)
    {
        const int type = (m_valueType >= 50 && m_valueType <= 52) ? m_stationUnitType : m_valueType;
        unit = UnitName(displayOption, type);
    }
    if (m_compareMark == 6 || m_compareMark == 60 || m_compareMark == 600)
        word = CString(m_compareMark == 6 ? L"<" : (m_compareMark == 60 ? L">" : L"\\")) + L" ";
    if (!word.IsEmpty())
        m_displayText = word + m_displayText;
    if (!unit.IsEmpty())
        m_displayText += unit;
}

void QXCorePrecisionStatic::BuildText()
{
    if (m_value == kNoValue)
        return;
    const int t = m_valueType;
    String out;
    if (t >= 50 && t <= 52)
    {
        m_displayText.Empty();
        FormatStation(m_value, m_stationUnitType, m_displayOption);
        if (!m_keepZeros && m_displayOption != 2)
            Trim(m_displayText, -1);
        Decorate(m_displayOption);
    }
    else if (t >= 30 && t <= 32)
    {
        int option = m_displayOption;
        ConvertDst(m_decimals, m_value, t, out, option);
        const auto tooManyZeros = [this](const String& text)
        {
            const int zeros = CountZerosFromValueString(text);
            return zeros != 0 && zeros >= m_zeroThreshold;
        };
        // Another unit of the same system when the value would show as a
        // run of zeros.
        const auto tryOption = [&](int next)
        {
            String other;
            ConvertDst(m_decimals, m_value, t, other, next);
            if (other.IsEmpty())
                return false;
            out = other;
            option = next;
            return true;
        };
        if (m_zeroThreshold >= 0 && tooManyZeros(out))
        {
            if (m_unitSystem == 1)
            {
                if (option == 5)
                {
                    if (tryOption(0) && tooManyZeros(out))
                        tryOption(4);
                }
                else if (option == 0)
                    tryOption(4);
            }
            else if (option == 6)
            {
                if (tryOption(1) && tooManyZeros(out))
                    tryOption(3);
            }
            else if (option == 1)
                tryOption(3);
        }
        m_displayText = FromBasic(out);
        if (!m_keepZeros && option != 2)
            Trim(m_displayText, -1);
        Decorate(option);
    }
    else if (t >= 40 && t <= 42)
    {
        const int style = t == 40 ? '(' : (t == 41 ? ')' : 0);
        ConvertSlp(m_decimals, m_value, out, style, m_displayOption, 0);
        m_displayText = FromBasic(out);
        if (!m_keepZeros)
            Trim(m_displayText, t == 42 ? m_displayOption : -1);
        if (m_decorated && m_compareMark != 0)
            m_displayText = CString(m_compareMark == 6 ? L"<" : (m_compareMark == 60 ? L">" : L"\\")) + L" " +
                            m_displayText;
    }
    else if (t == 60)
    {
        ConvertDst(0, m_value, 60, out, 0);
        m_displayText = FromBasic(out);
    }
    else if (t == 61)
    {
        ConvertDst(m_decimals, Snap(m_value, m_snapStep), 61, out, 0);
        m_displayText = FromBasic(out);
        if (!m_keepZeros)
            Trim(m_displayText, -1);
    }
    else if (t == 70 || t == 71)
        FormatAngleText(&m_displayText, t, m_value, m_decimals, m_displayOption, m_keepZeros, nullptr,
                        nullptr, m_hemisphereAsSign, nullptr, t == 70 ? m_latHemisphere : m_lonHemisphere);
    else
    {
        FormatValueByType(&m_displayText, t, m_value, m_decimals, m_displayOption, m_keepZeros, nullptr,
                          nullptr, 0, 0, m_axisNames, 0, 0);
    }
    if (!m_prefix.IsEmpty())
        m_displayText = m_prefix + m_displayText;
    if (!m_suffix.IsEmpty())
        m_displayText += m_suffix;
}

void QXCorePrecisionStatic::Show()
{
    if (m_hWnd == nullptr)
        return;
    if (m_fitWidth)
        FitAndShow();
    else
        ::SetWindowTextW(m_hWnd, m_displayText.GetString());
}

void QXCorePrecisionStatic::FitAndShow()
{
    const HWND parent = ::GetParent(m_hWnd);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HDC dc = parent != nullptr && font != nullptr && !m_displayText.IsEmpty() ? ::GetDC(m_hWnd) : nullptr;
    if (dc == nullptr)
    {
        ::SetWindowTextW(m_hWnd, m_displayText.GetString());
        return;
    }
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    const BOOL measured =
        ::GetTextExtentPoint32W(dc, m_displayText.GetString(), m_displayText.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    if (!measured)
    {
        ::SetWindowTextW(m_hWnd, m_displayText.GetString());
        return;
    }
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    const RECT placed{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    RECT parentClient{};
    ::GetClientRect(parent, &parentClient);
    const int w = size.cx;
    const int m = m_margin;
    const int d = placed.left + w - placed.right;
    const bool resize = d < 0 ? (m * -d >= 4 * m) : (d >= 4 * m);
    const bool room = parentClient.right - 24 * m - placed.left >= w + 8 * m;
    if (resize && room)
    {
        ::MoveWindow(m_hWnd, placed.left, placed.top, w + 8 * m, placed.bottom - placed.top, FALSE);
        ::SetWindowTextW(m_hWnd, m_displayText.GetString());
        ::InvalidateRect(parent, &placed, TRUE);
        return;
    }
    ::SetWindowTextW(m_hWnd, m_displayText.GetString());
}
