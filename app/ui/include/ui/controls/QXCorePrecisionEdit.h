#pragma once
// The program's numeric entry field. It holds one value of a value type
// (angles, vertical angles, lengths and coordinates, slopes, stations, whole
// and decimal numbers, latitudes and longitudes), shows it in the job's
// units, parses what the user types when the entry ends (focus loss, Enter,
// Up, Down, arrows at the text's edges), range-checks it, shows it again in
// its canonical form and tells the screen (message 1174) that a value was
// finished. The hooks after the edit's own operations let the program-level
// field add companion buttons, stations and questions to the user.
#include <core/entry/ValueEntry.h>
#include <memory>
#include <platform/framework/Controls.h>
#include <platform/framework/GdiObject.h>
#include <platform/framework/String.h>

constexpr UINT WM_PRECISION_VALIDATE = 0x4C8;
constexpr UINT WM_VALUE_FINISHED = 0x496;
constexpr UINT WM_FIELD_SHORTCUT = 0x60F;

// Program code that answers the Enter key after an entry and reports the
// parsers' errors in place of their own message.
class PrecisionEntryHandler : public EntryErrorReporter
{
public:
    virtual int OnEnterKey(MSG* msg) = 0;
};

class QXCorePrecisionEdit : public CEdit
{
public:
    QXCorePrecisionEdit();
    ~QXCorePrecisionEdit() override;

    // ---- Hooks of the program-level field; the core does nothing. ----
    virtual int KeepsFocusEntry(CWnd* newFocus, int* heldOut);
    virtual void OnBeforeSetValue(double value, int kind);
    virtual void OnHemisphereChanged(int code);
    virtual void OnRangeContext();
    virtual void FormatStation(int decimals, double value, int stationStep, CString* text, int type,
                               int displayOption, unsigned char stationFlag, int reserved);
    virtual int GetHemisphereKind();
    virtual void OnValueCommitted(CString* text, CString* scratch, void* scratch2, int final, double value);
    virtual void OnStationParsed(int error, double* value);
    virtual int CheckStation(int before, double* value);
    virtual void AdjustStation(double* value, CString* scratch, void* scratch2, int quiet);
    virtual int OnOutOfRange(int* code, double* value, int allowSpecial, int* acceptAll);
    virtual void OnEnable(int ctrlId, int state, int reserved);

    // ---- Binding and settings ----
    int Setup(CWnd* dialog, int ctrlId, int valueType, unsigned decimals, const char* exemptIds,
              int keepZeros, int displayOption);
    int SetRange(double min, double max, int extra1, int extra2, int extra3, int extra4, bool allowSpecial,
                 bool allowEmpty);
    void SetForbiddenValue(double value, void* context);
    void SetSignModeNE(bool on);
    void SetSignModeEN(bool on);
    void SetDecimals(unsigned n);
    void SetValueType(int type);
    void EnableField(int state);

    // ---- Value access ----
    void SetValue(double value, int kind);
    void SetValueWithBearingOption(double value, int option);
    int GetValue(double* value, bool* isEmpty);
    BOOL HasSignState() const { return m_signState != 0; }
    void ClearSignState() { m_signState = 0; }
    void GetValueText(CString* text, bool fromValue, bool raw);
    void FormatValueText(double value, CString* text, int hemisphere);
    void ClearAndShowText(const CString& text);
    void Redisplay();
    int IsModified() const { return m_modified; }
    void ResetModified() { m_modified = 0; }
    int IsFocusHeld() const { return m_focusHeld == 1; }
    void ClearFocusHeld() { m_focusHeld = 0; }
    void CancelSkipCommit() { m_skipNextCommit = 0; }
    char GetShortcutChar() const;

    // ---- Entry and validation ----
    int ParseValue(double* value, int* hemisphere);
    int Validate(int force, int fromFocusLoss);
    int ApplyText(const CString& text, int wantSkip, int* skipped, int markApplied, int updateSign,
                  int showResultOnly);
    void UpdateSignState(const CString& text, int second);
    // The entry handler's answer to the Enter key; 0 without a handler.
    int InvokeEnterHandler(MSG* msg = nullptr);
    // 0 passes; 1 outside the range, 2 on an excluded bound, 3 the forbidden value.
    int CheckRange(double value) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newFocus);
    LRESULT OnValidateMessage(WPARAM wParam, LPARAM lParam);
    HBRUSH CtlColor(HDC dc, UINT ctlColor);

    // The application-wide entry settings handed to the parsers unchanged.
    static void SetEntrySettings(int distanceUnit, int northAzimuth, PointLookup* primary,
                                 PointLookup* secondary);
    // The application-wide switch that lets the special value through the range check.
    static void SetSpecialSwitch(int on);
    static int SpecialSwitch();
    // 1 except while a commit runs.
    static int CommitIdle();

    int m_skipNextCommit = 0;
    int m_appliedFromOutside = 0;
    int m_companionId1 = 0;
    int m_companionId2 = 0;
    int m_customBk = 0;
    COLORREF m_bkColour = RGB(255, 255, 255);
    PrecisionEntryHandler* m_entryHandler = nullptr;
    int m_focusHeld = 0;
    std::unique_ptr<CBrush> m_bkBrush;
    int m_valueEntered = 0;
    CString m_decimalSymbol;
    CString m_thousandsSymbol;
    int m_mapSymbols = 0;
    int m_edited = 0;
    int m_bound = 0;
    int m_ctrlId = 0;
    int m_notifyId = 0;
    int m_valueType = 10;
    int m_noAngleOffset = 0;
    CWnd* m_dialog = nullptr;
    double m_value = kEntryUnsetValue;
    CString m_displayText;
    int m_decimals = 0;
    int m_escapePressed = 0;
    int m_inValidation = 0;
    int m_displayOption = -1;
    int m_keepZeros = 1;
    CString m_exemptIds;
    // Exempt for every set-up of the field.
    CString m_fixedExemptIds;
    int m_modified = 0;
    int m_signState = 0;
    int m_error = 0;
    int m_commitState = 0;
    int m_coordSignMode = 0;
    int m_parserFlag = 0;
    CString m_keywords;
    int m_stationStep = 30;
    CString m_shortcutChars;
    int m_minusShortcutParam = 0;
    int m_otherShortcutParam = 0;
    int m_shortcutIndex = -1;
    int m_rangePending = 0;
    int m_arrowAtEdge = 0;
    int m_arrowNavigation = 0;
    int m_bearingAxisOption = 0;
    int m_stripSlopeSuffix = 0;
    int m_notifyOnEnterKeys = 1;
    int m_dirty = 0;
    int m_shortcutByCommand = 0;
    int m_rangeExtra[4] = {0, -1, 0, -1};
    void* m_forbiddenContext = nullptr;
    int m_exclusiveBounds = 0;
    int m_secondPass = 0;
    int m_arrowKey = 0;
    int m_hemisphereAsSign = 0;
    int m_latHemisphere = 0;
    int m_lonHemisphere = 0;
    int m_rangeSet = 0;
    double m_min = 0;
    double m_max = 0;
    int m_allowEmpty = 0;
    int m_forbiddenSet = 0;
    double m_forbiddenValue = 98765432.1;
    int m_allowSpecial = 0;
    double m_specialValue = 98765432.1;
    int m_parseGroupSuffix = 0;
    int m_groupNumber = 0;
    HWND m_focusTarget = nullptr;
    double m_snapStep = 0;
    unsigned char m_stationFlag = 0;
    int m_arrowCommitPending = 0;
    int m_forceValue = 0;
    int m_busy = 0;

protected:
    void ResetMembers();
    void BuildDisplayText();
    void FormatInto(double value, CString* text, int hemisphere, int* codeOut);
    // Parses text by type; answers the value (9999999999.0 on failure) and sets *error.
    double ParseTyped(CString text, int* error, int quiet, int* hemisphere);
    void CommitTypedText(const CString& text, double* value, int quiet);
    bool IsExemptTarget(HWND target) const;
    CString WindowText() const;
    void ShowText(const CString& text);
    void PostFinished(WPARAM fallbackId);
    void OfferEnterKey(MSG* msg);

    DECLARE_MESSAGE_MAP()
};
