#include <core/data/ListEntries.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

TEST(ListEntries, ChoiceListBoundsAndModelNumbers)
{
    ChoiceList list;
    EXPECT_FALSE(list.AddItem(String("neg"), -1));
    for (int i = 0; i < ChoiceList::kCapacity; ++i)
        ASSERT_TRUE(list.AddItem(String(std::to_string(i).c_str()), i));
    EXPECT_FALSE(list.AddItem(String("25th"), 1));
    EXPECT_EQ(list.GetCount(), 24);
    EXPECT_EQ(list.GetValue(23), 23);

    EXPECT_EQ(ModelNumberIndex(2005), 5);
    EXPECT_EQ(ModelNumberSubtype(2005), 2);
}

TEST(ListEntries, CopiesKeepWhatTheyOwn)
{
    InstrumentConfigEntry config;
    std::wstring longName(3000, L'a');
    config.SetName(longName.c_str());
    EXPECT_EQ(std::wcslen(config.GetName()), 1024u);
    config.m_value1 = 7;
    std::unique_ptr<SimpleElement> configCopy(config.NewCopy());
    EXPECT_EQ(static_cast<InstrumentConfigEntry*>(configCopy.get())->m_value1, 7u);

    TextListEntry entry;
    int payload = 3;
    entry.m_data = &payload;
    entry.m_text1 = String("a");
    entry.m_text2 = String("b");
    entry.m_text3 = String("c");
    entry.m_flag2 = 1;
    std::unique_ptr<SimpleElement> copy(entry.NewCopy());
    auto* e = static_cast<TextListEntry*>(copy.get());
    EXPECT_EQ(e->m_data, &payload);
    EXPECT_EQ(e->m_text2, String("b"));
    EXPECT_TRUE(e->m_text3.IsEmpty());
    EXPECT_EQ(e->m_flag2, 1);
}
