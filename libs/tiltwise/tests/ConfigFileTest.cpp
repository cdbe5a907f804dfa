#include "tiltwise/ConfigFile.h"

#include "TiltwiseTestSupport.h"
#include "tiltwise/InclineSensor_Position.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace
{
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(ConfigFile, ReadsKeysAsWritten)
{
    const auto dir = TestFolder();
    const auto path = dir / "keys.cfg";
    writeBytes(path, "[A]1\r\n[AB]2\r\n[A]3\r\n[K]  42abc\r\n[N]abc\r\n[E]\r\n[Last]7");
    CConfigFile f;
    ASSERT_TRUE(f.Load(path.wstring()));
    int32_t i = -1;
    EXPECT_TRUE(f.ReadInt(L"A", i));
    EXPECT_EQ(i, 1); // the first line wins; brackets keep A from matching AB
    EXPECT_TRUE(f.ReadInt(L"AB", i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(f.ReadInt(L"K", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(f.ReadInt(L"N", i));
    EXPECT_EQ(i, 0);
    i = 5;
    EXPECT_FALSE(f.ReadInt(L"E", i));
    EXPECT_FALSE(f.ReadInt(L"Last", i)); // no line end
    EXPECT_FALSE(f.ReadInt(L"Missing", i));
    EXPECT_EQ(i, 5);
    std::wstring s;
    EXPECT_TRUE(f.ReadString(L"K", s));
    EXPECT_EQ(s, L"  42abc");
    CConfigFile none;
    EXPECT_FALSE(none.Load((dir / "absent.cfg").wstring()));
    std::filesystem::remove_all(dir);
}

TEST(ConfigFile, WritesExactLinesAndReplacesTheFileWhole)
{
    const auto dir = TestFolder();
    const auto path = dir / "out.cfg";
    writeBytes(path, "[Old]1\r\n");
    {
        CConfigFile f;
        ASSERT_TRUE(f.OpenForWrite(path.wstring()));
        f.WriteDouble(L"S", 2.5);
        f.WriteDouble(L"MagneticB.x0", -12.3456789012);
        f.WriteInt(L"I", -7);
        f.WriteString(L"T", L"two\r\n[I]9"); // cannot forge a line
        // Not closed yet: the old file is still there in full.
        EXPECT_EQ(readBytes(path), "[Old]1\r\n");
        ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(readBytes(path),
              "[S]2.5000000000\r\n[MagneticB.x0]-12.3456789012\r\n[I]-7\r\n[T]two  [I]9\r\n");
    {
        // A save abandoned half-way leaves the previous file.
        CConfigFile f;
        ASSERT_TRUE(f.OpenForWrite(path.wstring()));
        f.WriteInt(L"Half", 1);
    }
    EXPECT_EQ(readBytes(path).substr(0, 16), "[S]2.5000000000\r");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    CConfigFile bad;
    EXPECT_FALSE(bad.OpenForWrite((dir / "no" / "such" / "folder.cfg").wstring()));
    std::filesystem::remove_all(dir);
}

// A parameter file cut at every length, and one with very long lines, reads
// without failing: whole lines are taken, the rest keeps its values.
TEST(ConfigFile, DamagedParameterFilesAtEveryLength)
{
    const auto dir = TestFolder();
    const auto good = dir / "good.cfg";
    CInclineSensor_Position reference;
    Incline_MagneticCorrectParameter c;
    c.a = 0.125;
    c.x0 = 33.5;
    reference.SetMagneticCorrectPar_A(c);
    reference.SetMagneticBiasAngle_B(-4.25);
    ASSERT_EQ(reference.ConfigSave(good.wstring()), 1);
    const std::string full = readBytes(good);
    const auto cut = dir / "cut.cfg";
    for (size_t n = 0; n <= full.size(); ++n)
    {
        writeBytes(cut, full.substr(0, n));
        CInclineSensor_Position p;
        ASSERT_EQ(p.ConfigRead(cut.wstring()), 1) << n;
        const auto a = p.GetMagneticCorrectPar_A();
        EXPECT_TRUE(a.a == 0.0 || a.a == 0.125) << n;
        EXPECT_TRUE(a.x0 == 0.0 || a.x0 == 33.5) << n;
        EXPECT_TRUE(p.GetMagneticBiasAngle_B() == 0.0 || p.GetMagneticBiasAngle_B() == -4.25) << n;
    }
    std::mt19937 rng(26);
    std::string noise(10000, 'x');
    for (char& ch : noise)
        ch = static_cast<char>(rng() % 256);
    writeBytes(cut, std::string(10000, '9') + "\r\n" + noise + "\r\n[MagneticBiasAngle_A]" +
                        std::string(10000, '1') + "\r\n" + full);
    CInclineSensor_Position p;
    ASSERT_EQ(p.ConfigRead(cut.wstring()), 1);
    EXPECT_EQ(p.GetMagneticCorrectPar_A().x0, 33.5);
    EXPECT_EQ(p.GetMagneticBiasAngle_A(), 0.0); // too large for a double: not taken
    std::filesystem::remove_all(dir);
}
} // namespace
