#include <core/data/GPSVector.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
GPSVector Make(double dx, double dy, double dz, double var, const char* base)
{
    GPSVector v;
    v.DX = dx, v.DY = dy, v.DZ = dz;
    v.VX = var, v.VY = 2 * var, v.VZ = 3 * var;
    v.XY = var / 10, v.XZ = var / 20, v.YZ = var / 30;
    std::strncpy(v.base_id, base, sizeof(v.base_id) - 1);
    return v;
}

// The raw-file reader hands the four lines over joined by commas.
std::string AsReadBack(const char* written)
{
    std::string s(written);
    if (!s.empty() && s[0] == '\n')
        s.erase(0, 1);
    for (char& c : s)
        if (c == '\n')
            c = ',';
    return s;
}
} // namespace

TEST(GPSVector, WrittenLinesReadBack)
{
    for (int32_t type : {0, GPS_VECTOR_TYPE_ARP})
    {
        GPSVector v = Make(123.45678, -98.76543, 4.32109, 0.00012345, "BASE1");
        v.type = type;
        v.time.SetTime(1700000000, 0);
        char buffer[512];
        GPSVector::WriteG0G1G2G3(v, buffer, sizeof(buffer), "B100", "P7");
        EXPECT_EQ(std::string(buffer).find("\nG0,20"), 0u) << buffer;
        EXPECT_EQ(std::string(buffer).find(",ARP_ARP") != std::string::npos, type == GPS_VECTOR_TYPE_ARP);

        GPSVector r;
        std::string base, point;
        ASSERT_TRUE(GPSVector::ParseG0G1G2G3(r, AsReadBack(buffer).c_str(), base, point)) << buffer;
        EXPECT_EQ(base, "B100");
        EXPECT_EQ(point, "P7");
        EXPECT_EQ(r.type, type);
        EXPECT_NEAR(r.DX, 123.45678, 1e-9);
        EXPECT_NEAR(r.DZ, 4.32109, 1e-9);
        EXPECT_NEAR(r.VZ, 3 * 0.00012345, 1e-12);
        EXPECT_NEAR(r.YZ, 0.00012345 / 30, 1e-8);
    }
    GPSVector r;
    std::string base, point;
    EXPECT_FALSE(GPSVector::ParseG0G1G2G3(r, "G0,,x,G1,BPa,PNb,DXnot,DY1,DZ1,G2,VX1,VY1,VZ1,G3,XY1,XZ1,YZ1",
                                          base, point));
    EXPECT_FALSE(GPSVector::ParseG0G1G2G3(r, "G0,,x,G1,BPa", base, point));
    EXPECT_FALSE(GPSVector::ParseG0G1G2G3(r, "", base, point));
}

TEST(GPSVector, InvalidTimeAndAverages)
{
    GPSVector v = Make(1, 2, 3, 0.01, "B");
    char buffer[512];
    GPSVector::WriteG0G1G2G3(v, buffer, sizeof(buffer), "B", "P");
    EXPECT_EQ(std::string(buffer).find("\nG0,,Base ID read at rover: B\nG1,BPB,PNP,"), 0u) << buffer;

    GPSVector acc;
    acc.ClearAccumulator();
    EXPECT_FALSE(acc.Accumulate(Make(0, 0, 0, 1, "X")));
    EXPECT_TRUE(acc.Accumulate(Make(3, 6, 9, 0.03, "BASE")));
    EXPECT_TRUE(acc.Accumulate(Make(3, 6, 9, 0.03, "")));
    EXPECT_TRUE(acc.Accumulate(Make(3, 6, 9, 0.03, "BASE")));
    EXPECT_EQ(acc.count, 3);
    GPSVector::WriteAverage(acc, buffer, sizeof(buffer), "BASE", "P1", 0);
    std::string text(buffer);
    EXPECT_NE(text.find(",(Average) - Base ID read at rover: BASE"), std::string::npos) << text;
    EXPECT_NE(text.find("DX3.00000,DY6.00000,DZ9.00000"), std::string::npos) << text;
    EXPECT_NE(text.find("VX0.03000000,VY0.06000000,VZ0.09000000"), std::string::npos) << text;

    GPSVector::WriteAverage(acc, buffer, sizeof(buffer), "OTHER", "P1", 0);
    EXPECT_STREQ(buffer, "\n--Base ID changed from BASE to OTHER during average.  Vector data not valid");
    GPSVector::WriteAverage(acc, buffer, sizeof(buffer), "OTHER", "P1", 1);
    EXPECT_NE(std::string(buffer).find("(Average)"), std::string::npos);

    double m[9];
    acc.GetCovariance(m);
    EXPECT_EQ(m[1], m[3]);
    EXPECT_EQ(m[2], m[6]);
    EXPECT_EQ(m[5], m[7]);
}

TEST(GPSVector, DateTexts)
{
    GPSVector v;
    char date[32] = "unchanged", time[32] = "unchanged";
    v.GetDateTimeTexts(date, sizeof(date), time, sizeof(time));
    EXPECT_STREQ(date, "unchanged");
    v.time.SetTime(1700000000, 0); // 2023-11-14 22:13:20 UTC
    v.GetDateTimeTexts(date, sizeof(date), time, sizeof(time));
    EXPECT_STREQ(date, "23/11/14");
    EXPECT_STREQ(time, "22:13:20");
}

TEST(GPSVectorGetAll, CopiesEveryValueAndCutsTheBaseId)
{
    GPSVector v;
    v.DX = 1.5;
    v.DY = -2.5;
    v.DZ = 3.5;
    v.type = GPS_VECTOR_TYPE_ARP;
    v.VX = 0.1;
    v.YZ = 0.6;
    std::strcpy(v.base_id, "BASESTATION");
    KorvaneTime time;
    double dx, dy, dz, vx, vy, vz, xy, xz, yz;
    int32_t type = 0;
    char base[5];
    v.GetAll(time, dx, dy, dz, type, vx, vy, vz, xy, xz, yz, base, sizeof base);
    EXPECT_EQ(dx, 1.5);
    EXPECT_EQ(dy, -2.5);
    EXPECT_EQ(dz, 3.5);
    EXPECT_EQ(type, GPS_VECTOR_TYPE_ARP);
    EXPECT_EQ(vx, 0.1);
    EXPECT_EQ(yz, 0.6);
    EXPECT_STREQ(base, "BASE");
}
