#pragma once

#include <QtGlobal>

#include <string_view>

// One lexical element of an RTF stream. Views point into the input, which
// must outlive the token.
struct RtfToken
{
    enum Type {
        End, // no more input
        GroupStart, // {
        GroupEnd, // }
        ControlWord, // \word or \wordN; name in `text`
        ControlSymbol, // \ followed by one non-letter; the character in `symbol`
        HexByte, // \'hh; the value in `byte`
        Text, // a run of literal bytes (line breaks left out)
        Binary // the data of \binN, never copied
    };
    Type type = End;
    std::string_view text;
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0;
    unsigned char byte = 0;
};

// Bytes to tokens. Each call to next() does work proportional to the bytes
// it consumes, so a whole stream is tokenized in linear time. Malformed
// input (truncated escapes, overlong numbers, \bin past the end) yields the
// tokens that can be made of it.
class RtfTokenizer
{
public:
    RtfTokenizer(const char *data, qsizetype size)
        : p_(data)
        , end_(data + size)
    { }

    RtfToken next();

    // Takes the next byte of the input as it stands, whatever it is (the
    // second byte of a double-byte character, which may look like RTF's
    // own syntax); false at the end of the input.
    bool takeByte(char &byte)
    {
        if (p_ >= end_)
            return false;
        byte = *p_++;
        return true;
    }

private:
    // Reads the control after a backslash into TOKEN; false when it stands
    // for nothing (a truncated \' escape).
    bool readControl(RtfToken &token);

    const char *p_;
    const char *end_;
};
