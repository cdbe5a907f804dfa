#pragma once
// The read-only twin of the numeric entry field: a label showing one value
// of a value type in the job's units, with optional words around it (a
// word for the sign, a side word, a prefix word, a comparison mark, the
// unit name), a placeholder text while there is no value, and a width that
// may follow its text.
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>

class QXCorePrecisionStatic : public CStatic
{
public:
    QXCorePrecisionStatic();
    ~QXCorePrecisionStatic() override;

    // Station types 50 to 52 write their text into m_displayText here; the
    // program-level read-out uses the station formatter.
    virtual void FormatStation(double value, int stationUnitType, int displayOption);

    void Setup(int valueType, unsigned decimals, int keepZeros, int displayOption);
    void SetValue(double value, int kind, int zeroSide);
    int GetValue(double* value, bool* isValue);
    void SetValueType(int type);
    void Refresh();
    void SetText(const CString& text);
    void SetPlaceholderId(int id);
    void SetCustomSignWords(const CString& negativeWord, const CString& positiveWord);
    int SetSignWordMode(bool on);
    int SetSideWordMode(bool on);
    int SetPrefixWordMode(int kind);
    int SetPrefixWordMode2(int kind);
    int SetUnitSuffixMode(bool on);
    int SetCompareMark(int kind);
    int HasDecoration() const;
    // The unit name shown after a distance of valueType in displayOption.
    static CString UnitName(int displayOption, int valueType);

    int m_bound = 0;
    int m_signWordMode = 0;
    int m_sideWordMode = 0;
    int m_prefixWordMode = 0;
    int m_prefixWordMode2 = 0;
    int m_unitSuffixMode = 0;
    int m_compareMark = 0;
    int m_markReserved = 0;
    int m_decorated = 0;
    int m_zeroSide = -1;
    int m_valueType = 10;
    double m_value = 9999999999.0;
    CString m_displayText;
    int m_decimals = 0;
    int m_stationUnitType = 30;
    int m_keepZeros = 1;
    int m_fitWidth = 0;
    int m_displayOption = -1;
    CString m_prefix;
    CString m_suffix;
    CString m_customNegativeWord;
    CString m_customPositiveWord;
    int m_customWords = 0;
    double m_snapStep = 0;
    int m_placeholderId = 0;
    int m_axisNames = 0;
    int m_hemisphereAsSign = 0;
    int m_latHemisphere = 0;
    int m_lonHemisphere = 0;
    int m_zeroThreshold = -1;
    int m_margin = 1;
    int m_unitSystem = 0;

protected:
    void ResetMembers();
    void BuildText();
    void Decorate(int displayOption);
    void Show();
    void FitAndShow();
    int UpdateDecorated();

    DECLARE_MESSAGE_MAP()
};
