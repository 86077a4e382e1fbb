/*
 * Allocates converter blocks with zeroed bytes and frees both the bytes and the block together.
 */
#include "platform/converters/ConverterMemory.h"

void ConverterBlockFree::operator()(ConverterBlock *block) const
{
    if (!block)
        return;
    delete[] block->bytes;
    delete block;
}

ConverterMemory AllocateConverterBlock(std::size_t size)
{
    ConverterMemory block(new ConverterBlock {0, nullptr, 0});
    // A zero size still gets one byte, so bytes is never null, while size stays 0.
    block->bytes = new unsigned char[size ? size : 1]();
    block->size = size;
    return block;
}
