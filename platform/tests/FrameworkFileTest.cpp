// CFile and CArchive: files opened by name, the archive's byte layout of
// numbers and texts, serialisable classes made by name, and damaged
// archives.
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/framework/File.h>
#include <unistd.h>

namespace
{
// A record of two texts and two numbers that writes itself to an archive.
class SurveyNote : public CObject
{
    DECLARE_SERIAL(SurveyNote)

public:
    CString name;
    CString remark;
    double height = 0;
    int64_t stamp = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << name << height << stamp << remark;
        else
            ar >> name >> height >> stamp >> remark;
    }
};
IMPLEMENT_SERIAL(SurveyNote, CObject, 1)

class FrameworkFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("zyv-cfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::wstring Path(const char* name) const { return (dir / name).wstring(); }
    std::vector<uint8_t> Bytes(const char* name) const
    {
        CFile f(Path(name).c_str(), CFile::modeRead);
        std::vector<uint8_t> out(static_cast<std::size_t>(f.GetLength()));
        f.Read(out.data(), static_cast<UINT>(out.size()));
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(FrameworkFileTest, OpensReadsWritesAndReportsFailure)
{
    CFile missing;
    EXPECT_FALSE(missing.Open(Path("none.bin").c_str(), CFile::modeRead));
    EXPECT_FALSE(missing.Open(dir.wstring().c_str(), CFile::modeRead)); // a folder
    EXPECT_FALSE(missing.Write("x", 1));
    EXPECT_EQ(missing.Read(nullptr, 4), 0u);

    // A path with backslashes reaches the same file.
    std::wstring windowsStyle = dir.wstring() + L"\\data.bin";
    CFile out(windowsStyle.c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(out.Write("abcdef", 6));
    EXPECT_EQ(out.GetFileName(), L"data.bin");
    out.Close();
    CFile keep(Path("data.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(keep.GetLength(), 6);
    EXPECT_EQ(keep.Seek(-2, CFile::end), 4);
    char tail[8] = {};
    EXPECT_EQ(keep.Read(tail, 8), 2u);
    EXPECT_STREQ(tail, "ef");
    EXPECT_TRUE(keep.SetLength(3));
    EXPECT_EQ(keep.GetLength(), 3);
    keep.Close();
    EXPECT_TRUE(CFile::Rename(Path("data.bin").c_str(), Path("moved.bin").c_str()));
    EXPECT_TRUE(CFile::Remove(Path("moved.bin").c_str()));
    EXPECT_FALSE(CFile::Remove(Path("moved.bin").c_str()));
}

TEST_F(FrameworkFileTest, TextLengthPrefixesAndNumbersAreLittleEndian)
{
    {
        CFile f(Path("a.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString(L"Hé") << int32_t{0x01020304} << 1.0;
        ar.Close();
    }
    std::vector<uint8_t> expected = {0xFF, 0xFE, 0xFF, 2, 'H', 0, 0xE9, 0, 4,    3,
                                     2,    1,    0,    0, 0,   0, 0,    0, 0xF0, 0x3F};
    EXPECT_EQ(Bytes("a.bin"), expected);

    // Lengths of 255 and more take a word, of 65534 and more a double word;
    // characters beyond 16 bits go as surrogate pairs.
    for (int length : {254, 255, 65533, 65534, 70000})
    {
        SCOPED_TRACE(length);
        CString text(L'x', length);
        text += L"\U0001F600";
        {
            CFile f(Path("t.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&f, CArchive::store);
            ar << text;
            ar.Close();
        }
        std::vector<uint8_t> b = Bytes("t.bin");
        std::size_t units = static_cast<std::size_t>(length) + 2;
        std::size_t prefix = units < 0xFF ? 4 : units < 0xFFFE ? 6 : 10;
        EXPECT_EQ(b.size(), prefix + 2 * units);
        CFile f(Path("t.bin").c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, text);
    }
}

TEST_F(FrameworkFileTest, SerialisableClassRoundTripsAndIsMadeByName)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(L"SurveyNote");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->m_wSchema, 1u);
    SurveyNote note;
    note.name = L"BM 12";
    note.remark = L"on the kerb";
    note.height = 101.25;
    note.stamp = int64_t{1} << 40;
    {
        CFile f(Path("n.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        note.Serialize(ar);
        ar.Close();
    }
    std::unique_ptr<CObject> made(cls->CreateObject());
    auto* back = dynamic_cast<SurveyNote*>(made.get());
    ASSERT_NE(back, nullptr);
    CFile f(Path("n.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    back->Serialize(ar);
    EXPECT_EQ(back->name, L"BM 12");
    EXPECT_EQ(back->remark, L"on the kerb");
    EXPECT_EQ(back->height, 101.25);
    EXPECT_EQ(back->stamp, int64_t{1} << 40);
}

TEST_F(FrameworkFileTest, DamagedArchivesThrowWithoutHugeAllocations)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut inside a number", {0x01, 0x02}},
        {"text longer than the file", {0xFF, 0xFE, 0xFF, 10, 'a', 0}},
        {"a length of four billion", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
        {"two Unicode markers", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 1, 'a', 0}},
        {"empty", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            CFile f(Path("bad.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
            f.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        }
        CFile f(Path("bad.bin").c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString text;
        int32_t number = 0;
        if (c.bytes.size() == 2)
            EXPECT_THROW(ar >> number, CArchiveException);
        else
            EXPECT_THROW(ar >> text, CArchiveException);
    }
    // Texts written by an 8-bit build (no marker) read too.
    {
        CFile f(Path("narrow.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("\x03"
                "abc",
                4);
    }
    CFile f(Path("narrow.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CString text;
    ar >> text;
    EXPECT_EQ(text, L"abc");
}
} // namespace
