#include "platform/rtf/RtfTokenizer.h"

#include <array>
#include <climits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes that end a run of text: a control, a group's brace or a line
// break.
constexpr std::array<bool, 256> kEndsText = [] {
    std::array<bool, 256> ends {};
    for (const unsigned char c : {'\\', '{', '}', '\r', '\n'})
        ends[c] = true;
    return ends;
}();

} // namespace

RtfToken RtfTokenizer::next()
{
    RtfToken token;
    for (;;) {
        // Line breaks in the stream carry no meaning.
        while (p_ < end_ && (*p_ == '\r' || *p_ == '\n'))
            ++p_;
        if (p_ >= end_)
            return token;
        if (*p_ != '\\')
            break;
        if (readControl(token))
            return token;
        token = RtfToken();
    }

    if (*p_ == '{' || *p_ == '}') {
        token.type = *p_ == '{' ? RtfToken::GroupStart : RtfToken::GroupEnd;
        ++p_;
        return token;
    }

    const char *start = p_;
    while (p_ < end_ && !kEndsText[static_cast<unsigned char>(*p_)])
        ++p_;
    token.type = RtfToken::Text;
    token.text = std::string_view(start, static_cast<size_t>(p_ - start));
    return token;
}

bool RtfTokenizer::readControl(RtfToken &token)
{
    ++p_; // the backslash
    if (p_ >= end_) {
        // A lone backslash at the very end: nothing to make of it.
        return true;
    }

    if (!isLetter(*p_)) {
        const char c = *p_++;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && p_ < end_ && hexValue(*p_) >= 0) {
                value = value * 16 + hexValue(*p_);
                ++p_;
                ++digits;
            }
            if (digits < 2) {
                // A truncated escape stands for nothing; read on.
                return false;
            }
            token.type = RtfToken::HexByte;
            token.byte = static_cast<unsigned char>(value);
            return true;
        }
        token.type = RtfToken::ControlSymbol;
        // A backslash before a line break is a paragraph mark.
        token.symbol = (c == '\r' || c == '\n') ? '\n' : c;
        return true;
    }

    const char *start = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    token.type = RtfToken::ControlWord;
    token.text = std::string_view(start, static_cast<size_t>(p_ - start));

    bool negative = false;
    if (p_ + 1 < end_ && *p_ == '-' && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    if (p_ < end_ && isDigit(*p_)) {
        // Numbers out of range saturate instead of overflowing.
        long long value = 0;
        while (p_ < end_ && isDigit(*p_)) {
            if (value <= INT_MAX)
                value = value * 10 + (*p_ - '0');
            ++p_;
        }
        if (negative)
            value = -value;
        if (value > INT_MAX)
            value = INT_MAX;
        if (value < INT_MIN)
            value = INT_MIN;
        token.hasParameter = true;
        token.parameter = static_cast<int>(value);
    }
    // One space delimits the control word and belongs to it.
    if (p_ < end_ && *p_ == ' ')
        ++p_;

    if (token.text == "bin") {
        // Raw data of the given length follows; it is skipped, not copied.
        const qsizetype wanted = token.hasParameter && token.parameter > 0 ? token.parameter : 0;
        const qsizetype length = qMin(wanted, static_cast<qsizetype>(end_ - p_));
        token.type = RtfToken::Binary;
        token.text = std::string_view(p_, static_cast<size_t>(length));
        p_ += length;
    }
    return true;
}
