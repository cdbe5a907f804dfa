// The OWI sentences of the Leica and GeoMax receivers: building, checksums,
// identifiers and file-download frames.

#include "GPSTestSupport.h"

#include <gps/leica/LeicaMessages.h>

using namespace gps_test;
using namespace LeicaGPS;

namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Text(const BinaryBuffer& buffer)
{
    return std::string(buffer.c_char_str(), buffer.Size());
}

std::string Frame(MessageDescription description, const std::string& text, ParsedMessage* out = nullptr)
{
    ParsedMessage message(0ul);
    unsigned int skipped = 0;
    if (description.FindValidMessage(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned>(text.size()), message, skipped) != 0)
        return std::string();
    if (out != nullptr)
        *out = message;
    return Text(*message.MessagePtr());
}
} // namespace

TEST(LeicaMessages, SentencesChecksumsAndIdentifiers)
{
    // The checksum covers the comma after the head and the identifier, never
    // the "$" or the "*": the same as an NMEA sentence of that body.
    EXPECT_EQ(Sentence("PLEIQ,NET"), Text(MakeOWIQueryMessage(Bytes("NET"), BinaryBuffer())));
    EXPECT_EQ(Sentence("PLEIQ,NET,0,200,103"), Text(MakeOWIQueryMessage(Bytes("NET"), Bytes("0,200,103"))));
    EXPECT_EQ(Sentence("PLEIS,PRT,1,9"), Text(MakeOWISetMessage(Bytes("PRT"), Bytes("1,9"))));

    MessageDescription net;
    ConfigureOWIReplyMessage(net, Bytes("NET"));
    EXPECT_TRUE(net.NeedsDynamicSizing());
    const std::string reply = Sentence("PLEIR,NET,1,2");
    EXPECT_EQ(reply, Frame(net, reply));
    EXPECT_EQ("", Frame(net, Sentence("PLEIR,CFG,1,2"))) << "another identifier";
    EXPECT_EQ("", Frame(net, Sentence("PLEIR,ACK,NET,0"))) << "until ACK is added";
    net.AddValidID(Bytes("ACK"));
    EXPECT_EQ(Sentence("PLEIR,ACK,NET,0"), Frame(net, Sentence("PLEIR,ACK,NET,0")));
    std::string damaged = reply;
    damaged[10] = '9';
    EXPECT_EQ("", Frame(net, damaged)) << "checksum checked";

    MessageDescription ack;
    ConfigureOWIAckMessage(ack, Bytes("PRT"));
    ParsedMessage framed;
    EXPECT_EQ(Sentence("PLEIR,ACK,PRT,0"), Frame(ack, Sentence("PLEIR,ACK,PRT,0"), &framed));
    EXPECT_EQ("PRT", Text(framed.Id()));

    MessageDescription download;
    ConfigureFileDownloadMessage(download);
    const std::string data = "ab*,\r\ncd";
    const std::string body = "PLEIR,DLF,F1,2,3,4," + std::to_string(data.size()) + "," + data;
    const std::string sentence = Sentence(body);
    ParsedMessage file;
    EXPECT_EQ(sentence, Frame(download, sentence, &file));
    EXPECT_EQ(data, Text(file.Payload())) << "the data may hold commas, stars and line ends";

    EXPECT_FALSE(IsOWIText("pass,word"));
    EXPECT_FALSE(IsOWIText("x*00\r\n$PLEIS,RST"));
    EXPECT_TRUE(IsOWIText("pass word"));
}
