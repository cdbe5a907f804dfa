#include "CommitExemption.h"

#include <basekit/PrecisionField.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/Edit.h>
#include <ui/controls/QXCorePrecisionEdit.h>
#include <ui/controls/ValueFormatting.h>

BEGIN_MESSAGE_MAP(QXCorePrecisionEdit, CEdit)
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_PRECISION_VALIDATE, &QXCorePrecisionEdit::OnValidateMessage)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

namespace
{
constexpr double kNear = 1e-6;
constexpr double kSpecialUnset = 98765432.1;

int g_commitIdle = 1;
int g_specialSwitch = 0;
int g_distanceUnit = 0;
int g_northAzimuth = 0;
PointLookup* g_primary = nullptr;
PointLookup* g_secondary = nullptr;

bool IsAngleType(int t)
{
    return t >= 10 && t <= 14;
}
bool IsStationType(int t)
{
    return t >= 50 && t <= 52;
}
bool IsLatLong(int t)
{
    return t == 70 || t == 71;
}
// The types whose decimals stop at 8 (angles, vertical angles, slopes and
// latitudes and longitudes).
bool IsAngleLike(int t)
{
    return IsAngleType(t) || t == 21 || t == 22 || (t >= 40 && t <= 42) || IsLatLong(t);
}
unsigned MaxDecimals(int t)
{
    if (IsAngleLike(t))
        return 8;
    if (IsStationType(t))
        return 4;
    return 12;
}

CString FromBasic(const String& s)
{
    return CString(s.c_str() ? s.c_str() : L"");
}

// Snaps to the nearest multiple of step: the quotient is truncated, plus one
// when the remainder is at least half a step.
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

bool SelectionAccess(HWND edit, unsigned& start, unsigned& end)
{
    DWORD s = 0, e = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = s;
    end = e;
    return true;
}
bool TextAccess(HWND edit, const String& text)
{
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}
bool SetSelectionAccess(HWND edit, unsigned start, unsigned end)
{
    ::SendMessageW(edit, EM_SETSEL, start, end);
    return true;
}
const EditBoxAccess kEditAccess{&SelectionAccess, &TextAccess, &SetSelectionAccess};

} // namespace

QXCorePrecisionEdit::QXCorePrecisionEdit()
{
    ResetMembers();
}

QXCorePrecisionEdit::~QXCorePrecisionEdit() = default;

void QXCorePrecisionEdit::SetEntrySettings(int distanceUnit, int northAzimuth, PointLookup* primary,
                                           PointLookup* secondary)
{
    g_distanceUnit = distanceUnit;
    g_northAzimuth = northAzimuth;
    g_primary = primary;
    g_secondary = secondary;
}

void QXCorePrecisionEdit::SetSpecialSwitch(int on)
{
    g_specialSwitch = on;
}

int QXCorePrecisionEdit::SpecialSwitch()
{
    return g_specialSwitch;
}

int QXCorePrecisionEdit::CommitIdle()
{
    return g_commitIdle;
}

// ---- Hooks ----
int QXCorePrecisionEdit::KeepsFocusEntry(CWnd*, int* heldOut)
{
    if (heldOut)
        *heldOut = 0;
    return 0;
}
void QXCorePrecisionEdit::OnBeforeSetValue(double, int) {}
void QXCorePrecisionEdit::OnHemisphereChanged(int) {}
void QXCorePrecisionEdit::OnRangeContext() {}
void QXCorePrecisionEdit::FormatStation(int, double, int, CString*, int, int, unsigned char, int) {}
int QXCorePrecisionEdit::GetHemisphereKind()
{
    return -1;
}
void QXCorePrecisionEdit::OnValueCommitted(CString*, CString*, void*, int, double) {}
void QXCorePrecisionEdit::OnStationParsed(int, double*) {}
int QXCorePrecisionEdit::CheckStation(int, double*)
{
    return 0;
}
void QXCorePrecisionEdit::AdjustStation(double*, CString*, void*, int) {}
int QXCorePrecisionEdit::OnOutOfRange(int*, double*, int, int*)
{
    return 0;
}
void QXCorePrecisionEdit::OnEnable(int, int, int) {}

// ---- Binding and settings ----
void QXCorePrecisionEdit::ResetMembers()
{
    // The owner-supplied pieces (entry handler, companions, symbols and
    // colours) belong to the program-level field and survive a new Setup.
    m_skipNextCommit = 0;
    m_appliedFromOutside = 0;
    m_focusHeld = 0;
    m_valueEntered = 0;
    if (m_decimalSymbol.IsEmpty())
        m_decimalSymbol = L".";
    if (m_thousandsSymbol.IsEmpty())
        m_thousandsSymbol = L",";
    m_edited = 0;
    m_bound = 0;
    m_ctrlId = 0;
    m_notifyId = 0;
    m_valueType = 10;
    m_noAngleOffset = 0;
    m_dialog = nullptr;
    m_value = kEntryUnsetValue;
    m_displayText.Empty();
    m_decimals = 0;
    m_escapePressed = 0;
    m_inValidation = 0;
    m_displayOption = -1;
    m_keepZeros = 1;
    // Ids the program class exempts for every field stay through a set-up.
    m_exemptIds = m_fixedExemptIds;
    m_modified = 0;
    m_signState = 0;
    m_error = 0;
    m_commitState = 0;
    m_coordSignMode = 0;
    m_parserFlag = 0;
    m_keywords.Empty();
    m_stationStep = 30;
    m_shortcutChars.Empty();
    m_minusShortcutParam = 0;
    m_otherShortcutParam = 0;
    m_shortcutIndex = -1;
    m_rangePending = 0;
    m_arrowAtEdge = 0;
    m_arrowNavigation = 0;
    m_bearingAxisOption = 0;
    m_stripSlopeSuffix = 0;
    m_notifyOnEnterKeys = 1;
    m_dirty = 0;
    m_shortcutByCommand = 0;
    m_rangeExtra[0] = 0;
    m_rangeExtra[1] = -1;
    m_rangeExtra[2] = 0;
    m_rangeExtra[3] = -1;
    m_forbiddenContext = nullptr;
    m_exclusiveBounds = 0;
    m_secondPass = 0;
    m_arrowKey = 0;
    m_hemisphereAsSign = 0;
    m_latHemisphere = 0;
    m_lonHemisphere = 0;
    m_rangeSet = 0;
    m_min = 0;
    m_max = 0;
    m_allowEmpty = 0;
    m_forbiddenSet = 0;
    m_forbiddenValue = kSpecialUnset;
    m_allowSpecial = 0;
    m_specialValue = kSpecialUnset;
    m_parseGroupSuffix = 0;
    m_groupNumber = 0;
    m_focusTarget = nullptr;
    m_snapStep = 0;
    m_stationFlag = 0;
    m_arrowCommitPending = 0;
    m_forceValue = 0;
    m_busy = 0;
}

int QXCorePrecisionEdit::Setup(CWnd* dialog, int ctrlId, int valueType, unsigned decimals,
                               const char* exemptIds, int keepZeros, int displayOption)
{
    if (m_hWnd != nullptr)
        ::SetWindowTextW(m_hWnd, m_displayText.GetString());
    ResetMembers();
    if (dialog == nullptr)
        return 0;
    if (dialog->GetSafeHwnd() == nullptr || !::IsWindow(dialog->GetSafeHwnd()) ||
        ::GetDlgItem(dialog->GetSafeHwnd(), ctrlId) == nullptr)
        return 0;
    m_bound = 1;
    m_dialog = dialog;
    m_ctrlId = ctrlId;
    m_valueType = valueType;
    const int t = valueType;
    if (IsAngleType(t) || t == 21 || t == 22 || (t >= 40 && t <= 42))
    {
        if (decimals <= 8)
            m_decimals = static_cast<int>(decimals);
        if (t != 40 && t != 41)
            m_displayOption = (displayOption >= 1 && displayOption <= 5) ? displayOption : 0;
    }
    else if (IsLatLong(t))
    {
        if (decimals <= 8)
            m_decimals = static_cast<int>(decimals);
        m_displayOption = displayOption == 4 ? 4 : 0;
    }
    else
    {
        if (decimals <= MaxDecimals(t))
            m_decimals = static_cast<int>(decimals);
        m_displayOption = SetDisplayUnitHelperOpt(displayOption);
    }
    if (exemptIds != nullptr && exemptIds[0] != '\0')
        m_exemptIds =
            m_fixedExemptIds.IsEmpty() ? CString(exemptIds) : m_fixedExemptIds + L"," + CString(exemptIds);
    m_keepZeros = keepZeros;
    return 1;
}

int QXCorePrecisionEdit::SetRange(double min, double max, int extra1, int extra2, int extra3, int extra4,
                                  bool allowSpecial, bool allowEmpty)
{
    if (!(max - min > kNear))
        return 0;
    m_min = min;
    m_max = max;
    m_rangeExtra[0] = extra1;
    m_rangeExtra[1] = extra2;
    m_rangeExtra[2] = extra3;
    m_rangeExtra[3] = extra4;
    m_allowEmpty = allowEmpty ? 1 : 0;
    m_allowSpecial = allowSpecial ? 1 : 0;
    m_rangeSet = 1;
    m_specialValue = kSpecialUnset;
    return 1;
}

void QXCorePrecisionEdit::SetForbiddenValue(double value, void* context)
{
    if (value == kSpecialUnset)
        return;
    m_forbiddenSet = 1;
    m_forbiddenValue = value;
    m_forbiddenContext = context;
}

void QXCorePrecisionEdit::SetSignModeNE(bool on)
{
    m_coordSignMode = 0;
    if (on && m_bound && m_valueType >= 30 && m_valueType <= 32)
        m_coordSignMode = 1;
}

void QXCorePrecisionEdit::SetSignModeEN(bool on)
{
    m_coordSignMode = 0;
    if (on && m_bound && m_valueType >= 30 && m_valueType <= 32)
        m_coordSignMode = 2;
}

void QXCorePrecisionEdit::SetDecimals(unsigned n)
{
    if (n <= MaxDecimals(m_valueType))
        m_decimals = static_cast<int>(n);
}

void QXCorePrecisionEdit::SetValueType(int type)
{
    if (!m_bound)
        return;
    m_rangePending = 0;
    const int t = m_valueType;
    if (IsAngleType(t))
    {
        if (IsAngleType(type) || m_value == kEntryUnsetValue)
            m_valueType = type;
    }
    else if (t == 21 || t == 22 || (t >= 30 && t <= 32) || (t >= 40 && t <= 42) || IsStationType(t) ||
             t == 60 || t == 61 || IsLatLong(t))
    {
        if (t == 61)
            m_snapStep = 0;
        m_valueType = type;
    }
    if (m_value != kEntryUnsetValue)
        SetValue(m_value, 0);
}

void QXCorePrecisionEdit::EnableField(int state)
{
    if (!m_bound)
        return;
    if (m_hWnd != nullptr)
        EnableWindow(state == 1);
    OnEnable(m_ctrlId, state, 1);
}

// ---- Text building ----
int QXCorePrecisionEdit::CheckRange(double value) const
{
    if (m_rangeSet)
    {
        if (m_allowEmpty && value == kEntryUnsetValue)
            return 0;
        if (m_allowSpecial && (std::fabs(value - m_specialValue) <= kNear || g_specialSwitch))
            return 0;
        if (value < m_min - kNear || value > m_max + kNear)
            return 1;
        if (m_exclusiveBounds && (std::fabs(value - m_min) <= kNear || std::fabs(value - m_max) <= kNear))
            return 2;
    }
    if (m_forbiddenSet && std::fabs(value - m_forbiddenValue) <= kNear)
        return 3;
    return 0;
}

void QXCorePrecisionEdit::FormatInto(double value, CString* text, int hemisphere, int* codeOut)
{
    text->Empty();
    String out;
    const int t = m_valueType;
    bool trim = !m_keepZeros;
    int trimOption = -1;
    if (t >= 30 && t <= 32)
    {
        ConvertDst(m_decimals, value, t, out, m_displayOption);
        *text = FromBasic(out);
        trim = trim && m_displayOption != 2;
    }
    else if (t >= 40 && t <= 42)
    {
        const int style = t == 40 ? '(' : (t == 41 ? ')' : 0);
        ConvertSlp(m_decimals, value, out, style, m_displayOption, 0);
        *text = FromBasic(out);
        if (m_stripSlopeSuffix && t == 40 && text->GetLength() >= 2 && text->Right(2) == CString(L":1"))
            *text = text->Left(text->GetLength() - 2);
        if (m_stripSlopeSuffix && t == 41 && text->GetLength() >= 1 && text->Right(1) == CString(L"%"))
            *text = text->Left(text->GetLength() - 1);
        if (t == 42)
            trimOption = m_displayOption;
    }
    else if (IsStationType(t))
    {
        FormatStation(m_decimals, value, m_stationStep, text, t, m_displayOption, m_stationFlag, 0);
        trim = trim && m_displayOption != 2;
    }
    else if (t == 60)
    {
        ConvertDst(0, value, 60, out, 0);
        *text = FromBasic(out);
        trim = false;
    }
    else if (t == 61)
    {
        ConvertDst(m_decimals, Snap(value, m_snapStep), 61, out, 0);
        *text = FromBasic(out);
    }
    else if (IsLatLong(t))
    {
        int code = 0;
        FormatAngleText(text, t, value, m_decimals, m_displayOption, m_keepZeros, nullptr, nullptr,
                        m_hemisphereAsSign, &code, hemisphere);
        if (codeOut)
            *codeOut = code;
        OnHemisphereChanged(code);
        return; // the formatter trims by the field's own setting
    }
    else
    {
        FormatValueByType(text, t, value, m_decimals, m_displayOption, m_keepZeros, nullptr, nullptr, 0,
                          m_bearingAxisOption, 0, 0, m_noAngleOffset);
        return;
    }
    if (trim && !text->IsEmpty())
    {
        String trimmed(text->GetString());
        TrimZerosAngleStringOk(trimmed, trimOption);
        *text = FromBasic(trimmed);
    }
}

void QXCorePrecisionEdit::BuildDisplayText()
{
    m_displayText.Empty();
    if (!m_bound || m_value == kEntryUnsetValue || CheckRange(m_value) != 0)
        return;
    const int hemisphere = m_valueType == 70 ? m_latHemisphere : m_lonHemisphere;
    FormatInto(m_value, &m_displayText, hemisphere, nullptr);
}

CString QXCorePrecisionEdit::WindowText() const
{
    if (m_hWnd == nullptr)
        return CString();
    std::wstring text;
    GetWindowText(text);
    return CString(text);
}

void QXCorePrecisionEdit::ShowText(const CString& text)
{
    if (m_hWnd != nullptr)
        ::SetWindowTextW(m_hWnd, text.GetString());
}

// ---- Value access ----
void QXCorePrecisionEdit::SetValue(double value, int kind)
{
    if (!m_bound)
        return;
    OnBeforeSetValue(value, kind);
    m_rangePending = 0;
    const CString old = WindowText();
    const bool focused = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
    int selStart = 0, selEnd = 0;
    bool allSelected = false;
    if (!old.IsEmpty() && m_hWnd != nullptr)
    {
        GetSel(selStart, selEnd);
        allSelected = selStart == 0 && selEnd >= old.GetLength();
    }
    m_value = value;
    m_specialValue = value;
    m_displayText.Empty();
    int& code = m_valueType == 70 ? m_latHemisphere : m_lonHemisphere;
    if (IsLatLong(m_valueType))
    {
        if (kind == 1 || kind == 2)
            code = kind;
        else if (std::fabs(value) > 1e-12)
            code = 0;
    }
    BuildDisplayText();
    ShowText(m_displayText);
    if (!old.IsEmpty() && focused)
    {
        const int length = m_displayText.GetLength();
        if (allSelected)
            SetSel(0, -1);
        else if (length >= selStart && length >= selEnd)
        {
            if (selEnd == old.GetLength())
                SetSel(length, length, TRUE);
            else
                SetSel(selStart, selEnd, TRUE);
        }
    }
    m_dirty = 0;
    m_modified = 0;
    m_edited = 0;
}

void QXCorePrecisionEdit::SetValueWithBearingOption(double value, int option)
{
    m_bearingAxisOption = option;
    SetValue(value, 0);
}

int QXCorePrecisionEdit::GetValue(double* value, bool* isEmpty)
{
    const int ok = (m_bound && !m_error) ? 1 : 0;
    if (value)
        *value = (ok && m_snapStep != 0 && m_value != kEntryUnsetValue) ? Snap(m_value, m_snapStep) : m_value;
    if (isEmpty)
        *isEmpty = m_displayText.IsEmpty();
    return ok;
}

void QXCorePrecisionEdit::GetValueText(CString* text, bool fromValue, bool raw)
{
    if (text == nullptr)
        return;
    if (!fromValue)
        *text = WindowText();
    else if (raw)
    {
        if (m_value == kEntryUnsetValue)
            text->Empty();
        else
            text->Format(L"%.16lf", m_value);
    }
    else
        *text = m_displayText;
}

void QXCorePrecisionEdit::FormatValueText(double value, CString* text, int hemisphere)
{
    if (text == nullptr)
        return;
    FormatInto(value, text, hemisphere, nullptr);
}

void QXCorePrecisionEdit::ClearAndShowText(const CString& text)
{
    SetValue(kEntryUnsetValue, 0);
    if (m_hWnd != nullptr && IsWindowEnabled())
        EnableWindow(FALSE);
    ShowText(text);
}

void QXCorePrecisionEdit::Redisplay()
{
    m_specialValue = m_value;
    BuildDisplayText();
    ShowText(m_displayText);
}

char QXCorePrecisionEdit::GetShortcutChar() const
{
    if (m_shortcutIndex < 0 || m_shortcutIndex >= m_shortcutChars.GetLength())
        return 0;
    return static_cast<char>(m_shortcutChars[m_shortcutIndex]);
}

// ---- Parsing ----
double QXCorePrecisionEdit::ParseTyped(CString text, int* error, int quiet, int* hemisphere)
{
    *error = 0;
    const int t = m_valueType;
    int prefixCode = 0;
    if (IsLatLong(t))
    {
        String repaired(text.GetString());
        RepairLLStringForTranslationsCases(repaired);
        text = FromBasic(repaired);
        CString upper = text;
        upper.MakeUpper();
        const wchar_t first = upper.IsEmpty() ? 0 : upper[0];
        const wchar_t last = upper.IsEmpty() ? 0 : upper[upper.GetLength() - 1];
        int code = 0;
        if (t == 70)
            code = (first == L'N' || last == L'N' || first == L'+')   ? 1
                   : (first == L'S' || last == L'S' || first == L'-') ? 2
                                                                      : 0;
        else
            code = (first == L'W' || last == L'W' || first == L'-')   ? 1
                   : (first == L'E' || last == L'E' || first == L'+') ? 2
                                                                      : 0;
        if (code != 0)
        {
            if (hemisphere)
                *hemisphere = code;
            OnHemisphereChanged(code);
        }
        else
        {
            const int chosen = GetHemisphereKind();
            if (chosen == 1 || chosen == 2)
            {
                text = CString(t == 70 ? L"S" : L"W") + text;
                prefixCode = t == 70 ? 1 : 2;
            }
        }
    }
    const String typed(text.GetString());
    const bool silent = quiet != 0;
    double value = kEntryUnsetValue;
    int second = 0;
    if (IsAngleType(t))
        value = ParseAngleEntry(m_dialog, m_entryHandler, typed, error, t == 12, g_primary, g_secondary,
                                g_distanceUnit, g_northAzimuth, m_displayOption,
                                GetAngleHorizontalTypeGeneric(static_cast<enTypePrecisionEdit>(t)), silent,
                                m_parserFlag, nullptr, 0, nullptr, 0, &second);
    else if (t == 21 || t == 22)
        value = ParseVerticalAngleEntry(m_dialog, m_entryHandler, typed, error, g_primary, g_secondary,
                                        g_distanceUnit, m_displayOption, t == 21 ? 1 : 0, silent,
                                        m_parserFlag, &second);
    else if (IsLatLong(t))
    {
        int parsedCode = 0;
        value = ParseAngleEntry(m_dialog, m_entryHandler, typed, error, false, g_primary, g_secondary,
                                g_distanceUnit, g_northAzimuth, m_displayOption, 1, silent, m_parserFlag,
                                nullptr, t, &parsedCode, prefixCode, &second);
        if (*error == 0 && value != kEntryUnsetValue)
        {
            int code = parsedCode;
            if (code == 0)
                code = t == 70 ? (value < 0 ? 2 : 1) : (value < 0 ? 1 : 2);
            (t == 70 ? m_latHemisphere : m_lonHemisphere) = code;
            if (hemisphere)
                *hemisphere = code;
        }
    }
    else if ((t >= 30 && t <= 32) || t == 60 || t == 61)
        value = ParseDistanceEntry(m_dialog, m_entryHandler, typed, error, t, silent, m_coordSignMode,
                                   m_parserFlag, false, g_primary, g_secondary, g_distanceUnit,
                                   m_displayOption, &second, 0);
    else if (t >= 40 && t <= 42)
        value = ParseSlopeEntry(m_dialog, m_entryHandler, typed, error, t, silent, m_parserFlag,
                                g_distanceUnit, m_displayOption, g_primary, g_secondary, &second);
    else if (IsStationType(t))
    {
        value = ParseDistanceEntry(m_dialog, m_entryHandler, typed, error, t, silent, m_coordSignMode,
                                   m_parserFlag, true, g_primary, g_secondary, g_distanceUnit,
                                   m_displayOption, &second, m_stationStep);
        OnStationParsed(*error, &value);
    }
    if (*error == 0 && value == kEntryUnsetValue &&
        ((t >= 10 && t <= 14) || t == 21 || t == 22 || (t >= 30 && t <= 32) || (t >= 40 && t <= 42) ||
         IsStationType(t) || t == 60 || t == 61 || IsLatLong(t)))
        *error = 1; // a text that gives no value is no entry
    return value;
}

int QXCorePrecisionEdit::ParseValue(double* value, int* hemisphere)
{
    if (hemisphere)
        *hemisphere = 0;
    if (!m_bound)
    {
        if (value)
            *value = kEntryUnsetValue;
        return 255;
    }
    CString text = WindowText();
    if (m_parseGroupSuffix)
    {
        const int open = text.Find(L'(');
        const int close = text.Find(L')');
        if (open >= 0 && close >= 0 && open != close)
        {
            m_groupNumber = static_cast<int>(std::wcstol(text.Mid(open + 1).GetString(), nullptr, 10));
            text = text.Left(open);
        }
    }
    text.Trim(L' ');
    if (text.IsEmpty())
    {
        if (value)
            *value = 0.0;
        return 0;
    }
    double parsed = m_value;
    if (m_dirty)
    {
        int error = 0;
        parsed = ParseTyped(text, &error, 1, hemisphere);
        if (error)
        {
            if (value)
                *value = parsed;
            return 2;
        }
    }
    else if (IsLatLong(m_valueType) && hemisphere)
        *hemisphere = m_valueType == 70 ? m_latHemisphere : m_lonHemisphere;
    if (CheckRange(parsed) != 0)
    {
        if (value)
            *value = parsed;
        return 2;
    }
    if (m_snapStep != 0)
        parsed = Snap(parsed, m_snapStep);
    if (value)
        *value = parsed;
    return 1;
}

// ---- Committing ----
bool QXCorePrecisionEdit::IsExemptTarget(HWND target) const
{
    return IsCommitExemptTarget(target, m_exemptIds.str(), m_companionId1, m_companionId2);
}

void QXCorePrecisionEdit::UpdateSignState(const CString& text, int second)
{
    if (m_signState != 0 && second == 0)
        return;
    const int unit = second ? 2 : 1;
    if (text.IsEmpty())
        m_signState = 0;
    else if (text[0] == L'+')
        m_signState = unit;
    else if (text[0] == L'-')
        m_signState = -unit;
    else
        m_signState = 0;
}

void QXCorePrecisionEdit::CommitTypedText(const CString& text, double* valueOut, int quiet)
{
    if (m_skipNextCommit == 1)
    {
        m_skipNextCommit = 0;
        return;
    }
    m_busy = 1;
    g_commitIdle = 0;
    m_error = 0;
    double value = 0.0;
    m_rangePending = 0;
    struct Restore
    {
        int& busy;
        ~Restore()
        {
            g_commitIdle = 1;
            busy = 0;
        }
    } restore{m_busy};

    if (!m_keywords.IsEmpty())
    {
        const std::wstring& words = m_keywords.str();
        std::size_t start = 0;
        while (start <= words.size())
        {
            std::size_t end = words.find(L',', start);
            if (end == std::wstring::npos)
                end = words.size();
            if (end > start && CString(words.substr(start, end - start)).CompareNoCase(text.GetString()) == 0)
                return;
            start = end + 1;
        }
    }

    CString trimmed = text;
    trimmed.Trim(L' ');
    const int t = m_valueType;
    const bool known = IsAngleType(t) || t == 21 || t == 22 || (t >= 30 && t <= 32) || (t >= 40 && t <= 42) ||
                       IsStationType(t) || t == 60 || t == 61 || IsLatLong(t);
    if (known)
    {
        if (trimmed.IsEmpty())
            value = kEntryUnsetValue; // an emptied field holds no value
        else
        {
            int error = 0;
            value = ParseTyped(trimmed, &error, quiet, nullptr);
            m_error = error ? 1 : 0;
        }
    }
    if (!m_error && value != kEntryUnsetValue)
    {
        int code = CheckRange(value);
        if (code != 0)
        {
            m_error = 1;
            if (!quiet)
            {
                m_rangePending = 1;
                int acceptAll = 0;
                if (OnOutOfRange(&code, &value, m_allowSpecial, &acceptAll) && m_allowSpecial)
                {
                    value = m_specialValue;
                    m_error = 0;
                    m_rangePending = 0;
                    if (acceptAll)
                    {
                        g_specialSwitch = acceptAll;
                        m_rangeSet = 0;
                        m_min = m_max = 0;
                        m_forbiddenSet = 0;
                        m_forbiddenValue = kSpecialUnset;
                        m_forbiddenContext = nullptr;
                        m_rangeExtra[0] = 0;
                        m_rangeExtra[1] = -1;
                        m_rangeExtra[2] = 0;
                        m_rangeExtra[3] = -1;
                        m_specialValue = kSpecialUnset;
                    }
                }
                else
                    value = kEntryUnsetValue;
            }
        }
    }
    m_commitState = 0;
    CString scratch;
    bool adjusted = false;
    if (IsStationType(t) && value != kEntryUnsetValue && !m_error && CheckStation(1, &value))
    {
        AdjustStation(&value, &scratch, nullptr, quiet);
        adjusted = true;
    }
    CString committed = trimmed;
    if (!adjusted && !m_error && !quiet)
    {
        if (IsStationType(t))
            CheckStation(0, &value);
        if (!IsExemptTarget(m_focusTarget))
            OnValueCommitted(&committed, &scratch, nullptr, 0, value);
        m_focusTarget = nullptr;
    }
    if (!m_error && !quiet && !IsExemptTarget(m_focusTarget) && m_arrowCommitPending)
    {
        m_arrowCommitPending = 0;
        OnValueCommitted(&committed, &scratch, nullptr, 1, value);
    }
    if (!m_error && m_commitState != 2)
    {
        if (m_valueEntered == 0)
            m_valueEntered = 1;
        const int modified = m_modified;
        SetValue(value, 0);
        m_modified = modified;
        if (m_commitState == 1)
            m_edited = 1;
    }
    if (valueOut)
        *valueOut = value;
}

int QXCorePrecisionEdit::Validate(int force, int fromFocusLoss)
{
    if (!m_bound)
        return 0;
    m_inValidation = 1;
    const CString text = WindowText();
    if (m_edited || force)
    {
        double value = 0;
        if (force)
        {
            m_forceValue = force;
            CommitTypedText(text, &value, 1);
            if (m_error)
            {
                m_secondPass = 1;
                CommitTypedText(text, &value, fromFocusLoss);
            }
        }
        else
            CommitTypedText(text, &value, fromFocusLoss);
    }
    m_forceValue = 0;
    m_inValidation = 0;
    return m_error ? 1 : 0;
}

int QXCorePrecisionEdit::ApplyText(const CString& text, int wantSkip, int* skipped, int markApplied,
                                   int updateSign, int showResultOnly)
{
    m_appliedFromOutside = 0;
    if (skipped)
        *skipped = 0;
    if (!m_bound)
        return 0;
    CString trimmed = text;
    trimmed.Trim();
    if (m_hWnd != nullptr)
    {
        if (!showResultOnly)
            ShowText(trimmed);
        if (updateSign)
            UpdateSignState(trimmed, 1);
    }
    m_error = 0;
    m_commitState = 0;
    if (!trimmed.IsEmpty())
    {
        // Typed text is parsed, not the stored value.
        m_dirty = 1;
        double value = 0;
        CommitTypedText(trimmed, &value, 0);
    }
    else
        SetValue(kEntryUnsetValue, 0);
    if (m_error)
    {
        if (showResultOnly)
            ShowText(trimmed);
        m_dirty = m_modified = m_edited = 1;
        return 0;
    }
    if (!(wantSkip && skipped && m_commitState == 0))
        m_modified = m_dirty = m_edited = 1;
    else
        m_edited = 0;
    if (m_commitState != 0)
        return 0;
    if (markApplied)
        m_appliedFromOutside = 1;
    if (wantSkip && skipped)
    {
        *skipped = 1;
        m_skipNextCommit = 1;
    }
    if (showResultOnly)
        Redisplay();
    return 1;
}

void QXCorePrecisionEdit::PostFinished(WPARAM fallbackId)
{
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->PostMessage(WM_VALUE_FINISHED,
                              m_notifyId != 0 ? static_cast<WPARAM>(m_notifyId) : fallbackId, 0);
}

LRESULT QXCorePrecisionEdit::OnValidateMessage(WPARAM wParam, LPARAM lParam)
{
    if (!g_commitIdle)
        return 0;
    const CString text = WindowText();
    double value = 0;
    if (m_edited)
    {
        if (m_signState == 0)
            UpdateSignState(text, 0);
        CommitTypedText(text, &value, 0);
    }
    else if (m_arrowCommitPending)
        CommitTypedText(text, &value, 0);
    if (m_error)
    {
        if (m_commitState == 3)
            m_commitState = 0;
    }
    else if (m_commitState == 0 || m_commitState == 3)
    {
        if (lParam == 0 || (lParam == 1 && m_notifyOnEnterKeys))
        {
            m_dirty = 0;
            m_edited = 0;
            PostFinished(wParam);
        }
        if (m_commitState == 3)
            m_commitState = 0;
    }
    return m_error;
}

void QXCorePrecisionEdit::OnKillFocus(CWnd* newFocus)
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
    double value = 0;
    if (IsExemptTarget(m_focusTarget))
    {
        m_displayText = WindowText();
        if (m_edited)
            CommitTypedText(m_displayText, &value, 1);
    }
    else if (!m_escapePressed)
    {
        CEdit::OnKillFocus(newFocus);
        if (IsWindowVisible())
            PostMessage(WM_PRECISION_VALIDATE, static_cast<WPARAM>(m_ctrlId), 0);
        return;
    }
    else
    {
        m_escapePressed = 0;
        const CString text = WindowText();
        if (m_edited)
        {
            if (m_signState == 0)
                UpdateSignState(text, 0);
            CommitTypedText(text, &value, 1);
        }
    }
    PostFinished(static_cast<WPARAM>(m_ctrlId));
    CEdit::OnKillFocus(newFocus);
}

int QXCorePrecisionEdit::InvokeEnterHandler(MSG* msg)
{
    return m_entryHandler != nullptr ? m_entryHandler->OnEnterKey(msg) : 0;
}

void QXCorePrecisionEdit::OfferEnterKey(MSG* msg)
{
    if (m_valueEntered == 1)
        InvokeEnterHandler(msg);
    m_valueEntered = 0;
}

BOOL QXCorePrecisionEdit::PreTranslateMessage(MSG* msg)
{
    if (!m_bound || msg == nullptr || msg->hwnd != m_hWnd)
        return FALSE;
    if (msg->message == WM_CHAR)
    {
        const wchar_t ch = static_cast<wchar_t>(msg->wParam);
        if (ch == L'?')
            return FALSE;
        if (!m_shortcutChars.IsEmpty())
        {
            m_shortcutIndex = -1;
            for (int i = 0; i < m_shortcutChars.GetLength(); ++i)
            {
                const wchar_t s = m_shortcutChars[i];
                if (std::towupper(s) != std::towupper(ch))
                    continue;
                int start = 0, end = 0;
                GetSel(start, end);
                if (s == L'-')
                {
                    if (start != 0)
                        continue;
                    m_shortcutIndex = i;
                    if (m_minusShortcutParam != 0 && m_otherShortcutParam != 0 && GetParent() != nullptr)
                        GetParent()->PostMessage(WM_FIELD_SHORTCUT, static_cast<WPARAM>(m_ctrlId),
                                                 m_minusShortcutParam);
                    return TRUE;
                }
                m_shortcutIndex = i;
                if (m_shortcutByCommand == 0 && m_minusShortcutParam != 0 && m_otherShortcutParam != 0)
                {
                    if (GetParent() != nullptr)
                        GetParent()->PostMessage(WM_FIELD_SHORTCUT, static_cast<WPARAM>(m_ctrlId),
                                                 m_otherShortcutParam);
                }
                else if (GetParent() != nullptr)
                    GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(m_ctrlId, 0x400),
                                             reinterpret_cast<LPARAM>(m_hWnd));
                return TRUE;
            }
        }
        m_dirty = m_modified = m_edited = 1;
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
            if (!text.IsEmpty() && !(start == end && end == text.GetLength() && key == VK_DELETE) &&
                !(key == VK_BACK && start == 0 && end == 0))
                m_dirty = m_modified = m_edited = 1;
            return FALSE;
        }
        if (key == VK_RETURN || key == VK_UP || key == VK_DOWN)
        {
            m_inValidation = 1;
            m_arrowKey = 0;
            OnValidateMessage(static_cast<WPARAM>(m_ctrlId), 1);
            m_inValidation = 0;
            if (m_error)
                return TRUE; // the focus stays with the refused entry
            if (key == VK_RETURN)
                OfferEnterKey(msg);
            return FALSE;
        }
        if (key == VK_ESCAPE)
        {
            m_escapePressed = 1;
            return FALSE;
        }
        if ((key == VK_LEFT || key == VK_RIGHT) && m_arrowAtEdge)
        {
            const CString text = WindowText();
            int start = 0, end = 0;
            GetSel(start, end);
            bool validate = false;
            if (!text.IsEmpty())
                validate = (key == VK_RIGHT && end == text.GetLength()) || (key == VK_LEFT && start == 0);
            else
                validate = m_arrowNavigation != 0;
            if (!validate)
                return FALSE;
            m_arrowKey = key;
            if (m_arrowNavigation)
                m_arrowCommitPending = 1;
            m_inValidation = 1;
            OnValidateMessage(static_cast<WPARAM>(m_ctrlId), 0);
            m_inValidation = 0;
            return m_error ? TRUE : FALSE;
        }
        return FALSE;
    }
    if (msg->message == WM_KEYUP && msg->wParam == static_cast<WPARAM>(VK_RETURN))
    {
        if (m_inValidation)
        {
            m_inValidation = 0;
            return TRUE;
        }
        OfferEnterKey(msg);
    }
    return FALSE;
}

void QXCorePrecisionEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (m_mapSymbols && m_hWnd != nullptr)
    {
        SetEditBoxAccess(&kEditAccess);
        String text(WindowText().GetString());
        if (ProcessDecThoCharacters(m_hWnd, text, ch, String(m_decimalSymbol.GetString()),
                                    String(m_thousandsSymbol.GetString()), m_mapSymbols))
            return;
    }
    CEdit::OnChar(ch, repeat, flags);
}

HBRUSH QXCorePrecisionEdit::CtlColor(HDC dc, UINT)
{
    if (!m_customBk)
        return nullptr;
    ::SetBkColor(dc, m_bkColour);
    if (!m_bkBrush)
        m_bkBrush = std::make_unique<CBrush>(m_bkColour);
    return static_cast<HBRUSH>(m_bkBrush->GetSafeHandle());
}
