#pragma once

#include "platform/converters/ConverterApi.h"

#include <memory>

// The program's side of the converter memory blocks: it allocates them,
// zero-initialised, and frees them when they go out of scope.
struct ConverterBlockFree
{
    void operator()(ConverterBlock *block) const;
};
using ConverterMemory = std::unique_ptr<ConverterBlock, ConverterBlockFree>;

// A zero-initialised block of SIZE bytes; throws std::bad_alloc.
ConverterMemory AllocateConverterBlock(std::size_t size);
