/*
 * Checks the RTF tokenizer by turning each token stream into one compact string and comparing it
 * with an expected string for each input. Tokens() pulls tokens until End and joins them with
 * single spaces in the notation its comment gives, so one expectation shows the order, kind and
 * value of every token.
 */
#include "platform/rtf/RtfTokenizer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Tokens written compactly: { } \word \wordN \symbol 'hh "text" bin:N
std::string Tokens(const std::string &input)
{
    RtfTokenizer tokenizer(input.data(), qsizetype(input.size()));
    std::string out;
    for (;;) {
        const RtfToken t = tokenizer.next();
        if (t.type == RtfToken::End)
            break;
        if (!out.empty())
            out += ' ';
        switch (t.type) {
        case RtfToken::GroupStart:
            out += '{';
            break;
        case RtfToken::GroupEnd:
            out += '}';
            break;
        case RtfToken::ControlWord:
            out += '\\';
            out += t.text;
            if (t.hasParameter)
                out += std::to_string(t.parameter);
            break;
        case RtfToken::ControlSymbol:
            out += '\\';
            // A backslash before a line feed is shown as \LF so the expected strings stay on one
            // line, as in the third token of the a/b/c case.
            out += t.symbol == '\n' ? std::string("LF") : std::string(1, t.symbol);
            break;
        case RtfToken::HexByte: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "'%02x", t.byte);
            out += hex;
            break;
        }
        case RtfToken::Text:
            out += '"' + std::string(t.text) + '"';
            break;
        case RtfToken::Binary:
            // Only the byte count is shown: \bin100 followed by " ab" gives bin:2, because just
            // two bytes are left after the delimiting space.
            out += "bin:" + std::to_string(t.text.size());
            break;
        case RtfToken::End:
            break;
        }
    }
    return out;
}

TEST(RtfTokenizer, SplitsTheStream)
{
    const struct
    {
        const char *input;
        const char *tokens;
    } cases[] = {
        {"{\\rtf1 a}", "{ \\rtf1 \"a\" }"},
        {"\\b\\b0\\fs-24 x", "\\b \\b0 \\fs-24 \"x\""},
        {"\\par  two", "\\par \" two\""},
        {"\\li-x", "\\li \"-x\""},
        {"\\'e9\\'E9\\'4", "'e9 'e9"},
        {"\\'4g", "\"g\""},
        {"\\\\\\{\\}\\~\\*\\-", "\\\\ \\{ \\} \\~ \\* \\-"},
        {"a\r\nb\\\nc", "\"a\" \"b\" \\LF \"c\""},
        {"\\fs99999999999999999999", "\\fs2147483647"},
        {"\\fs-99999999999999999999", "\\fs-2147483648"},
        {"\\bin3 {}\\x", "bin:3 \"x\""},
        {"\\bin3{}\\x", "bin:3 \"x\""},
        {"\\bin100 ab", "bin:2"},
        {"\\bin abc", "bin:0 \"abc\""},
        {"\\", ""},
    };
    // Parameters past the int range are clamped, so twenty nines become 2147483647 and the
    // negative form -2147483648; an incomplete hex escape and a lone trailing backslash yield no
    // token at all.
    for (const auto &c : cases)
        EXPECT_EQ(Tokens(c.input), c.tokens) << c.input;
}

} // namespace
