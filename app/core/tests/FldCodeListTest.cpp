#include <core/sidefiles/FldCodeList.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

TEST(FldCodeList, ConvertsRecordsAndBuildsTheLayerIndex)
{
    char tmpl[] = "/tmp/fld-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path fld = dir / "codes.fld";
    {
        std::ofstream out(fld, std::ios::binary);
        out << "# exported codes\r\n"
            << "@|Roads|x\r\n"
            << "CL|Centre line|||ROAD|1" << std::string(12, '|')
            << "5|B1|END|B2|END|a|b|c|d|e|f|g|PT|LN|LN37\r\n"
            << "P3|Fence, north|||FENCE|3\n"
            << "TREE,Tree,,,veg,0\n"
            << "ODD|Odd kind|||X|9\n"
            << "K0|" << std::string(3000, 'd') << "|||L|0\n";
    }
    const fs::path fcl = dir / "codes.fcl";
    ASSERT_EQ(ConvertFldCodeList(String(fld.c_str()), String(fcl.c_str()), nullptr, false), 0);
    std::ifstream in(fcl, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "$Roads, CL, $PT|LN, Y, N, ROAD, 5, Centre line\n"
                    "$Roads, P3, Y, Y, FENCE, Fence  north\n"
                    "$Roads, TREE, N, N, veg, Tree\n"
                    "$Roads, K0, N, N, L, " +
                        std::string(3000, 'd') + "\n");

    std::map<std::string, std::string> layers;
    ASSERT_EQ(ConvertFldCodeList(String(fld.c_str()), String((dir / "none.fcl").c_str()), &layers, false), 0);
    EXPECT_FALSE(fs::exists(dir / "none.fcl"));
    EXPECT_EQ(layers["VEG"], "TREE");
    EXPECT_EQ(layers["ROAD"], "CL");

    EXPECT_EQ(ConvertFldCodeList(String((dir / "missing.fld").c_str()), String(fcl.c_str()), nullptr, false),
              1);
    EXPECT_EQ(
        ConvertFldCodeList(String(fld.c_str()), String((dir / "no/such/folder.fcl").c_str()), nullptr, false),
        2);
    fs::remove_all(dir);
}

TEST(FldCodeList, TextTableIsNotImportedUnchecked)
{
    char tmpl[] = "/tmp/txtcodes-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path txt = dir / "codes.txt";
    const fs::path fcl = dir / "codes.fcl";
    {
        std::ofstream out(txt, std::ios::binary);
        out << "Title\r\nExported\r\n\r\n"
            << "DESCRIPTION\tCODE\tPLOT\tDNC\tATTRIBUTE\r\n"
            << "Edge of road\tEOR\tLine\tDNC\tROADS\r\n";
    }
    // Codes that cannot be checked are never written as if they had passed.
    std::map<std::string, std::string> index;
    EXPECT_EQ(ConvertTextCodeList(String(txt.c_str()), String(fcl.c_str()), &index, 0), kCodeListNotChecked);
    EXPECT_FALSE(fs::exists(fcl));
    EXPECT_TRUE(index.empty());
    // Titles only: nothing to check, an empty list.
    {
        std::ofstream out(txt, std::ios::binary | std::ios::trunc);
        out << "Title\nDESCRIPTION\tCODE\tPLOT\tDNC\tATTRIBUTE\n";
    }
    EXPECT_EQ(ConvertTextCodeList(String(txt.c_str()), String(fcl.c_str()), nullptr, 0), 0);
    EXPECT_EQ(fs::file_size(fcl), 0u);
    EXPECT_EQ(ConvertTextCodeList(String((dir / "none.txt").c_str()), String(fcl.c_str()), nullptr, 0), 1);
    fs::remove_all(dir);
}
