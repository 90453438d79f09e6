// The JNI layer's parts that need no VM: text conversion at the boundary, the signatures the
// bridge accepts, and calls made without a VM (skipped with one log line each).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bridge/jni/jni_java_bridge.h"
#include "bridge/jni/jni_strings.h"
#include "platform/engine.h"

namespace {

using glimmora::jni::JniJavaBridge;
using glimmora::jni::stringParameterCount;
using glimmora::jni::utf16ToUtf8;
using glimmora::jni::utf8ToUtf16;

// One text in both encodings. Where a test expects a replacement the pair holds in one direction
// only: the byte FF becomes U+FFFD, but U+FFFD would go back as EF BF BD.
struct Utf8Case {
    std::string utf8;
    std::u16string utf16;
};

// The number of U+FFFD matters, not just their presence. E2 82 is a valid start cut short and
// gives one, while in ED A0 80 the A0 cannot follow ED, so each of the three bytes is replaced by
// itself.
TEST(JniStrings, Utf8BecomesUtf16AndMalformedBytesAreReplaced) {
    const Utf8Case cases[] = {
        {"Image_Save.png", u"Image_Save.png"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                      // overlong form
        {"\xE2\x82", u"\xFFFD"},                            // cut short at the end
        {"\xE2\x82x", u"\xFFFDx"},                          // cut short before a letter
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // past U+10FFFF
        {"\xFF", u"\xFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
}

// The literals are split before the "a" because a hex escape takes every hex digit that follows,
// and "a" is one. Length is passed along with the data, so a lone NUL converts to one zero byte
// instead of ending the text.
TEST(JniStrings, Utf16BecomesUtf8AndLoneSurrogatesAreReplaced) {
    const Utf8Case cases[] = {
        {"19", u"19"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\xD83D\xDE00"},
        {"\xEF\xBF\xBD"
         "a",
         u"\xD83D"
         "a"},
        {"a\xEF\xBF\xBD", u"a\xDE00"},
        {std::string("\0", 1), std::u16string(u"\0", 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8) << c.utf8;
}

// Zero is a valid count, for "()V", so a refused signature has to come back as -1.
TEST(JniJavaBridge, AcceptsOnlyVoidMethodsTakingStrings) {
    const std::pair<const char*, int> cases[] = {
        {"()V", 0},
        {"(Ljava/lang/String;)V", 1},
        {"(Ljava/lang/String;Ljava/lang/String;)V", 2},
        {"(I)V", -1},
        {"()Ljava/lang/String;", -1},
        {"(Ljava/lang/String)V", -1},
        {"(Ljava/lang/String;", -1},
        {"(Ljava/lang/Object;)V", -1},
        {"", -1},
    };
    for (const auto& [signature, n] : cases)
        EXPECT_EQ(stringParameterCount(signature), n) << signature;
}

class JniBridgeWithoutVm : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own: another build's run of the same test may be going on.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glimmora-jni-XXXXXX").string();
        // mkdtemp writes the real name over the X's in the string itself. If it fails, the test
        // stops here with dir_ still empty, and TearDown then removes nothing.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        eng::EngineOptions options;
        options.assetRoot = dir_.string() + "/";
        options.writablePath = dir_.string() + "/";
        options.quietLog = true;
        engine_ = std::make_unique<eng::Engine>(options);
    }
    void TearDown() override {
        // The engine goes first, while the folder it was given still exists.
        engine_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(JniBridgeWithoutVm, EachCallIsSkippedWithOneLogLine) {
    JniJavaBridge bridge(nullptr, nullptr);
    struct Call {
        const char* signature;
        std::optional<std::string> arg;
        const char* why;
    };
    // The last two calls lack a VM as well, yet expect the argument mismatch as the reason, so the
    // signature has to be checked before the VM.
    const Call calls[] = {
        {"(Ljava/lang/String;)V", "UA-1", "no Java VM"},
        {"()V", std::nullopt, "no Java VM"},
        {"()V", "stray", "does not take 1 string argument"},
        {"(Ljava/lang/String;)V", std::nullopt, "does not take 0 string argument"},
    };
    for (const auto& c : calls) {
        // Log lines pile up over the loop, so each call is measured against the count just before
        // it.
        const size_t before = engine_->events().logs.size();
        bridge.callStaticVoid("org/glimmora/salon/Analytics", "setTrackerWithTrackingId",
                              c.signature, c.arg);
        const auto& logs = engine_->events().logs;
        ASSERT_EQ(logs.size(), before + 1) << c.signature;
        EXPECT_NE(logs.back().text.find("org/glimmora/salon/Analytics.setTrackerWithTrackingId"),
                  std::string::npos)
            << logs.back().text;
        EXPECT_NE(logs.back().text.find(c.why), std::string::npos) << logs.back().text;
    }
}

}  // namespace
