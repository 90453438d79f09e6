// The property-list reader: every kind of value from a well-formed file, and no crash (only
// nullopt and a reason) on anything malformed.
#include "platform/data/plist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/temp_assets.h"
#include "platform/services/random.h"

namespace {

using eng::PlistValue;
using Kind = eng::PlistValue::Kind;

// The text ends at its last bracket with no newline after it, and the truncation test needs that:
// with a trailing newline, the prefix lacking only the newline would be a complete file and be
// accepted. A key added to the top-level dict needs a row in the kinds table too, since the first
// test compares the counts.
const std::string kSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- an emitter-like table -->
  <key>maxParticles</key><integer>120</integer>
  <key>negative</key><integer>-7</integer>
  <key>duration</key><real>-1</real>
  <key>speed</key><real>1.5e2</real>
  <key>textureFileName</key><string>star &amp; dot.png</string>
  <key>spaces</key><string>  </string>
  <key>empty</key><string/>
  <key>cdata</key><string><![CDATA[a <b> c]]></string>
  <key>french</key><string>Félicitations !</string>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2014-03-01T10:00:00Z</date>
  <key>blob</key><data>
    AAEC
  </data>
  <key>Success</key>
  <array>
    <string>zero</string>
    <integer>1</integer>
    <array/>
    <dict><key>inner</key><real>0.25</real></dict>
  </array>
  <key>nested</key><dict/>
</dict>
</plist>)";

TEST(Plist, WellFormedSampleKeepsEveryKind) {
    // Starts non-empty so that the check below proves a successful parse clears the string, not
    // merely that it left it alone.
    std::string error = "stale";
    auto root = eng::plist::parseString(kSample, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(root->kind(), Kind::Dict);

    struct Case {
        const char* key;
        Kind kind;
    };
    const Case kinds[] = {
        {"maxParticles", Kind::Integer},
        {"negative", Kind::Integer},
        {"duration", Kind::Real},
        {"speed", Kind::Real},
        {"textureFileName", Kind::String},
        {"spaces", Kind::String},
        {"empty", Kind::String},
        {"cdata", Kind::String},
        {"french", Kind::String},
        {"on", Kind::Bool},
        {"off", Kind::Bool},
        {"when", Kind::Date},
        {"blob", Kind::Data},
        {"Success", Kind::Array},
        {"nested", Kind::Dict},
    };
    EXPECT_EQ(root->size(), std::size(kinds));
    for (const auto& c : kinds) {
        const PlistValue* v = root->find(c.key);
        ASSERT_NE(v, nullptr) << c.key;
        EXPECT_EQ(v->kind(), c.kind) << c.key;
    }

    EXPECT_EQ(root->find("maxParticles")->asInteger(), 120);
    EXPECT_EQ(root->find("negative")->asNumber(), -7.0);
    EXPECT_EQ(root->find("duration")->asNumber(), -1.0);
    EXPECT_EQ(root->find("speed")->asNumber(), 150.0);
    EXPECT_EQ(root->find("textureFileName")->asString(), "star & dot.png");
    EXPECT_EQ(root->find("spaces")->asString(), "  ");
    EXPECT_EQ(root->find("empty")->asString(), "");
    EXPECT_EQ(root->find("cdata")->asString(), "a <b> c");
    // The accented letter must come out as its two UTF-8 bytes, C3 A9. The hex escape stops at the
    // l because l is no hex digit; a letter from a to f there would be swallowed by it.
    EXPECT_EQ(root->find("french")->asString(), "F\xc3\xa9licitations !");
    EXPECT_TRUE(root->find("on")->asBool());
    // The fallback is true, so a false result can only have come from the stored value.
    EXPECT_FALSE(root->find("off")->asBool(true));
    EXPECT_EQ(root->find("when")->asString(), "2014-03-01T10:00:00Z");
    // Data stays as its base64 text, without the line breaks and indent around it, instead of
    // being decoded to three bytes.
    EXPECT_EQ(root->find("blob")->asString(), "AAEC");

    const PlistValue& arr = *root->find("Success");
    ASSERT_EQ(arr.size(), 4u);
    EXPECT_EQ(arr.at(0)->asString(), "zero");
    EXPECT_EQ(arr.at(1)->asInteger(), 1);
    EXPECT_EQ(arr.at(2)->kind(), Kind::Array);
    EXPECT_EQ(arr.at(2)->size(), 0u);
    ASSERT_NE(arr.at(3)->find("inner"), nullptr);
    EXPECT_EQ(arr.at(3)->find("inner")->asNumber(), 0.25);
    EXPECT_EQ(arr.at(4), nullptr);
    EXPECT_EQ(arr.asArray().size(), 4u);
    EXPECT_EQ(root->asDict().count("nested"), 1u);
    EXPECT_EQ(root->find("missing"), nullptr);
}

TEST(Plist, AccessorsOnTheWrongKindAreHarmless) {
    const PlistValue s = PlistValue::makeString("12.5");
    const PlistValue i = PlistValue::makeInteger(3);
    const PlistValue a = PlistValue::makeArray({s, i});
    EXPECT_EQ(s.asNumber(), 12.5);  // numbers written as text still read
    EXPECT_EQ(PlistValue::makeString("YES").asBool(), true);
    // A word that is not understood as a boolean yields the caller's fallback. Passing true tells
    // this apart from an unknown word being read as false.
    EXPECT_EQ(PlistValue::makeString("nope").asBool(true), true);
    EXPECT_EQ(PlistValue::makeString("x1").asNumber(-1), -1);
    EXPECT_TRUE(i.asString().empty());
    EXPECT_TRUE(i.asArray().empty());
    EXPECT_TRUE(a.asDict().empty());
    EXPECT_EQ(a.find("x"), nullptr);
    EXPECT_EQ(i.at(0), nullptr);
    EXPECT_EQ(a.asNumber(4), 4);
    EXPECT_TRUE(i.asBool());
    // Conversion cuts off the fraction: 2.9 gives 2, where rounding would give 3.
    EXPECT_EQ(PlistValue::makeReal(2.9).asInteger(), 2);
}

std::string deep(int levels) {
    std::string s = "<plist>";
    for (int i = 0; i < levels; ++i) s += "<array>";
    for (int i = 0; i < levels; ++i) s += "</array>";
    return s + "</plist>";
}

TEST(Plist, MalformedInputGivesNulloptAndAReason) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The garbage row passes its length, 11, because it begins with a zero byte: built from the
    // bare literal, the string would end there and only repeat the empty case.
    const Case cases[] = {
        {"empty", ""},
        {"whitespace", " \n\t"},
        {"garbage bytes", std::string("\x00\xff\xfe\x01<<>>&&\x80", 11)},
        {"plain text", "hello world"},
        {"json", R"({"a":1})"},
        {"html root", "<html><body/></html>"},
        {"bare dict root", "<dict><key>a</key><integer>1</integer></dict>"},
        {"plist without value", "<plist version=\"1.0\"></plist>"},
        {"plist with two values", "<plist><dict/><dict/></plist>"},
        {"unclosed", "<plist><dict><key>a</key><string>x</string>"},
        {"mismatched", "<plist><dict></array></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"empty integer", "<plist><integer></integer></plist>"},
        {"huge integer", "<plist><integer>99999999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>one</real></plist>"},
        {"unknown element", "<plist><dict><key>a</key><colour/></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"too deep", deep(eng::plist::kMaxDepth + 1)},
        {"very deep", deep(100000)},
        // The reason quotes the bad text; it must stay one short line of the log.
        {"real across lines", "<plist><real>0\r3\n</real></plist>"},
        {"key across lines", "<plist><dict><key>a\nb</key></dict></plist>"},
        {"huge bad integer",
         "<plist><integer>" + std::string(1 << 20, '7') + "x</integer></plist>"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::plist::parseString(c.text, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << c.name << ": " << error;
        // The longest row holds 1,048,576 sevens and an x, so a reason that quoted the value whole
        // would go far over this limit.
        EXPECT_LT(error.size(), 200u) << c.name;
    }
    // One level under the limit must parse and one over it, in the table above, must not. A depth
    // of exactly kMaxDepth is not pinned down here.
    EXPECT_TRUE(eng::plist::parseString(deep(eng::plist::kMaxDepth - 1)));
}

TEST(Plist, EveryTruncationOfAGoodFileIsRefused) {
    // Stops before the full length, since the whole text is valid. The last prefix lacks just the
    // closing bracket of the plist end tag.
    for (size_t n = 0; n < kSample.size(); ++n) {
        // The view is cut without copying, so the rest of the sample still lies right after its
        // end with no zero byte between; a parser that ignored the length would read on and accept
        // it.
        const auto v = eng::plist::parseString(std::string_view(kSample).substr(0, n));
        ASSERT_FALSE(v) << "accepted the first " << n << " bytes";
    }
}

TEST(Plist, RandomBytesNeverCrash) {
    eng::Random r(5);
    int refused = 0;
    for (int i = 0; i < 500; ++i) {
        std::string s = kSample;
        // Flip a few bytes of a good file, sometimes to XML's special characters.
        const int flips = r.uniformInt(1, 8);
        for (int f = 0; f < flips; ++f) {
            const auto at = static_cast<size_t>(r.uniformInt(0, static_cast<int>(s.size()) - 1));
            // Seven characters, the last an explicit zero byte, so indexes 0 to 6 reach them all;
            // index 7 would be the literal's own terminator.
            const char specials[] = "<>&/\"'\0";
            s[at] = r.uniformInt(0, 1) ? specials[r.uniformInt(0, 6)]
                                       : static_cast<char>(r.uniformInt(0, 255));
        }
        std::string error;
        const auto v = eng::plist::parseString(s, &error);
        // A damaged file may still be valid, say when a letter inside a string changes, so
        // acceptance is no failure; only a refusal owes a reason.
        if (!v) {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(Plist, ParseFileReadsAndReportsMissingFiles) {
    const enginetest::TempAssets dir;  // its own: another build may run this test at once
    const std::string path = dir.root() + "sample.plist";
    dir.write("sample.plist", kSample);
    auto v = eng::plist::parseFile(path);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->find("maxParticles")->asInteger(), 120);
    // Deleting the file turns the same path, which has just parsed, into the missing-file case.
    std::filesystem::remove(path);

    std::string error;
    EXPECT_FALSE(eng::plist::parseFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // Linux lets a stream open a folder and fails only at the read, so checking the open alone
    // would not be enough here.
    EXPECT_FALSE(eng::plist::parseFile(dir.root(), &error));  // a folder
}

}  // namespace
