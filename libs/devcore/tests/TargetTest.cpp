#include "DevcoreTestSupport.h"

#include <devcore/TSTargets.h>
#include <gtest/gtest.h>

namespace
{
TSTargetInfo Target(const char* name, int type, int id = 0, double offset = 0.0, double aperture = -1.0)
{
    return TSTargetInfo(String(name), static_cast<TargetType>(type), static_cast<PrismOffset>(id), offset,
                        aperture, -1, -1, -1);
}

std::vector<std::wstring> Names(const std::list<TSTargetInfo>& targets)
{
    std::vector<std::wstring> names;
    for (const auto& target : targets)
        names.push_back(target.GetName().c_str());
    return names;
}

std::vector<std::wstring> AllNames(const TSTargets& targets)
{
    std::list<TSTargetInfo> all;
    targets.GetAllTargets(all, true);
    return Names(all);
}

class TargetTest : public ::testing::Test
{
protected:
    ErrorTextCapture m_errors;
    ScratchFolder m_folder;
};
} // namespace

TEST_F(TargetTest, PredefinedObjectsHoldTheirValues)
{
    // Read directly, before any function of the library has been called.
    EXPECT_STREQ(TARGET_LEICA_360.m_target.m_name, "Leica 360");
    EXPECT_EQ(TARGET_LEICA_360.m_target.m_offset, -11.3);
    EXPECT_EQ(TARGET_SOKKIA_NEG7_360.m_target.m_aperture, 34.0);
    EXPECT_EQ(TARGET_TRIMBLE_MT900.m_target.m_channel, 1);
    EXPECT_EQ(TARGET_TRIMBLE_MT900.m_target.m_min_channel, 1);
    EXPECT_EQ(TARGET_TRIMBLE_MT900.m_target.m_max_channel, 16);
    EXPECT_EQ(TARGET_TRIMBLE_360_W_SRID.m_target.m_max_channel, 8);
    EXPECT_EQ(static_cast<int>(TARGET_GENERIC_PRISM.m_target.m_id), 134217728);
    EXPECT_EQ(static_cast<int>(TARGET_LR_PRISM.m_target.m_type), 16);
    EXPECT_EQ(TARGET_TARGET_SHEET.m_target.m_aperture, 20.0);
    EXPECT_EQ(TARGET_TRIMBLE_MT1000.m_target.m_offset, 10.0);
}

TEST_F(TargetTest, PredefinedCollectionQueries)
{
    TSTargets targets;
    targets.AddTarget(Target("Old", 1));
    GetPredefinedTSTargets(targets);
    EXPECT_EQ(AllNames(targets).size(), 25u);

    unsigned int types = 0;
    targets.GetTargetTypes(types);
    EXPECT_EQ(types, 31u);

    std::list<TSTargetInfo> list;
    EXPECT_EQ(targets.GetTargetsByType(list, 1, true), 0);
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list.front().GetName(), String(L"Leica 360"));
    EXPECT_EQ(list.back().GetName(), String(L"Korvane 7mm"));
    EXPECT_EQ(targets.GetTargetsByType(list, 6, true), 0);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"Target Sheet", L"Reflectorless"}));
    EXPECT_EQ(targets.GetTargetsByType(list, 32, true), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 Unknown TargetType(s)."));

    EXPECT_EQ(targets.GetTargetsByID(list, 0, true), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 Unknown ID(s)."));
    EXPECT_EQ(targets.GetTargetsByID(list, 65536, true), 0);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"User Defined"}));
    EXPECT_EQ(targets.GetTargetsByID(list, 256, true), 30); // no predefined target uses 256

    StringList names;
    names.push_back(L"kept");
    EXPECT_EQ(targets.GetTargetNamesByID(names, 1 | 2, false), 0);
    EXPECT_EQ(names.MakeString(L','), String(L"kept,Leica 360,Leica Mini 360"));
    EXPECT_EQ(targets.GetTargetNamesByType(names, 64, false), 30);
    EXPECT_EQ(names.size(), 3u); // nothing added on failure
    EXPECT_EQ(targets.GetTargetNamesByType(names, 16, true), 0);
    EXPECT_EQ(names.MakeString(L','), String(L"LR Prism"));
}

TEST_F(TargetTest, MergeOverwritesInPlace)
{
    TSTargets targets;
    GetPredefinedTSTargets(targets);
    targets.MergeTarget(Target("LEICA 360", 4, 0, 1.5));

    std::list<TSTargetInfo> list;
    EXPECT_EQ(targets.GetTargetsByType(list, 4, true), 0);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"Reflectorless"}));
    EXPECT_EQ(targets.GetTargetsByType(list, 1, true), 0);
    EXPECT_EQ(list.front().GetName(), String(L"LEICA 360"));

    TSTarget wanted;
    Initialize(wanted);
    std::strcpy(wanted.m_name, "leica 360");
    EXPECT_EQ(targets.GetTarget(wanted), 0);
    EXPECT_EQ(static_cast<int>(wanted.m_type), 4);
    EXPECT_EQ(wanted.m_offset, 1.5);
    std::strcpy(wanted.m_name, "Nothing");
    EXPECT_EQ(targets.GetTarget(wanted), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 Unknown Target Name"));
}

TEST_F(TargetTest, RemoveTarget)
{
    TSTargets targets;
    GetPredefinedTSTargets(targets);
    // The type decides the list: a name under another type is not found.
    EXPECT_EQ(targets.RemoveTarget(Target("Leica 360", 64)), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 Unknown TargetType"));
    EXPECT_EQ(targets.RemoveTarget(Target("Nothing", 1)), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 Unknown Target Name"));
    EXPECT_EQ(targets.RemoveTarget(Target("leica 360", 1)), 0);
    EXPECT_EQ(AllNames(targets).size(), 24u);
    EXPECT_EQ(targets.RemoveTarget(Target("LR Prism", 16)), 0);
    unsigned int types = 0;
    targets.GetTargetTypes(types);
    EXPECT_EQ(types, 15u);
    targets.Clear();
    EXPECT_TRUE(targets.IsEmpty());
}

TEST_F(TargetTest, NamesAndValidity)
{
    TSTargetInfo target = Target("Prism", 1, 1, 0.0, 3.0);
    std::string const long_name(64, 'n');
    EXPECT_EQ(target.SetName(String(long_name.c_str())), 235);
    EXPECT_EQ(std::string(target.m_target.m_name), long_name.substr(0, 63));
    EXPECT_EQ(target.SetName(L"Short"), 0);
    EXPECT_EQ(TSTargetInfo(String(long_name.c_str()), static_cast<TargetType>(1), static_cast<PrismOffset>(1),
                           0, 0, 0, 0, 0)
                  .GetName()
                  .Length(),
              63u);

    TSTargetInfo other = target;
    other.m_target.m_aperture = 4.0;
    EXPECT_TRUE(other == target);
    EXPECT_FALSE(other.IsExactMatch(target));
    other.m_target.m_aperture = 3.0;
    EXPECT_TRUE(other.IsExactMatch(target));

    EXPECT_TRUE(target.IsApertureValid());
    EXPECT_TRUE(target.IsIDValid());
    EXPECT_FALSE(target.IsChannelValid());
    EXPECT_FALSE(target.IsChannelSupported());
    EXPECT_TRUE(TARGET_TRIMBLE_MT900.IsChannelSupported());
    target.Clear();
    EXPECT_FALSE(target.IsTargetTypeValid());
    EXPECT_EQ(target.m_target.m_aperture, -1.0);

    TSTargets targets;
    targets.AddTarget(Target("Caf\xe9", 1));
    targets.AddTarget(Target("Tab\there", 1));
    TSTargetInfo unterminated = Target("x", 1);
    std::memset(unterminated.m_target.m_name, 'A', sizeof unterminated.m_target.m_name);
    EXPECT_FALSE(TSTargets::IsTargetValid(unterminated));
    targets.AddTarget(unterminated);
    EXPECT_TRUE(targets.IsEmpty());
    targets.AddTarget(Target("", 1));
    EXPECT_FALSE(targets.IsEmpty()); // an empty name is valid
}

TEST_F(TargetTest, DefaultFileLayoutAndRoundTrip)
{
    std::string const path = m_folder.File("targetinfo.txt");
    ASSERT_EQ(WriteDefaultTargetsFile(String(path.c_str()).c_str()), 0);
    std::string const text = ReadBytes(path);
    EXPECT_EQ(text.rfind("[Leica 360]\nType=1\nID=1\nOffset=-11.3\nAperture=-1.0\nChannel=-1\nMinChannel=-1\n"
                         "MaxChannel=-1\n[Leica Mini 360]\n",
                         0),
              0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), 25);

    TSTargets loaded;
    ASSERT_EQ(loaded.Load(String(path.c_str()).c_str()), 0);
    TSTargets predefined;
    GetPredefinedTSTargets(predefined);
    std::list<TSTargetInfo> a, b;
    loaded.GetAllTargets(a, true);
    predefined.GetAllTargets(b, true);
    ASSERT_EQ(a.size(), b.size());
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        EXPECT_TRUE(i->IsExactMatch(*j)) << i->GetName().c_char_str();

    // Loading into a filled collection merges by name.
    ASSERT_EQ(loaded.Load(nullptr), 90);
    ASSERT_EQ(loaded.Load(String(path.c_str()).c_str()), 0);
    EXPECT_EQ(AllNames(loaded).size(), 25u);

    // Saving without a path writes the file last loaded, replacing it whole.
    loaded.RemoveTarget(Target("LR Prism", 16));
    ASSERT_EQ(loaded.Save(nullptr), 0);
    std::string const saved = ReadBytes(path);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '['), 24);
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().filename(), "targetinfo.txt");
}

TEST_F(TargetTest, LastSectionWithoutLineEnd)
{
    WriteBytes(m_folder.File("t.txt"),
               "[ My Prism ]\nType=1\nID=65536\nOffset=-17.5\nAperture=-1.0\nChannel=2\n"
               "MinChannel=1\nMaxChannel=8");
    TSTargets targets;
    ASSERT_EQ(targets.Load(m_folder.WideFile("t.txt").c_str()), 0);
    TSTarget found;
    Initialize(found);
    std::strcpy(found.m_name, "my prism");
    ASSERT_EQ(targets.GetTarget(found), 0);
    EXPECT_STREQ(found.m_name, "My Prism");
    EXPECT_EQ(found.m_offset, -17.5);
    EXPECT_EQ(found.m_channel, 2);
    EXPECT_EQ(found.m_max_channel, 8);
}

// Malformed target files: an error with text, the targets before it kept.
TEST_F(TargetTest, MalformedTargetFiles)
{
    std::string const good =
        "[Good]\nType=1\nID=1\nOffset=0\nAperture=-1\nChannel=-1\nMinChannel=-1\nMaxChannel=-1\n";
    const struct
    {
        const char* label;
        std::string content;
        ErrorID result;
        size_t kept;
        std::wstring recorded;
    } cases[] = {
        {"no bracket", good + "Name\n", 30, 1, L"E127 Name"},
        {"no closing bracket", "[Name\n", 30, 0, L"E127 Target Name"},
        {"missing key", good + "[Bad]\nType=1\nOffset=0\n", 30, 1,
         L"E30 Unable to finish parsing Target: Bad"},
        {"cut short", "[Bad]\nType=1\n", 30, 0, L"E482"},
        {"name too long", "[" + std::string(100, 'n') + "]\nType=1\n", 30, 0, L"E235"},
        {"line too long", "[Bad]\nType=" + std::string(500, '1') + "\n", 30, 0, L"E484 ID="},
        {"blank line", good + "\n" + good, 30, 1, L"E30 The target information file is invalid."},
        {"binary", std::string("[\0\xff]\n", 5), 30, 0, L"E484 Type="},
        {"non-ASCII name dropped",
         "[Caf\xc3\xa9]\nType=1\nID=1\nOffset=0\nAperture=-1\nChannel=-1\nMinChannel=-1\n"
         "MaxChannel=-1\n",
         0, 0, L""},
        {"empty", "", 0, 0, L""},
    };
    for (const auto& c : cases)
    {
        g_errors->FlushErrors();
        WriteBytes(m_folder.File("bad.txt"), c.content);
        TSTargets targets;
        EXPECT_EQ(targets.Load(m_folder.WideFile("bad.txt").c_str()), c.result) << c.label;
        EXPECT_EQ(AllNames(targets).size(), c.kept) << c.label;
        if (!c.recorded.empty())
        {
            EXPECT_TRUE(ErrorTextCapture::Contains(c.recorded)) << c.label;
        }
        if (c.result != 0)
        {
            EXPECT_EQ(ErrorTextCapture::Recorded().back(), L"E30 The target information file is invalid.")
                << c.label;
        }
    }
    TSTargets targets;
    EXPECT_EQ(targets.Load(m_folder.WideFile("absent.txt").c_str()), 92);
    TSTargets fresh;
    EXPECT_EQ(fresh.Save(nullptr), 90);
    std::filesystem::create_directory(m_folder.File("dir"));
    EXPECT_EQ(fresh.Save(m_folder.WideFile("dir").c_str()), 92);
}
