#pragma once
// The entry field of a point name. The user types the name of a stored
// point, or a reference form; when the entry ends (focus loss, Enter) the
// program-level lookup finds the point, the field keeps its coordinates,
// description and store, and tells the screen (message 1174). The previous
// point stays beside the current one so that screens can tell what changed.
// Names are limited in length and, with numeric point ids, to digits.
#include <core/entry/PointRecords.h>
#include <cstdint>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>
#include <ui/controls/QXCorePrecisionEdit.h>

constexpr UINT WM_POINT_VALIDATE = 0x4C9;

class QXCorePointIDEdit : public CEdit
{
public:
    QXCorePointIDEdit();
    ~QXCorePointIDEdit() override;

    // ---- Hooks of the program-level field; the core does nothing. ----
    virtual int KeepsFocusEntry(CWnd* newFocus, int* heldOut);
    virtual int GetPointIdMode();
    virtual void LookupPoint(CWnd* dialog, CrdPoint* point, int* result, int* storeIndex, int allowNew,
                             int lookupParam, void* lookupContext, intptr_t clearWhenNotFound, int strict,
                             int* handledOut);
    virtual void OnPointCommitted(CString* text, int* storeIndex, CrdPoint* point);

    int Setup(CWnd* dialog, int ctrlId, int maxLength, int allowNew, const char* exemptIds, int checkChars);
    void SetPoint(CrdPoint* point, int storeIndex, int lookup);
    void SetPointByName(PointId* name);
    void Clear();
    int ApplyPoint(CrdPoint* point, int storeIndex, int lookup);
    int GetPointRecord(CrdPoint* point, int* storeIndex, bool* isEmpty);
    int ResolvePoint(CrdPoint* point, int* storeIndex);
    int ValidatePoint(int force);
    int IsEdited() const { return m_edited; }
    void EnableField(int state);
    // 1 first pattern with a numeric inner name, 2 second pattern with a
    // non-empty one, 0 not a reference.
    int ReferenceKind(const CString& text) const;

    static void NormalizePointText(int maxLength, CString* text, bool trimRight, bool trimLeft);
    void LimitReferenceText(int maxLength, CString* text, bool trimRight, bool trimLeft) const;
    static int MakePointName(int maxLength, CrdPoint* point, const char* text, bool names);
    // The application-wide switch that turns reference forms off.
    static void SetReferencesOff(int off);

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newFocus);
    LRESULT OnValidateMessage(WPARAM wParam, LPARAM lParam);

    int m_companionId1 = 0;
    int m_companionId2 = 0;
    int m_unusedNumber = 0;
    CString m_unusedText;
    PrecisionEntryHandler* m_entryHandler = nullptr;
    int m_valueEntered = 0;
    int m_focusHeld = 0;
    int m_alwaysNotify = 0;
    void* m_lookupContext = nullptr;
    int m_dirty = 0;
    int m_savedDirty = 0;
    int m_bound = 0;
    int m_ctrlId = 0;
    CWnd* m_dialog = nullptr;
    CString m_idText;
    int m_escapePressed = 0;
    int m_inValidation = 0;
    CString m_exemptIds;
    int m_edited = 0;
    int m_error = 0;
    int m_commitState = 0;
    CString m_refPattern1;
    CString m_refPattern2;
    double m_east = 9999999999.0;
    double m_north = 9999999999.0;
    double m_elevation = 9999999999.0;
    int m_storeIndex = -1;
    int m_savedStoreIndex = -1;
    int m_allowNew = 0;
    int m_checkChars = 0;
    int m_pointIdMode = -1;
    int m_lookupParam = 0;
    CString m_description;
    int m_lastErrorValue = 0;
    int m_notifyOnEnter = 1;
    int m_secondPass = 0;
    intptr_t m_clearWhenNotFound = 0;
    HWND m_focusTarget = nullptr;
    CString m_shownText;
    CString m_prevDescription;
    double m_prevEast = 9999999999.0;
    double m_prevNorth = 9999999999.0;
    double m_prevElevation = 9999999999.0;
    int m_prevStoreIndex = -1;
    int m_maxLength = 0;

protected:
    void ResetMembers();
    void ClearPrevious();
    void TakeRecord(const CrdPoint& point, int storeIndex);
    void CommitPointText(const CString& text, int storeIndex, int notify, int strict);
    CString LimitName(const CString& name) const;
    // Emptied when program code sets a name the field could never take.
    CString SanitizeSetName(const CString& name) const;
    bool IsExemptTarget(HWND target) const;
    CString WindowText() const;
    void ShowText(const CString& text);
    void PostFinished(WPARAM wParam, LPARAM lParam);
    // Whether the text left would be refused under the character rules.
    bool RefusedResult(const CString& text) const;

    DECLARE_MESSAGE_MAP()
};
