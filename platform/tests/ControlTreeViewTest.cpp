// The tree view: insertion order, navigation, selection and expansion
// notifications, deletion, keys and taps, and its picture.
#include "ControlTestSupport.h"
#include "GdiTestSupport.h"

#include <platform/controls/TreeView.h>

namespace
{
constexpr int kTree = 300;

HTREEITEM Add(HWND tree, HTREEITEM parent, const wchar_t* text, LPARAM param = 0, HTREEITEM after = TVI_LAST)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM Next(HWND tree, UINT relation, HTREEITEM item = nullptr)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::wstring TextOf(HWND tree, HTREEITEM item)
{
    wchar_t buffer[64] = {};
    TVITEMW it{};
    it.mask = TVIF_TEXT;
    it.hItem = item;
    it.pszText = buffer;
    it.cchTextMax = 64;
    return SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)) ? buffer : L"<none>";
}

// Records the items that selection notifications carry.
struct SelectionLog
{
    std::vector<std::pair<HTREEITEM, HTREEITEM>> changed; // old, new
    std::vector<UINT> actions;
    bool refuseChanging = false;
    bool refuseExpanding = false;
};

void Watch(SpyParent& spy, SelectionLog& log)
{
    spy.hook = [&log](UINT message, WPARAM, LPARAM lParam, bool* handled) -> LRESULT
    {
        if (message != WM_NOTIFY)
            return 0;
        const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        if (nm->hdr.code == TVN_SELCHANGINGW && log.refuseChanging)
        {
            *handled = true;
            return 1;
        }
        if (nm->hdr.code == TVN_ITEMEXPANDINGW && log.refuseExpanding)
        {
            *handled = true;
            return 1;
        }
        if (nm->hdr.code == TVN_SELCHANGEDW)
        {
            log.changed.emplace_back(nm->itemOld.hItem, nm->itemNew.hItem);
            log.actions.push_back(nm->action);
        }
        return 0;
    };
}

class TreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterControlClasses();
        tree =
            spy.Create(WC_TREEVIEW, L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                       kTree, 0, 0, 160, 120);
        ASSERT_NE(tree, nullptr);
        job = Add(tree, TVI_ROOT, L"Job", 1);
        points = Add(tree, job, L"Points", 2);
        p1 = Add(tree, points, L"P1", 3);
        p2 = Add(tree, points, L"P2", 4);
        lines = Add(tree, job, L"Lines", 5);
        other = Add(tree, TVI_ROOT, L"Other", 6);
        Watch(spy, log);
    }
    SpyParent spy;
    SelectionLog log;
    HWND tree = nullptr;
    HTREEITEM job{}, points{}, p1{}, p2{}, lines{}, other{};
};

TEST_F(TreeViewTest, InsertionOrderAndRelations)
{
    HTREEITEM first = Add(tree, points, L"P0", 0, TVI_FIRST);
    HTREEITEM sorted = Add(tree, points, L"p15", 0, TVI_SORT);
    HTREEITEM afterP1 = Add(tree, points, L"P1a", 0, p1);
    std::vector<std::wstring> order;
    for (HTREEITEM i = Next(tree, TVGN_CHILD, points); i; i = Next(tree, TVGN_NEXT, i))
        order.push_back(TextOf(tree, i));
    EXPECT_EQ(order, (std::vector<std::wstring>{L"P0", L"P1", L"P1a", L"p15", L"P2"}));
    (void)first;
    (void)sorted;
    (void)afterP1;
    EXPECT_EQ(Next(tree, TVGN_ROOT), job);
    EXPECT_EQ(Next(tree, TVGN_NEXT, job), other);
    EXPECT_EQ(Next(tree, TVGN_PREVIOUS, other), job);
    EXPECT_EQ(Next(tree, TVGN_PARENT, p2), points);
    EXPECT_EQ(Next(tree, TVGN_PARENT, job), nullptr);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 9);
    // A parent that is not an item refuses the insertion.
    EXPECT_EQ(Add(tree, reinterpret_cast<HTREEITEM>(intptr_t{999}), L"x"), nullptr);
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = lines;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 5);
    // A text longer than the buffer is cut and terminated.
    wchar_t small[3] = {L'x', L'x', L'x'};
    item.mask = TVIF_TEXT;
    item.pszText = small;
    item.cchTextMax = 3;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::wstring(small), L"Li");
}

TEST_F(TreeViewTest, SelectionNotifiesAndCanBeRefused)
{
    EXPECT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(p2)));
    EXPECT_EQ(Next(tree, TVGN_CARET), p2);
    // Selecting a hidden item opened its ancestors.
    TVITEMW state{};
    state.mask = TVIF_STATE;
    state.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    state.hItem = points;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(state.state, TVIS_EXPANDED);
    state.hItem = p2;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(state.state, TVIS_SELECTED);

    log.refuseChanging = true;
    EXPECT_FALSE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(other)));
    EXPECT_EQ(Next(tree, TVGN_CARET), p2);
    log.refuseChanging = false;
    ASSERT_EQ(log.changed.size(), 1u);
    EXPECT_EQ(log.changed[0], std::make_pair(HTREEITEM{}, p2));
    EXPECT_EQ(log.actions[0], TVC_UNKNOWN);
    EXPECT_EQ(spy.Of(WM_NOTIFY).back(), Ntf(kTree, TVN_SELCHANGINGW));

    // Collapsing the parent of the selection moves it to that parent.
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(points)));
    EXPECT_EQ(Next(tree, TVGN_CARET), points);
    // Deleting the selected item moves it to the next sibling.
    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(points)));
    EXPECT_EQ(Next(tree, TVGN_CARET), lines);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(TextOf(tree, p1), L"<none>");
    // Deleted children each got TVN_DELETEITEM.
    int deleted = 0;
    for (const auto& e : spy.Of(WM_NOTIFY))
        deleted += e.code == static_cast<int>(TVN_DELETEITEMW);
    EXPECT_EQ(deleted, 3);
}

TEST_F(TreeViewTest, ExpandNotifiesAndRefusalKeepsState)
{
    spy.Clear();
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(job)));
    EXPECT_EQ(spy.Of(WM_NOTIFY),
              (std::vector<SpyEvent>{Ntf(kTree, TVN_ITEMEXPANDINGW), Ntf(kTree, TVN_ITEMEXPANDEDW)}));
    // An item without children cannot expand.
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(lines)));
    log.refuseExpanding = true;
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(job)));
    EXPECT_EQ(Next(tree, TVGN_NEXTVISIBLE, job), points);
    log.refuseExpanding = false;
    EXPECT_EQ(Next(tree, TVGN_NEXTVISIBLE, points), lines);
    EXPECT_EQ(Next(tree, TVGN_LASTVISIBLE), other);
}

TEST_F(TreeViewTest, KeysWalkTheVisibleItems)
{
    SetFocus(tree);
    struct Step
    {
        int key;
        HTREEITEM* expected;
    } steps[] = {
        {VK_DOWN, &job},     // nothing selected: the first
        {VK_RIGHT, &job},    // expands
        {VK_RIGHT, &points}, // to the first child
        {VK_RIGHT, &points}, // expands
        {VK_DOWN, &p1},      {VK_END, &other},  {VK_UP, &lines},
        {VK_HOME, &job},     {VK_LEFT, &job},   // collapses
        {VK_DOWN, &other},   {VK_LEFT, &other}, // a root without children stays
    };
    for (const auto& s : steps)
    {
        PressKey(tree, s.key);
        EXPECT_EQ(Next(tree, TVGN_CARET), *s.expected) << "key " << s.key;
    }
    EXPECT_EQ(log.actions.front(), TVC_BYKEYBOARD);
    spy.Clear();
    PressKey(tree, VK_RETURN);
    EXPECT_EQ(spy.Of(WM_NOTIFY).back(), Ntf(kTree, NM_RETURN));
}

TEST_F(TreeViewTest, TapsSelectAndToggleAndPictureShowsTheTree)
{
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(job));
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = points;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    ClickAt(tree, r.left + 3, (r.top + r.bottom) / 2);
    EXPECT_EQ(Next(tree, TVGN_CARET), points);
    EXPECT_EQ(log.actions.back(), TVC_BYMOUSE);
    // The +/- box beside the label toggles without selecting.
    TVHITTESTINFO hit{};
    hit.pt = POINT{r.left - 8, (r.top + r.bottom) / 2};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))),
              points);
    EXPECT_EQ(hit.flags, TVHT_ONITEMBUTTON);
    ClickAt(tree, hit.pt.x, hit.pt.y);
    EXPECT_EQ(Next(tree, TVGN_NEXTVISIBLE, points), p1);
    EXPECT_EQ(Next(tree, TVGN_CARET), points);
    PumpMessages();

    Canvas canvas(160, 120);
    SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
    ExpectMatchesGolden(canvas.bitmap(), "tree_view");
}
} // namespace
