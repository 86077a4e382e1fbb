#pragma once

// What passes between the editor and a text converter module: the module's
// entry points, the handle of a memory block, the transfer buffer and the
// output function. The editor's bridge, the shipped converter modules and
// the test modules all include this one header.
//
// A converter module is a shared object that exports the four entry points
// under their C names. Every string and the transfer buffer travel as
// handles of memory blocks that the program allocates and frees; a module
// only locks a block to reach its bytes. Strings are zero-terminated 8-bit
// strings (file names in the file system's encoding, UTF-8 here).

#include <cstddef>
#include <cstdint>

extern "C" {

// A memory block handed to a converter: its size in bytes and the bytes.
struct ConverterBlock
{
    std::size_t size;
    unsigned char *bytes;
    int locks;
};
typedef ConverterBlock *ConverterHandle;

// Called by the converter after each piece of RTF it put into the transfer
// buffer: CCHBUFF bytes of the piece, NPERCENT the progress. The converter
// goes on while it returns 0.
typedef std::int32_t (*ConverterOutputFunction)(std::int32_t cchBuff, std::int32_t nPercent);

// Non-zero when the converter is ready. HWND: the program's window (no use
// here, null); MODULE: the program's full file name in upper case.
typedef std::int32_t (*InitConverter32Function)(void *hwnd, const char *module);
// Non-zero when the converter takes the file named in FILE.
typedef std::int32_t (*IsFormatCorrect32Function)(ConverterHandle file, ConverterHandle className);
// Converts the file named in FILE into RTF, piece by piece through BUFFER and
// OUTPUT; 0 when the whole file was converted.
typedef std::int32_t (*ForeignToRtf32Function)(ConverterHandle file, void *storage,
    ConverterHandle buffer, ConverterHandle className, ConverterHandle subset,
    ConverterOutputFunction output);
// The way back to the foreign format; looked up, never called.
typedef std::int32_t (*RtfToForeign32Function)(ConverterHandle file, void *storage,
    ConverterHandle buffer, ConverterHandle className, ConverterOutputFunction input);

} // extern "C"

// The bytes of the transfer buffer a piece may fill; the block itself has
// one byte more.
inline constexpr std::int32_t ConverterBufferSize = 4096;

// The entry points' names in the module.
inline constexpr const char *InitConverter32Name = "InitConverter32";
inline constexpr const char *IsFormatCorrect32Name = "IsFormatCorrect32";
inline constexpr const char *ForeignToRtf32Name = "ForeignToRtf32";
inline constexpr const char *RtfToForeign32Name = "RtfToForeign32";

// A module exports its entry points with this in front of each.
#define CONVERTER_ENTRY_POINT extern "C" __attribute__((visibility("default")))

// The bytes of a block while it is locked; null for no block.
inline unsigned char *ConverterLock(ConverterHandle block)
{
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes;
}

inline void ConverterUnlock(ConverterHandle block)
{
    if (block && block->locks > 0)
        --block->locks;
}

inline std::size_t ConverterBlockSize(ConverterHandle block)
{
    return block ? block->size : 0;
}

// The zero-terminated string in a block; null when there is none or the
// block holds no terminating zero.
inline const char *ConverterString(ConverterHandle block)
{
    if (!block || !block->bytes)
        return nullptr;
    for (std::size_t i = 0; i < block->size; ++i) {
        if (block->bytes[i] == 0)
            return reinterpret_cast<const char *>(block->bytes);
    }
    return nullptr;
}
