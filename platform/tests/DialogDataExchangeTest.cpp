// Dialog data exchange as tables of cases: texts and numbers both ways,
// check boxes, radio groups, combo-box rows, attaching control objects, and
// notifications held back while the exchange runs.
#include "FrameworkTestSupport.h"

#include <cmath>
#include <platform/framework/DataExchange.h>
#include <platform/framework/Dialog.h>

using namespace fwtest;

namespace
{
// A stand-in combo box that keeps its selected row (CB_GETCURSEL,
// CB_SETCURSEL) in GWLP_USERDATA.
constexpr const wchar_t* kCombo = L"TestCombo";
LRESULT ComboProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == 0x0147) // CB_GETCURSEL
        return GetWindowLongPtrW(h, GWLP_USERDATA);
    if (m == 0x014E) // CB_SETCURSEL
    {
        SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(static_cast<int>(w)));
        return static_cast<int>(w);
    }
    return DefWindowProcW(h, m, w, l);
}

// A field that tells its parent about every text change, as an edit does.
constexpr const wchar_t* kNotifying = L"TestNotifyingField";
LRESULT NotifyingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    LRESULT r = DefWindowProcW(h, m, w, l);
    if (m == WM_SETTEXT)
        SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), 0x300),
                     reinterpret_cast<LPARAM>(h));
    return r;
}

class ExchangeDialog : public CDialog
{
public:
    std::function<void(CDataExchange*)> exchange;
    int changes = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exchange)
            exchange(pDX);
    }
    void OnFieldChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ExchangeDialog, CDialog)
ON_EN_CHANGE(30, &ExchangeDialog::OnFieldChange)
END_MESSAGE_MAP()

class DialogDataExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClasses();
        static bool registered = []
        {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &ComboProc;
            wc.lpszClassName = kCombo;
            RegisterClassW(&wc);
            wc.lpfnWndProc = &NotifyingProc;
            wc.lpszClassName = kNotifying;
            RegisterClassW(&wc);
            return true;
        }();
        (void)registered;
        auto radio = [](unsigned id, DWORD extra)
        { return Item(WC_BUTTON, id, BS_AUTORADIOBUTTON | extra, L"R"); };
        t_ = Popup({Field(10), Item(WC_BUTTON, 11, BS_AUTO3STATE | WS_TABSTOP, L"C"), radio(20, WS_GROUP),
                    radio(21, 0), Item(WC_STATIC, 22, 0, L"between"), radio(23, 0), Field(24, WS_GROUP),
                    Item(kCombo, 25, WS_TABSTOP), Item(kNotifying, 30, WS_TABSTOP)});
        ASSERT_TRUE(dlg_.CreateIndirect(&t_, nullptr));
    }
    void TearDown() override
    {
        dlg_.DestroyWindow();
        Pump();
    }
    std::wstring Text(int id)
    {
        std::wstring s;
        dlg_.GetDlgItemText(id, s);
        return s;
    }
    DialogTemplate t_;
    ExchangeDialog dlg_;
};
} // namespace

TEST_F(DialogDataExchange, NumbersAndTextsReadBackOrFail)
{
    struct Case
    {
        const wchar_t* text;
        bool intOk;
        int intValue;
        bool uintOk;
        bool doubleOk;
        double doubleValue;
    };
    const Case cases[] = {
        {L"42", true, 42, true, true, 42.0},
        {L"  -7 ", true, -7, false, true, -7.0},
        {L"2147483647", true, 2147483647, true, true, 2147483647.0},
        {L"2147483648", false, 0, true, true, 2147483648.0},
        {L"4294967296", false, 0, false, true, 4294967296.0},
        {L"1.5", false, 0, false, true, 1.5},
        {L"1e3", false, 0, false, true, 1000.0},
        {L"12abc", false, 0, false, false, 0.0},
        {L"", false, 0, false, false, 0.0},
        {L"nan", false, 0, false, false, 0.0},
    };
    for (const Case& c : cases)
    {
        dlg_.SetDlgItemText(10, c.text);
        int i = -1;
        UINT u = 77;
        double d = -1.0;
        std::wstring s;
        dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 10, i); };
        EXPECT_EQ(c.intOk, dlg_.UpdateData(TRUE) != 0) << "int " << c.text;
        EXPECT_EQ(c.intOk ? c.intValue : -1, i) << "a failed read leaves the member";
        dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 10, u); };
        EXPECT_EQ(c.uintOk, dlg_.UpdateData(TRUE) != 0) << "uint " << c.text;
        dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 10, d); };
        EXPECT_EQ(c.doubleOk, dlg_.UpdateData(TRUE) != 0) << "double " << c.text;
        if (c.doubleOk)
            EXPECT_DOUBLE_EQ(c.doubleValue, d);
        dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 10, s); };
        EXPECT_TRUE(dlg_.UpdateData(TRUE));
        EXPECT_EQ(c.text, s);
    }
    // A failure stops the exchange: later members keep their values and the
    // failing control has the focus.
    dlg_.SetDlgItemText(10, L"bad");
    dlg_.SetDlgItemText(24, L"5");
    int first = 1, second = 2;
    dlg_.exchange = [&](CDataExchange* pDX)
    {
        DDX_Text(pDX, 10, first);
        DDX_Text(pDX, 24, second);
    };
    EXPECT_FALSE(dlg_.UpdateData(TRUE));
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, second);
    EXPECT_EQ(10, ::GetDlgCtrlID(::GetFocus()));
}

TEST_F(DialogDataExchange, MembersShowInTheirControls)
{
    int i = -12;
    double d = 0.1;
    std::wstring s = L"Point 7";
    dlg_.exchange = [&](CDataExchange* pDX)
    {
        DDX_Text(pDX, 10, i);
        DDX_Text(pDX, 24, d);
        DDX_Text(pDX, 30, s);
    };
    ASSERT_TRUE(dlg_.UpdateData(FALSE));
    EXPECT_EQ(L"-12", Text(10));
    EXPECT_EQ(L"0.1", Text(24));
    EXPECT_EQ(L"Point 7", Text(30));
    // The shown text reads back to the same double.
    double back = 0;
    d = 1.0 / 3.0;
    dlg_.exchange = [&](CDataExchange* pDX)
    {
        if (!pDX->m_bSaveAndValidate)
            DDX_Text(pDX, 24, d);
        else
            DDX_Text(pDX, 24, back);
    };
    dlg_.UpdateData(FALSE);
    dlg_.UpdateData(TRUE);
    EXPECT_LE(std::fabs(back - d), 1e-15);
}

TEST_F(DialogDataExchange, CheckRadioAndComboBothWays)
{
    struct Case
    {
        int check;
        int radio;
        int combo;
    };
    const Case cases[] = {
        {BST_CHECKED, 0, 3}, {BST_UNCHECKED, 2, -1}, {BST_INDETERMINATE, 1, 0}, {BST_UNCHECKED, -1, 5}};
    for (const Case& c : cases)
    {
        int check = c.check, radio = c.radio, combo = c.combo;
        dlg_.exchange = [&](CDataExchange* pDX)
        {
            DDX_Check(pDX, 11, check);
            DDX_Radio(pDX, 20, radio);
            DDX_CBIndex(pDX, 25, combo);
        };
        ASSERT_TRUE(dlg_.UpdateData(FALSE));
        // The radio group is the three buttons; the static between them
        // does not count, the field after the next WS_GROUP ends it.
        EXPECT_EQ(c.radio == 0 ? 1u : 0u, dlg_.IsDlgButtonChecked(20));
        EXPECT_EQ(c.radio == 1 ? 1u : 0u, dlg_.IsDlgButtonChecked(21));
        EXPECT_EQ(c.radio == 2 ? 1u : 0u, dlg_.IsDlgButtonChecked(23));
        check = radio = combo = 99;
        ASSERT_TRUE(dlg_.UpdateData(TRUE));
        EXPECT_EQ(c.check, check);
        EXPECT_EQ(c.radio, radio);
        EXPECT_EQ(c.combo, combo);
    }
}

TEST_F(DialogDataExchange, ControlObjectsAttachOnceAndNotificationsWaitForTheExchange)
{
    CWnd field;
    int calls = 0;
    dlg_.exchange = [&](CDataExchange* pDX)
    {
        ++calls;
        DDX_Control(pDX, 10, field);
    };
    dlg_.UpdateData(FALSE);
    dlg_.UpdateData(FALSE);
    EXPECT_EQ(2, calls);
    EXPECT_EQ(::GetDlgItem(dlg_.m_hWnd, 10), field.m_hWnd);
    EXPECT_EQ(&field, CWnd::FromHandlePermanent(field.m_hWnd));
    field.UnsubclassWindow();

    std::wstring text = L"changed";
    dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 30, text); };
    dlg_.UpdateData(FALSE);
    EXPECT_EQ(0, dlg_.changes) << "the exchange's own changes are not reported to the screen";
    dlg_.SetDlgItemText(30, L"typed");
    EXPECT_EQ(1, dlg_.changes);
}
