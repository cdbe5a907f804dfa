#pragma once
// The program's heap for many small blocks of equal size. Memory comes
// from the system in regions of 512 pages of 4096 bytes (one page for a
// very large request); every page serves one size class, so allocating and
// freeing in the common case take the first entry of one list and one link
// of a free list. A region goes back to the system when its last block is
// freed.
//
// Free lists link blocks by their offset within the page, so a block of 4
// bytes can hold the link on a 64-bit system. The page descriptors live
// outside the pages, and a block is accepted by Free only when it is a
// block the allocator handed out and has not been freed since: a foreign
// pointer or a second free of the same block is refused and changes
// nothing. A failed Reallocate leaves the old block as it was.
//
// Every operation holds one lock; any thread may use the allocator.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

class VirtualBlockAllocator
{
public:
    static constexpr std::size_t kPageSize = 4096;
    static constexpr std::size_t kPageHeader = 16;
    static constexpr std::size_t kRegionPages = 512;

    VirtualBlockAllocator();
    ~VirtualBlockAllocator();
    VirtualBlockAllocator(const VirtualBlockAllocator&) = delete;
    VirtualBlockAllocator& operator=(const VirtualBlockAllocator&) = delete;

    // A block of at least size bytes; null for 0 or when the system has no memory.
    void* Allocate(std::size_t size);
    // True when the block was freed; null, foreign and already freed
    // blocks are refused.
    bool Free(void* block);
    // Null block: Allocate. A block whose class holds the new size comes
    // back as it is; otherwise a new block (zero-filled, the old contents
    // copied) replaces it. Null when no new block can be had: the old block
    // is then still valid and unchanged.
    void* Reallocate(void* block, std::size_t size);

    // The size class a request is served from.
    static std::size_t SizeClass(std::size_t size);
    // The class of a live block, 0 for anything else.
    std::size_t BlockClass(const void* block);
    std::size_t RegionCount();

private:
    struct Region;
    struct Page;
    struct PageList
    {
        Page* head = nullptr;
        Page* tail = nullptr;
    };

    void* AllocateLocked(std::size_t size);
    bool FreeLocked(void* block);
    Page* FindPage(const void* block, std::size_t* blockIndex);
    bool NewRegion(std::size_t sizeClass);
    void FormatRun(Page* first, std::size_t pages, std::size_t sizeClass);
    void* TakeBlock(Page* page);
    void ReleaseRegion(Region* region);
    void PushFront(std::size_t key, Page* page);
    void PushBack(std::size_t key, Page* page);
    void Unlink(Page* page);

    std::mutex m_lock;
    std::map<std::size_t, PageList> m_lists; // key 0: the free pages
    std::map<uintptr_t, Region*> m_regions;  // by base address
};

VirtualBlockAllocator& GetSmallBlockAllocator();
void* AllocateBlock144();
