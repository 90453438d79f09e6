// File text in log lines: what is text stays as it is, every other byte is escaped, so a log
// line is one line of valid UTF-8 whatever a damaged file held.
#include "platform/services/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    std::string text;
    std::string quoted;  // with the default cut of 40 bytes
};

TEST(LogText, KeepsTextAndEscapesTheRest) {
    const Case cases[] = {
        {"plain", "Girl_Back_2.json", "\"Girl_Back_2.json\""},
        {"accents and emoji kept", "caf\xc3\xa9 \xf0\x9f\x92\x85",
         "\"caf\xc3\xa9 \xf0\x9f\x92\x85\""},
        {"line break", "a\nb", "\"a\\x0ab\""},
        {"a lone high byte", "last read: '\xd7'", "\"last read: '\\xd7'\""},
        {"a lead byte without its follower", "\xc3z", "\"\\xc3z\""},
        {"an overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\""},
        {"a surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
        {"a character at the end cut short", "\xe2\x82", "\"\\xe2\\x82\""},
        {"delete", "\x7f", "\"\\x7f\""},
        {"a character the cut would split", std::string(39, 'a') + "\xc3\xa9" + "b",
         "\"" + std::string(39, 'a') + "\\xc3\"..."},
        {"cut", std::string(41, 'a'), "\"" + std::string(40, 'a') + "\"..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::quotedForLog(c.text), c.quoted);
        // Unquoted and uncut, the same escapes.
        const std::string inner = c.quoted.substr(1, c.quoted.rfind('"') - 1);
        if (c.text.size() <= 40) {
            EXPECT_EQ(eng::escapedForLog(c.text), inner);
        }
    }
}

}  // namespace
