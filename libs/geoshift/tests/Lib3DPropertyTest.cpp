#include "Lib3DSurfaceTestSupport.h"

#include <cmath>
#include <cstring>
#include <geoshift/lib3d/surface/NamedItem.h>
#include <geoshift/lib3d/surface/PropertySet.h>
#include <geoshift/lib3d/surface/ValueProperties.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <gtest/gtest.h>
#include <string>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;
using Korvane::Lib3D::Utilities::FilePath;
using Korvane::Lib3D::Utilities::Exception::InvalidFileException;
using Lib3DTest::CountingObserver;
using Lib3DTest::Narrow;
using Lib3DTest::ReadFile;
using Lib3DTest::ScratchFolder;
using Lib3DTest::Wide;
using Lib3DTest::WriteFile;

namespace
{

constexpr uint64_t CodeKey = 6385122944ull;
constexpr uint64_t FullNameKey = 249888781425685976ull;
constexpr uint64_t ColorKey = 210709066308ull;

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

void PutU64(std::string& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(char(v >> (8 * i)));
}

// One stored entry: key, length, value bytes.
std::string Entry(uint64_t key, const std::string& value)
{
    std::string out;
    PutU64(out, key);
    PutU32(out, uint32_t(value.size()));
    return out + value;
}

std::string Section(uint32_t count, const std::string& entries)
{
    std::string out;
    PutU32(out, count);
    return out + entries;
}

void ReadSectionFile(PropertySet& set, const std::string& name)
{
    FilePath path(Wide(name));
    set.ReadSection(path);
    EXPECT_FALSE(path.IsOpen());
}

uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

uint64_t GetU64(const std::string& bytes, size_t at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

} // namespace

TEST(Lib3DPropertyTest, NameKeysAreTheStoredHashes)
{
    EXPECT_EQ(PropertySet::KeyOf(Wide("code")), CodeKey);
    EXPECT_EQ(PropertySet::KeyOf(Wide("full_name")), FullNameKey);
    EXPECT_EQ(PropertySet::KeyOf(Wide("color")), ColorKey);
}

TEST(Lib3DPropertyTest, NamedItemExportsOnlyChangedValuesUnlessAll)
{
    NamedItem item;
    PropertySet changed;
    item.ExportProperties(changed, false);
    EXPECT_EQ(changed.Count(), 0u);

    PropertySet all;
    item.ExportProperties(all, true);
    ASSERT_EQ(all.Count(), 3u);
    EXPECT_TRUE(all.Contains(CodeKey));
    EXPECT_TRUE(all.Contains(FullNameKey));
    EXPECT_TRUE(all.Contains(ColorKey));
    EXPECT_EQ(Narrow(all.Find(ColorKey)->second->ToText()), "#FFFEFFFD");

    item.code.Set(Wide("G7"), true);
    item.attributes[42] = Wide("note");
    PropertySet some;
    item.ExportProperties(some, false);
    EXPECT_EQ(some.Count(), 2u);
    ASSERT_TRUE(some.Contains(42));
    EXPECT_EQ(Narrow(some.Find(42)->second->GetName()), "42");
    EXPECT_EQ(Narrow(some.Find(42)->second->ToText()), "note");
}

TEST(Lib3DPropertyTest, CopyOfNamedItemHasOwnValuesWithoutObservers)
{
    NamedItem item;
    int updates = 0;
    item.code.Attach(new CountingObserver(&updates));
    item.code.Set(Wide("A"), true);
    item.attributes[1] = Wide("x");
    NamedItem copy(item);
    EXPECT_EQ(Narrow(copy.code.Get()), "A");
    EXPECT_EQ(copy.code.Observers().Count(), 0);
    copy.code.Set(Wide("B"), true);
    EXPECT_EQ(Narrow(item.code.Get()), "A");
    EXPECT_EQ(Narrow(copy.attributes[1]), "x");
}

TEST(Lib3DPropertyTest, SectionRoundTripUpdatesTheItemThroughItsValues)
{
    ScratchFolder scratch;
    NamedItem source;
    source.code.Set(Wide("EGM"), true);
    source.fullName.Set(Wide("Geoid model"), true);
    source.colour.Set(Colour{255, 0, 0, 255}, true);
    source.attributes[7] = Wide("seven");
    PropertySet written;
    source.ExportProperties(written, false);
    FilePath out(Wide(scratch / "props.bin"));
    written.WriteSection(out);
    EXPECT_FALSE(out.IsOpen());

    // Entries stand in ascending key order: 7, code, color, full_name.
    const std::string bytes = ReadFile(scratch / "props.bin");
    ASSERT_GE(bytes.size(), 4u + 12 + 5);
    EXPECT_EQ(GetU32(bytes, 0), 4u);
    EXPECT_EQ(GetU64(bytes, 4), 7u);
    EXPECT_EQ(GetU32(bytes, 12), 5u);
    EXPECT_EQ(bytes.substr(16, 5), "seven");
    EXPECT_EQ(GetU64(bytes, 21), CodeKey);
    const size_t colourAt = 21 + 12 + 3;
    EXPECT_EQ(GetU64(bytes, colourAt), ColorKey);
    EXPECT_EQ(GetU32(bytes, colourAt + 8), 4u);
    EXPECT_EQ(bytes.substr(colourAt + 12, 4), std::string("\xFF\x00\x00\xFF", 4));
    EXPECT_EQ(GetU64(bytes, colourAt + 16), FullNameKey);

    NamedItem target;
    target.attributes[7] = Wide("old");
    int updates = 0;
    target.fullName.Attach(new CountingObserver(&updates));
    updates = 0;
    PropertySet reader;
    target.ExportProperties(reader, true);
    ReadSectionFile(reader, scratch / "props.bin");
    EXPECT_EQ(Narrow(target.code.Get()), "EGM");
    EXPECT_EQ(Narrow(target.fullName.Get()), "Geoid model");
    EXPECT_EQ(target.colour.Get(), (Colour{255, 0, 0, 255}));
    EXPECT_EQ(Narrow(target.attributes[7]), "seven");
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(reader.Find(CodeKey)->second->IsModified());
}

TEST(Lib3DPropertyTest, DamagedSectionsStopAtTheDamagedEntry)
{
    ScratchFolder scratch;
    const std::string text1024(1024, 'a');
    struct Case
    {
        const char* what;
        std::string section;
        const char* code;     // expected code afterwards
        const char* fullName; // expected full name afterwards
        size_t attributeLength;
    };
    const Case cases[] = {
        {"entry of 1025 bytes stops the reading",
         Section(2, Entry(5, std::string(1025, 'b')) + Entry(CodeKey, "C")), "", "", 0},
        {"entry of 1024 bytes is read whole", Section(2, Entry(5, text1024) + Entry(CodeKey, "C")), "C", "",
         1024},
        {"unknown key is passed over", Section(2, Entry(99, "zzzz") + Entry(CodeKey, "C")), "C", "", 0},
        {"unknown colour entry is passed over",
         Section(2, Entry(98, "\x01\x02\x03\x04") + Entry(CodeKey, "C")), "C", "", 0},
        {"count larger than the entries", Section(1000000, Entry(CodeKey, "C")), "C", "", 0},
        {"entry cut inside its value keeps the earlier ones",
         Section(2, Entry(CodeKey, "C") + Entry(FullNameKey, "Name").substr(0, 14)), "C", "", 0},
        {"entry cut inside its key", Section(2, Entry(CodeKey, "C") + std::string("\x01\x02", 2)), "C", "",
         0},
        {"empty file", std::string(), "", "", 0},
        {"empty value", Section(1, Entry(CodeKey, "")), "", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile(scratch / "section.bin", c.section);
        NamedItem item;
        item.attributes[5] = WideText();
        PropertySet set;
        item.ExportProperties(set, true);
        ReadSectionFile(set, scratch / "section.bin");
        EXPECT_EQ(Narrow(item.code.Get()), c.code);
        EXPECT_EQ(Narrow(item.fullName.Get()), c.fullName);
        EXPECT_EQ(item.attributes[5].Length(), c.attributeLength);
    }
}

TEST(Lib3DPropertyTest, OverlongTextIsCutSoTheSectionStaysReadable)
{
    ScratchFolder scratch;
    NamedItem source;
    source.attributes[1] = Wide(std::string(3000, 'x'));
    source.code.Set(Wide("kept"), true);
    PropertySet written;
    source.ExportProperties(written, false);
    FilePath out(Wide(scratch / "long.bin"));
    written.WriteSection(out);

    NamedItem target;
    target.attributes[1] = WideText();
    PropertySet reader;
    target.ExportProperties(reader, true);
    ReadSectionFile(reader, scratch / "long.bin");
    EXPECT_EQ(target.attributes[1].Length(), MaxPropertyRecord);
    EXPECT_EQ(Narrow(target.code.Get()), "kept");
}

TEST(Lib3DPropertyTest, SectionWritesIntoAnOpenStreamAndReportsShortWrites)
{
    ScratchFolder scratch;
    NamedItem item;
    item.code.Set(Wide("X"), true);
    PropertySet set;
    item.ExportProperties(set, false);

    FilePath open(Wide(scratch / "open.bin"));
    FILE* file = open.Open("wb");
    std::fputs("head", file);
    set.WriteSection(open);
    EXPECT_TRUE(open.IsOpen());
    open.Close();
    EXPECT_EQ(ReadFile(scratch / "open.bin").substr(0, 8), std::string("head\x01\x00\x00\x00", 8));

    FilePath full(Wide("/dev/full"));
    EXPECT_THROW(set.WriteSection(full), InvalidFileException);
    EXPECT_FALSE(full.IsOpen());

    FilePath missing(Wide(scratch / "missing.bin"));
    try
    {
        set.ReadSection(missing);
        FAIL() << "no exception";
    }
    catch (const InvalidFileException& e)
    {
        EXPECT_EQ(e.GetReason(), 2);
    }
}

TEST(Lib3DPropertyTest, ColourTextForms)
{
    struct Case
    {
        const char* text;
        Colour expected;
    };
    const Colour def = DefaultColour;
    const Case cases[] = {
        {"7", ColourPalette[7]},
        {"255", ColourPalette[255]},
        {"0", ColourPalette[0]},
        {"20", Colour{255, 63, 0, 255}},
        {"256", def},
        {"1234", def},
        {"", def},
        {"abc", def},
        {"#FFFEFFFD", def},
        {"#FF0000FF", Colour{255, 0, 0, 255}},
        {"#ff", Colour{255, 0, 0, 0}},
        {"#123456789", Colour{0x89, 0x67, 0x45, 0x23}},
        {"#12G4", Colour{0x12, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColour(Wide(c.text)), c.expected);
    }
    EXPECT_EQ(Narrow(FormatColour(def)), "#FFFEFFFD");
    EXPECT_EQ(Narrow(FormatColour(Colour{255, 0, 0, 255})), "#FF0000FF");
    EXPECT_EQ(Narrow(FormatColour(Colour{0, 0, 0, 0})), "#0");
    for (const Colour c : {Colour{0, 0, 0, 0}, Colour{1, 2, 3, 4}, Colour{255, 255, 255, 255},
                           Colour{0, 0, 0, 1}, Colour{9, 0, 200, 0}, def})
        EXPECT_EQ(ParseColour(FormatColour(c)), c);

    EXPECT_EQ(MakeColour(-5, 0, 300, 255), (Colour{0, 0, 255, 255}));
    EXPECT_EQ(MakeColour(1, 2, 3, 4), (Colour{1, 2, 3, 4}));
}

TEST(Lib3DPropertyTest, ColourPropertyParsesTextAndRecords)
{
    NamedItem item;
    PropertySet set;
    item.ExportProperties(set, true);
    PropertyAccessor& colour = *set.Find(ColorKey)->second;
    EXPECT_EQ(colour.SetFromText(Wide("5")), 1);
    EXPECT_EQ(item.colour.Get(), ColourPalette[5]);
    const uint8_t raw[5] = {10, 20, 30, 40, 0};
    colour.SetRaw(raw);
    EXPECT_EQ(item.colour.Get(), (Colour{10, 20, 30, 40}));
    EXPECT_EQ(Narrow(colour.ToText()), "#281E140A");
}

// ------------------------------------------------------------ value kinds

namespace
{
// The record that WriteBinary leaves in a file.
std::string RecordOf(const PropertyAccessor& accessor)
{
    FILE* file = std::tmpfile();
    EXPECT_TRUE(accessor.WriteBinary(file));
    const long size = std::ftell(file);
    std::rewind(file);
    std::string bytes(size_t(size), '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}
} // namespace

TEST(Lib3DPropertyTest, ValueRecordsHoldLengthThenValueBytes)
{
    ObservableVec3 vector(Vec3{1.0, 2.0, 3.0});
    Vector3Property v(Wide("offset"), &vector);
    const std::string vectorRecord = RecordOf(v);
    ASSERT_EQ(vectorRecord.size(), 28u);
    EXPECT_EQ(GetU32(vectorRecord, 0), 24u);
    double components[3];
    std::memcpy(components, vectorRecord.data() + 4, 24);
    EXPECT_EQ(components[0], 1.0);
    EXPECT_EQ(components[2], 3.0);

    ObservableFlag flag(1);
    FlagProperty f(Wide("visible"), &flag);
    EXPECT_EQ(RecordOf(f), std::string("\x01\x00\x00\x00\x01", 5));

    ObservableShort3 angles(Short3{1, -2, 3});
    Short3Property s(Wide("orientaion"), &angles);
    EXPECT_EQ(RecordOf(s), std::string("\x06\x00\x00\x00\x01\x00\xFE\xFF\x03\x00", 10));

    ObservableVec2 pair(Vec2{20.0, 0.5});
    PairProperty p(Wide("orbit_distance"), &pair);
    EXPECT_EQ(RecordOf(p).size(), 20u);
}

TEST(Lib3DPropertyTest, SetRawNotifiesOnlyOnChangeAndAlwaysMarksModified)
{
    ObservableVec3 value(Vec3{1.0, 2.0, 3.0});
    int updates = 0;
    value.AttachQuietly(new CountingObserver(&updates), true);
    Vector3Property accessor(Wide("scale"), &value);
    const std::string same = RecordOf(accessor).substr(4);
    uint8_t buffer[MaxPropertyRecord + 1] = {};
    std::memcpy(buffer, same.data(), 24);
    accessor.SetRaw(buffer);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(accessor.IsModified());

    const double other[3] = {4.0, 5.0, 6.0};
    std::memcpy(buffer, other, 24);
    accessor.SetRaw(buffer);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(value.Get().y, 5.0);
}

TEST(Lib3DPropertyTest, TextFormsOfTheValueKinds)
{
    ObservableFlag flag(0);
    FlagProperty f(Wide("visible"), &flag);
    const std::pair<const char*, uint8_t> flags[] = {{"Y", 1}, {"y", 1}, {"T", 1}, {"t", 1},   {"1", 1},
                                                     {"F", 0}, {"0", 0}, {"", 0},  {"yes", 1}, {"N", 0}};
    for (const auto& [text, expected] : flags)
    {
        flag.Set(uint8_t(1 - expected), false);
        EXPECT_EQ(f.SetFromText(Wide(text)), 1);
        EXPECT_EQ(flag.Get(), expected) << text;
    }
    EXPECT_EQ(Narrow(f.ToText()), "F");

    ObservableVec3 vector;
    Vector3Property v(Wide("offset"), &vector);
    v.SetFromText(Wide("1.5,-2,3e2"));
    EXPECT_EQ(vector.Get().x, 1.5);
    EXPECT_EQ(vector.Get().z, 300.0);
    EXPECT_EQ(Narrow(v.ToText()), "1.50000000,-2.00000000,300.00000000");
    v.SetFromText(Wide("garbage"));
    EXPECT_TRUE(std::isnan(vector.Get().x));

    ObservableVec2 pair;
    PairProperty p(Wide("orbit_distance"), &pair);
    p.SetFromText(Wide("20,30"));
    EXPECT_EQ(pair.Get().y, 30.0);

    ObservableShort3 angles;
    Short3Property s(Wide("orientaion"), &angles);
    s.SetFromText(Wide("3.1416,0,1.5708"));
    EXPECT_EQ(uint16_t(angles.Get().x), 32768);
    EXPECT_EQ(uint16_t(angles.Get().z), 16384);
    EXPECT_EQ(Narrow(s.ToText()), "3.1416,0.0000,1.5708");
}

TEST(Lib3DPropertyTest, ClonesWriteThroughToTheSameValueAndAddReplaces)
{
    ObservableVec3 value;
    Vector3Property accessor(Wide("offset"), &value);
    accessor.SetFromText(Wide("1,1,1"));
    std::unique_ptr<PropertyAccessor> clone(accessor.Clone());
    EXPECT_TRUE(clone->IsModified());
    EXPECT_EQ(Narrow(clone->GetName()), "offset");
    clone->SetFromText(Wide("7,8,9"));
    EXPECT_EQ(value.Get().x, 7.0);

    WideText attribute = Wide("a");
    TextProperty text(3, &attribute);
    std::unique_ptr<PropertyAccessor> textClone(text.Clone());
    textClone->SetFromText(Wide("b"));
    EXPECT_EQ(Narrow(attribute), "b");

    ObservableVec3 first;
    ObservableVec3 second;
    PropertySet set;
    set.AddVector3(Wide("offset"), &first);
    set.AddVector3(Wide("offset"), &second);
    ASSERT_EQ(set.Count(), 1u);
    set.Find(PropertySet::KeyOf(Wide("offset")))->second->SetFromText(Wide("2,2,2"));
    EXPECT_EQ(second.Get().x, 2.0);
    EXPECT_EQ(first.Get().x, 0.0);
}
