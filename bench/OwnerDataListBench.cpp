// Paging down an owner-data list of 50,000 rows: each page key scrolls, the
// columns are sized again to the rows shown and the page is painted.
#include <benchmark/benchmark.h>
#include <platform/controls/ListView.h>
#include <platform/harness/ScreenHarness.h>
#include <string>
#include <ui/controls/QXCoreListCtrl.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class PointListScreen : public CSimpleDialog
{
public:
    PointListScreen() : CSimpleDialog() {}
    BOOL OnInitDialog() override
    {
        InitDialogWithTitleText(CString(L"Points"));
        list.SubclassDlgItem(1001, this);
        FinishInitDialog();
        return TRUE;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT))
        {
            const int row = info->item.iItem;
            const std::wstring text = info->item.iSubItem == 0 ? L"P" + std::to_wstring(row + 1)
                                                               : std::to_wstring(1000.0 + row * 0.125);
            wcsncpy(info->item.pszText, text.c_str(), static_cast<size_t>(info->item.cchTextMax - 1));
            info->item.pszText[info->item.cchTextMax - 1] = 0;
            return TRUE;
        }
        return CSimpleDialog::OnNotify(wParam, lParam, result);
    }
    QXCoreListCtrl list;
};

void BM_OwnerDataListPageDown50000(benchmark::State& state)
{
    ScreenHarness harness(ScreenConfiguration{480, 800, 192});
    DialogTemplate layout;
    layout.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    layout.cx = 160;
    layout.cy = 200;
    layout.items.push_back(
        {L"SysListView32", 1001, L"", 0,
         WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 2, 2, 156,
         190});
    PointListScreen screen;
    if (!screen.CreateIndirect(&layout, nullptr))
    {
        state.SkipWithError("screen not made");
        return;
    }
    QXCoreListCtrl& list = screen.list;
    list.InsertColumn(0, L"Point", LVCFMT_LEFT, 40);
    list.InsertColumn(1, L"North", LVCFMT_RIGHT, 40);
    list.InsertColumn(2, L"East", LVCFMT_RIGHT, 40);
    list.SetItemCount(50000, TRUE);
    harness.RunUntilIdle();
    MSG key{list.m_hWnd, WM_KEYDOWN, VK_NEXT, 0, 0, {}};
    long pages = 0;
    for (auto _ : state)
    {
        if (list.HandleScrollKey(&key, 0, 0, 0, 0) != 0)
        {
            state.PauseTiming();
            list.EnsureVisible(0, FALSE);
            harness.RunUntilIdle();
            state.ResumeTiming();
            continue;
        }
        ::SendMessageW(list.m_hWnd, WM_KEYUP, VK_NEXT, 0);
        ::UpdateWindow(list.m_hWnd);
        ++pages;
    }
    state.counters["pages"] = static_cast<double>(pages);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
BENCHMARK(BM_OwnerDataListPageDown50000)->Unit(benchmark::kMillisecond);
} // namespace
