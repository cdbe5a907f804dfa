#include <atomic>
#include <basekit/Errors.h>
#include <basekit/SimpleCache.h>
#include <basekit/SimpleList.h>
#include <basekit/String.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyvant-cache-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<unsigned char> Bytes(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>((i * 31 + seed) & 0xFF);
    return v;
}

std::string AsString(const std::vector<unsigned char>& v)
{
    return std::string(v.begin(), v.end());
}

class CacheTest : public ::testing::Test
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override { g_errors->FlushErrors(); }
    TempDir tmp;
};
} // namespace

TEST_F(CacheTest, SimpleCacheFillsToCapacityAndRefusesMore)
{
    unsigned char buffer[10];
    SimpleCache cache(buffer, sizeof buffer);
    EXPECT_TRUE(cache.IsValid());
    const unsigned char data[] = "abcdefghij";
    EXPECT_EQ(cache.Add(data, 6), 0);
    EXPECT_EQ(cache.Add(data + 6, 4), 0);
    EXPECT_EQ(cache.BytesCached(), 10u);
    EXPECT_EQ(cache.Add(data, 1), 161);
    EXPECT_EQ(cache.Add(data, 0xFFFFFFFFu), 161); // no wrap-around of fill + n
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), "abcdefghij");

    cache.Flush();
    EXPECT_EQ(cache.BytesCached(), 0u);
    SimpleCache none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Add(data, 1), 161);
    EXPECT_EQ(none.Add(data, 0), 0);
}

TEST_F(CacheTest, SimpleCacheFlushToStream)
{
    unsigned char buffer[16];
    SimpleCache cache(buffer, sizeof buffer);
    std::string path = tmp.file("stream.bin");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cache.FlushToFile(f), 0); // nothing cached, nothing written
    const unsigned char data[] = "12345";
    cache.Add(data, 5);
    EXPECT_EQ(cache.FlushToFile(f), 0);
    EXPECT_EQ(cache.BytesCached(), 0u);
    std::fclose(f);
    EXPECT_EQ(ReadAll(path), "12345");

    // A stream that cannot take the bytes: 24 recorded, the cache emptied.
    f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    cache.Add(data, 5);
    EXPECT_EQ(cache.FlushToFile(f), 24);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 24);
    EXPECT_EQ(cache.BytesCached(), 0u);
    std::fclose(f);
    cache.Add(data, 5);
    EXPECT_EQ(cache.FlushToFile(nullptr), 24);
}

TEST_F(CacheTest, FileCacheWritesInOrderAndOverflowsStraightToTheFile)
{
    SimpleFileCache cache;
    const std::vector<unsigned char> small = Bytes(100, 1);
    EXPECT_EQ(cache.Write(small.data(), 100), 302);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0); // not recorded

    std::string path = tmp.file("raw.bin");
    ASSERT_EQ(cache.Start(String(path.c_str())), 0);
    EXPECT_TRUE(cache.IsStarted());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(cache.Write(small.data(), 100), 0);
    EXPECT_EQ(ReadAll(path), ""); // still in the cache

    const std::vector<unsigned char> big = Bytes(100000, 7);
    EXPECT_EQ(cache.Write(big.data(), unsigned(big.size())), 0);
    EXPECT_EQ(cache.BytesCached(), 0u);
    EXPECT_EQ(ReadAll(path), AsString(small) + AsString(big));

    // Filling the 64000-byte cache exactly keeps everything cached; one byte
    // more sends the cache and then that byte.
    const std::vector<unsigned char> fill = Bytes(64000, 3);
    EXPECT_EQ(cache.Write(fill.data(), 64000), 0);
    EXPECT_EQ(cache.BytesCached(), 64000u);
    const unsigned char one = 0x5A;
    EXPECT_EQ(cache.Write(&one, 1), 0);
    EXPECT_EQ(ReadAll(path), AsString(small) + AsString(big) + AsString(fill) + "Z");

    EXPECT_EQ(cache.Write(small.data(), 10), 0);
    EXPECT_EQ(cache.FlushToFile(), 0);
    EXPECT_EQ(cache.End(), 0);
    EXPECT_FALSE(cache.IsStarted());
    EXPECT_EQ(ReadAll(path).size(), 100u + 100000u + 64000u + 1u + 10u);
}

TEST_F(CacheTest, FileCacheEndAndRestart)
{
    std::string first = tmp.file("first.bin");
    std::string second = tmp.file("second.bin");
    {
        SimpleFileCache cache;
        ASSERT_EQ(cache.Start(String(first.c_str())), 0);
        EXPECT_EQ(cache.End(), 0); // nothing cached, nothing written
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_EQ(std::filesystem::file_size(first), 0u);

        ASSERT_EQ(cache.Start(String(first.c_str())), 0);
        const unsigned char a[] = "first";
        cache.Write(a, 5);
        // Restarting on another file: what was cached for the first goes there.
        ASSERT_EQ(cache.Start(String(second.c_str())), 0);
        EXPECT_EQ(cache.BytesCached(), 0u);
        const unsigned char b[] = "second";
        cache.Write(b, 6);
    } // the destructor ends the cache
    EXPECT_EQ(ReadAll(first), "first");
    EXPECT_EQ(ReadAll(second), "second");
}

TEST_F(CacheTest, FileCacheFailuresAreReported)
{
    SimpleFileCache cache;
    std::string missing = tmp.file("no/such/folder/x.bin");
    EXPECT_EQ(cache.Start(String(missing.c_str())), 24);
    EXPECT_FALSE(cache.IsStarted());
    EXPECT_EQ(g_errors->GetLastErrorCode(), 24);

    // The file turns into a folder after Start: the overflow write fails with
    // 207, and the flush with 90 (not recorded).
    std::string path = tmp.file("gone.bin");
    ASSERT_EQ(cache.Start(String(path.c_str())), 0);
    const std::vector<unsigned char> data = Bytes(100, 9);
    cache.Write(data.data(), 100);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    g_errors->FlushErrors();
    const std::vector<unsigned char> big = Bytes(70000, 2);
    EXPECT_EQ(cache.Write(big.data(), unsigned(big.size())), 207);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 207);
    cache.Write(data.data(), 100);
    g_errors->FlushErrors();
    EXPECT_EQ(cache.FlushToFile(), 90);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);

    // No path at all.
    SimpleFileCache unnamed;
    unsigned char buffer[8];
    unnamed.SetLogCache(buffer, sizeof buffer);
    unnamed.Add(data.data(), 4);
    EXPECT_EQ(unnamed.FlushToFile(), 90);
}

TEST_F(CacheTest, FileCacheCopiesOwnTheirBuffers)
{
    std::string path = tmp.file("copy.bin");
    auto* original = new SimpleFileCache;
    ASSERT_EQ(original->Start(String(path.c_str())), 0);
    const unsigned char a[] = "abc";
    original->Write(a, 3);

    SimpleFileCache copy(*original);
    SimpleFileCache assigned;
    assigned = *original;
    EXPECT_EQ(copy.BytesCached(), 3u);
    EXPECT_EQ(assigned.BytesCached(), 3u);
    original->Write(a, 3);
    EXPECT_EQ(copy.BytesCached(), 3u);
    delete original; // ends: "abcabc" goes to the file
    EXPECT_EQ(ReadAll(path), "abcabc");

    copy.Write(reinterpret_cast<const unsigned char*>("XY"), 2);
    EXPECT_EQ(copy.End(), 0);
    EXPECT_EQ(ReadAll(path), "abcabcabcXY");
    assigned = assigned; // self-assignment keeps the content
    EXPECT_EQ(assigned.BytesCached(), 3u);
}

TEST_F(CacheTest, FileNames)
{
    // Relative paths land in the temporary folder.
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(tmp.file("")));
    struct Case
    {
        const wchar_t* path;
        const char* name;
    };
    const Case cases[] = {
        {L"\\no\\such\\b.bin", "b.bin"}, {L"b.bin", "b.bin"}, {L"sub/c.bin", "c.bin"}, {L"", ""}};
    for (const Case& c : cases)
    {
        SimpleFileCache cache;
        cache.Start(String(c.path)); // the path is kept even when it cannot be opened
        EXPECT_EQ(std::string(cache.GetFileName().c_utf8_str()), c.name);
        EXPECT_EQ(std::string(cache.GetFilePath().c_utf8_str()), std::string(String(c.path).c_utf8_str()));
        cache.End();
    }
    std::filesystem::current_path(saved);
}

namespace
{
std::atomic<int> g_alive{0};

struct Item : SimpleElement
{
    explicit Item(int v) : value(v) { ++g_alive; }
    Item(const Item& o) : SimpleElement(o), value(o.value) { ++g_alive; }
    ~Item() override { --g_alive; }
    SimpleElement* NewCopy() const override { return new Item(*this); }
    int value;
};

int ValueOf(SimpleElement* e)
{
    return e ? static_cast<Item*>(e)->value : -1;
}

std::vector<int> Values(SimpleList& list)
{
    std::vector<int> v;
    for (SimpleElement* e = list.First(); e; e = list.Next())
        v.push_back(ValueOf(e));
    return v;
}

class ListTest : public ::testing::Test
{
protected:
    void SetUp() override { g_alive = 0; }
    void TearDown() override { EXPECT_EQ(g_alive, 0); }
};
} // namespace

TEST_F(ListTest, AddInsertAndSelection)
{
    SimpleList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.Changed());
    EXPECT_FALSE(list.Add(nullptr));
    Item* first = new Item(1);
    EXPECT_TRUE(list.Add(first));
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(list.Selected(), first);
    EXPECT_FALSE(list.Add(first)); // already in the list
    list.Add(new Item(2));
    EXPECT_EQ(list.Selected(), first);

    SimpleList one;
    one.Add(new Item(10));
    one.Insert(new Item(11), 0);
    EXPECT_EQ(Values(one), (std::vector<int>{11, 10}));

    list.Add(new Item(3));
    list.Insert(new Item(4), 5); // beyond the end: before the last
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 4, 3}));
    list.Insert(new Item(5), -2);
    EXPECT_EQ(Values(list), (std::vector<int>{5, 1, 2, 4, 3}));
    list.Insert(new Item(6), 2);
    EXPECT_EQ(Values(list), (std::vector<int>{5, 1, 6, 2, 4, 3}));
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.SelectedIndex(), 1);

    SimpleList empty;
    EXPECT_TRUE(empty.Insert(new Item(7), 3));
    EXPECT_EQ(ValueOf(empty.Selected()), 7);

    list.SetUnchanged();
    EXPECT_TRUE(list.Select(4));
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(ValueOf(list.Selected()), 4);
    list.SetUnchanged();
    EXPECT_TRUE(list.Select(4)); // the same selection: no change
    EXPECT_FALSE(list.Changed());
    EXPECT_TRUE(list.Select(list.Get(4))); // by element: always a change
    EXPECT_TRUE(list.Changed());
    EXPECT_FALSE(list.Select(6));
    EXPECT_EQ(list.Selected(), nullptr);
    EXPECT_EQ(list.SelectedIndex(), -1);
    Item foreign(99);
    EXPECT_FALSE(list.Select(&foreign));
    EXPECT_EQ(list.GetIndex(&foreign), -1);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(6), nullptr);
    EXPECT_EQ(list.GetIndex(list.Get(5)), 5);
}

TEST_F(ListTest, RemoveMovesCursorAndSelection)
{
    SimpleList list;
    for (int i = 0; i < 4; ++i)
        list.Add(new Item(i));
    list.Select(3);
    EXPECT_TRUE(list.Delete(3)); // the selected last element: the one before it
    EXPECT_EQ(ValueOf(list.Selected()), 2);

    list.First(); // cursor on element 1
    SimpleElement* removed = list.Remove(1);
    EXPECT_EQ(ValueOf(removed), 1);
    EXPECT_EQ(ValueOf(list.Next()), 2); // the cursor moved on
    delete removed;
    EXPECT_EQ(list.Remove(7), nullptr);
    EXPECT_FALSE(list.Delete(-1));
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2}));

    // The only element.
    SimpleList single;
    single.Add(new Item(5));
    single.Delete(0);
    EXPECT_TRUE(single.IsEmpty());
    EXPECT_EQ(single.Selected(), nullptr);
    EXPECT_EQ(single.First(), nullptr);
    EXPECT_EQ(single.Last(), nullptr);
    EXPECT_EQ(single.Next(), nullptr);
}

TEST_F(ListTest, IterationBothWays)
{
    SimpleList list;
    for (int i = 0; i < 4; ++i)
        list.Add(new Item(i));
    EXPECT_EQ(ValueOf(list.Last()), 3);
    EXPECT_EQ(ValueOf(list.Next()), 2); // after Last, Next gives the one before the last
    std::vector<int> back;
    for (SimpleElement* e = list.Last(); e; e = list.Previous())
        back.push_back(ValueOf(e));
    EXPECT_EQ(back, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(list.Previous(), nullptr);
}

TEST_F(ListTest, CopiesOwnTheirElements)
{
    SimpleList list;
    for (int i = 0; i < 3; ++i)
        list.Add(new Item(i));
    list.Select(2);

    SimpleList copy(list);
    SimpleList assigned;
    assigned.Add(new Item(42));
    assigned = list;
    for (SimpleList* l : {&copy, &assigned})
    {
        EXPECT_EQ(Values(*l), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(l->SelectedIndex(), 2);
        EXPECT_NE(l->Get(0), list.Get(0));
    }
    EXPECT_EQ(g_alive, 9);
    list.Clear();
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(Values(copy), (std::vector<int>{0, 1, 2}));
    copy = copy;
    EXPECT_EQ(Values(copy), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(g_alive, 6);
}

TEST_F(ListTest, SharedBetweenThreads)
{
    SimpleList list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&list, t]
            {
                for (int i = 0; i < 500; ++i)
                {
                    list.Add(new Item(t * 1000 + i));
                    list.Count();
                    if (i % 50 == 0)
                        list.Delete(0);
                }
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(list.Count(), 4 * 500 - 4 * 10);
}
