#pragma once

#include <QByteArray>

// Numbers stored little-endian in the bytes of a file, read byte by byte;
// what lies outside B reads as 0, so a damaged count never reads past it.

inline quint64 LittleEndianAt(const QByteArray &b, qsizetype at, int size)
{
    if (at < 0 || at + size > b.size())
        return 0;
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uchar>(b.at(at + i));
    return value;
}

inline uchar ByteAt(const QByteArray &b, qsizetype at)
{
    return static_cast<uchar>(LittleEndianAt(b, at, 1));
}

inline quint16 Little16At(const QByteArray &b, qsizetype at)
{
    return static_cast<quint16>(LittleEndianAt(b, at, 2));
}

inline quint32 Little32At(const QByteArray &b, qsizetype at)
{
    return static_cast<quint32>(LittleEndianAt(b, at, 4));
}
