// The file dialog's listing: classification, sorting, and sizes and dates
// checked against GNU stat and date on the same files, with names in other
// scripts and a file above 2 GiB.
#include <array>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ui/filedialog/FileSelectListing.h>
#include <unistd.h>

namespace
{
std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// ASCII texts only (dates, paths made by the test).
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string Utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text)
    {
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class FileSelectListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("app-ui-files-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "Sub");
        std::filesystem::create_directories(folder_ / "alpha");
        std::filesystem::create_directories(folder_ / ".hidden");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Make(const std::string& name, std::size_t bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << std::string(bytes, 'x');
    }
    std::filesystem::path folder_;
};

TEST_F(FileSelectListingTest, FoldersFirstFilesByFilterSortedCaseBlind)
{
    Make("b.CRD", 10);
    Make("A.txt", 1500);
    Make("c.dxf", 0);
    Make("Job.crd", 5);
    Make(".secret.txt", 5);
    Make("notes", 5);
    FileSelectListing listing;
    listing.Refresh(Wide(folder_.string()), L"*.crd;*.txt;*.dxf", L"JOB.CRD", true,
                    Wide((folder_ / "b.crd").string()));
    ASSERT_EQ(listing.Folders().size(), 2u);
    EXPECT_EQ(listing.Folders()[0].name, L"alpha");
    EXPECT_EQ(listing.Folders()[1].name, L"Sub");
    ASSERT_EQ(listing.Files().size(), 3u); // b.crd excluded, hidden and unmatched left out
    EXPECT_EQ(listing.Files()[0].name, L"A.txt");
    EXPECT_EQ(listing.Files()[0].imageIndex, 5);
    EXPECT_EQ(listing.Files()[1].name, L"c.dxf");
    EXPECT_EQ(listing.Files()[1].imageIndex, 7);
    EXPECT_EQ(listing.Files()[2].name, L"Job.crd");
    EXPECT_EQ(listing.Files()[2].imageIndex, 3); // the marked coordinate file
    EXPECT_EQ(listing.TotalCount(), 5u);
    EXPECT_EQ(FileSelectListing::TypeText(L"A.txt"), L"TXT file");

    // "*.*" lists every file; "*.cr*" only three-letter extensions from "cr".
    Make("x.crdb", 1);
    listing.Refresh(Wide(folder_.string()), L"*.*");
    EXPECT_EQ(listing.Files().size(), 6u);
    listing.Refresh(Wide(folder_.string()), L"*.cr*");
    ASSERT_EQ(listing.Files().size(), 2u);
    EXPECT_EQ(listing.Files()[0].name, L"b.crd");
    EXPECT_EQ(FileSelectListing::TypeText(L"notes"), L"");
}

TEST_F(FileSelectListingTest, SizesAndDatesMatchStatAndDate)
{
    Make("small.txt", 512);
    Make(Utf8(L"\u0442\u043e\u0447\u043a\u0438 \u6e2c\u91cf.txt"), 12500);
    {
        // A sparse file of 3 GiB: its size needs more than 31 bits.
        std::ofstream big(folder_ / "big.txt", std::ios::binary);
    }
    std::filesystem::resize_file(folder_ / "big.txt", 3ull * 1024 * 1024 * 1024);
    FileSelectListing listing;
    listing.Refresh(Wide(folder_.string()), L"*.txt");
    ASSERT_EQ(listing.Files().size(), 3u);
    for (const auto& entry : listing.Files())
    {
        const std::filesystem::path path = folder_ / Utf8(entry.name);
        ASSERT_TRUE(std::filesystem::exists(path)) << path; // the name opens as listed
        const std::string quoted = "'" + path.string() + "'";
        EXPECT_EQ(std::to_string(entry.size), RunCommand("stat -c %s " + quoted));
        const std::string expected =
            RunCommand("date -r " + quoted + " '+%m/%d/%Y %l:%M:%S %p' | sed 's/  */ /g'");
        EXPECT_EQ(entry.dateText, Wide(expected)) << path;
    }
    EXPECT_EQ(listing.Files()[0].name, L"big.txt");
    EXPECT_EQ(FileSelectListing::SizeText(listing.Files()[0].size), L"3221.225MB");
    EXPECT_EQ(FileSelectListing::SizeText(listing.Files()[1].size), L"512 bytes");
    EXPECT_EQ(FileSelectListing::SizeText(12500), L"12.5KB");
    EXPECT_EQ(FileSelectListing::SizeText(0), L"0 bytes");
    EXPECT_EQ(FileSelectListing::SizeText(1000), L"1KB");
}

TEST(FileSelectTypedNameTest, TypedNamesStayInTheFolderShown)
{
    const std::wstring folder = L"/data/Jobs";
    std::wstring path;
    EXPECT_TRUE(FileSelectListing::ComposeTypedPath(folder, L"Site 4.crd", path));
    EXPECT_EQ(path, L"/data/Jobs/Site 4.crd");
    EXPECT_TRUE(FileSelectListing::ComposeTypedPath(folder, L"\u6e2c\u91cf..crd", path));
    const std::wstring refused[] = {L"",          L"..",          L".",
                                    L"..\\..\\x", L"../x",        L"a\\b",
                                    L"C:x",       L"/etc/passwd", std::wstring(300, L'a') + L"\\b"};
    for (const auto& name : refused)
        EXPECT_FALSE(FileSelectListing::ComposeTypedPath(folder, name, path))
            << std::string(name.begin(), name.end());
}
} // namespace
