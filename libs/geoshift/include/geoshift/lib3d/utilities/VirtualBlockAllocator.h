#pragma once

// VirtualBlockAllocator: a page-based allocator for blocks that are requested
// and returned in large numbers (the rows of grids held in memory).
//
// Memory comes from the system in regions of 512 pages of 4096 bytes. A block
// of up to 4080 bytes comes from a page formatted for its size class; a block
// of up to 2 MiB occupies a run of consecutive pages alone; a larger block
// gets a region of its own. Every page starts with a 16-byte header, so the
// page of any block is found by clearing the low 12 bits of its address.
// Free blocks are reused last in, first out; a region goes back to the system
// as soon as its last block is returned. Allocate never throws: it returns
// null when memory runs out. All operations hold one re-entrant lock.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace Korvane::Lib3D
{

class VirtualBlockAllocator
{
public:
    VirtualBlockAllocator();
    // Leaves the regions alone: blocks still handed out stay usable.
    ~VirtualBlockAllocator();
    VirtualBlockAllocator(const VirtualBlockAllocator&) = delete;
    VirtualBlockAllocator& operator=(const VirtualBlockAllocator&) = delete;

    // A block of at least size bytes, or null (size 0, or no memory).
    void* Allocate(uint32_t size);
    // Returns a block from Allocate; null is ignored.
    void Free(void* block);

    // The size class a request is served from: 4, 8, 16 to 304 in steps of
    // 16, twelve fixed sizes up to 4080, then multiples of 4080 up to
    // 511 x 4080, then the request rounded up to 16.
    static uint32_t SizeClassOf(uint32_t request);

    // State, for inspection.
    size_t RegionCount();
    uint64_t MappedBytes();
    // Pages on the free-page list.
    size_t FreePageCount();
    // Pages of a class that have a free block.
    size_t PartlyUsedPageCount(uint32_t sizeClass);

    struct PageDescriptor;
    struct BlockChunk;
    struct PageNode;
    // A doubly linked list of pages; the links live beside the region, so
    // moving a page between lists never allocates.
    struct PageList
    {
        PageNode* head = nullptr;
        PageNode* tail = nullptr;
        size_t size = 0;
    };

private:
    void* AllocateLocked(uint32_t size);
    BlockChunk* NewRegion(uint64_t regionSize, uint32_t pageCount);
    void ReleaseRegion(BlockChunk* chunk);
    void* AllocateFromPage(BlockChunk* chunk, uint32_t page, uint32_t request);
    void* AllocateRun(BlockChunk* chunk, uint32_t request);
    void FreeBlock(BlockChunk* chunk, uint32_t page, uint8_t* block);

    // Key 0 is the free-page list: pages none of whose blocks is in use.
    std::map<uint32_t, PageList> classLists;
    std::recursive_mutex* lock;
    size_t regionCount = 0;
    uint64_t mappedBytes = 0;
};

// The library's single allocator.
VirtualBlockAllocator* GetSmallBlockAllocator();

} // namespace Korvane::Lib3D
