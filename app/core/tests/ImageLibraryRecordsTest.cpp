#include "core/util/ImageLibraryRecords.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::filesystem::path TempFile(const char* name)
{
    return std::filesystem::temp_directory_path() /
           (std::string("zyvant-core-") + name + "-" + std::to_string(::getpid()));
}

template <typename T> void Store(T& record, const std::filesystem::path& path)
{
    CFile file(path.wstring().c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_TRUE(file.IsOpen());
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
}

template <typename T> void Load(T& record, const std::filesystem::path& path)
{
    CFile file(path.wstring().c_str(), CFile::modeRead);
    ASSERT_TRUE(file.IsOpen());
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
    ar.Close();
}
} // namespace

TEST(ImageLibraryRecords, ImageRecordRoundTripsWithoutItsFourthValue)
{
    const auto path = TempFile("cimlib");
    CIMLib stored;
    stored.name = CString(L"photo 1.jpg");
    stored.first = 1.5;
    stored.second = -2.25;
    stored.third = 1e9;
    stored.fourth = 42;
    stored.stamp = 0x0123456789ABCDEFll;
    stored.number = -7;
    Store(stored, path);
    CIMLib loaded;
    Load(loaded, path);
    EXPECT_TRUE(loaded.name == stored.name);
    EXPECT_EQ(loaded.first, 1.5);
    EXPECT_EQ(loaded.second, -2.25);
    EXPECT_EQ(loaded.third, 1e9);
    EXPECT_EQ(loaded.fourth, 0.0);
    EXPECT_EQ(loaded.stamp, stored.stamp);
    EXPECT_EQ(loaded.number, -7);
    std::filesystem::remove(path);
}

TEST(ImageLibraryRecords, SecondRecordWritesItsDoublesSecondThirdFirst)
{
    const auto path = TempFile("csimlib");
    CSIMLib stored;
    stored.first = 1.0;
    stored.second = 2.0;
    stored.third = 3.0;
    stored.stamp = 99;
    stored.number1 = 5;
    stored.number2 = 6;
    Store(stored, path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Three empty texts in the Unicode-string form (marker and length, 4 bytes each), then the
    // doubles, the 64-bit value and two numbers.
    ASSERT_EQ(bytes.size(), 3u * 4 + 3 * 8 + 8 + 4 + 4);
    double d[3];
    std::memcpy(d, bytes.data() + 12, sizeof d);
    EXPECT_EQ(d[0], 2.0);
    EXPECT_EQ(d[1], 3.0);
    EXPECT_EQ(d[2], 1.0);
    CSIMLib loaded;
    Load(loaded, path);
    EXPECT_EQ(loaded.first, 1.0);
    EXPECT_EQ(loaded.third, 3.0);
    EXPECT_EQ(loaded.stamp, 99);
    EXPECT_EQ(loaded.number2, 6);
    std::filesystem::remove(path);
    ImageFileEntry entry;
    EXPECT_TRUE(entry.first.IsEmpty());
}
