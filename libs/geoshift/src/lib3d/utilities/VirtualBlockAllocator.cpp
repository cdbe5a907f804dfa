#include <geoshift/lib3d/utilities/VirtualBlockAllocator.h>
#include <new>
#include <sys/mman.h>

namespace Korvane::Lib3D
{

namespace
{

constexpr uint32_t PageSize = 4096;
constexpr uint32_t HeaderSize = 16;
constexpr uint32_t LargestPageClass = PageSize - HeaderSize; // 4080
constexpr uint32_t StandardPages = 512;
constexpr uint64_t StandardRegionSize = uint64_t(StandardPages) * (PageSize + 8); // 2101248
constexpr uint32_t LargestRunClass = 2097152;
constexpr uint32_t LargestStandardClass = 2088960;
constexpr uint64_t SinglePageRegionSize = 2097176;
constexpr uint32_t SizeBits = 0x1FFFFF;            // low 21 bits
constexpr uint32_t UseShift = 21;                  // high 11 bits
constexpr uint32_t ContinuationPage = 0xFFE00000u; // all use bits, size 0
constexpr uint32_t LargestRequest = 0xFFFFFFFFu - 64;

const uint32_t MediumClasses[] = {336, 368, 400, 448, 496, 576, 672, 816, 1008, 1360, 2032, 4080};

} // namespace

// Descriptor of one page, kept in the region after its last page. freeHead is
// the offset from the region's base of the page's first free block (0: none);
// a free block holds the offset of the next in its first 4 bytes.
struct VirtualBlockAllocator::PageDescriptor
{
    uint32_t freeHead;
    uint32_t sizeAndUse;

    uint32_t BlockSize() const { return sizeAndUse & SizeBits; }
    uint32_t UseCount() const { return sizeAndUse >> UseShift; }
    bool IsEmpty() const { return UseCount() == 0; }
    bool IsContinuation() const { return sizeAndUse == ContinuationPage; }
};

struct VirtualBlockAllocator::PageNode
{
    PageNode* prev = nullptr;
    PageNode* next = nullptr;
    PageList* owner = nullptr; // the list the page is on, if any
    BlockChunk* chunk = nullptr;
    uint32_t page = 0;
};

struct VirtualBlockAllocator::BlockChunk
{
    uint8_t* base = nullptr;
    PageDescriptor* descriptors = nullptr;
    uint32_t pageCount = 0;
    uint32_t pageSize = 0;
    int32_t liveBlocks = 0;
    uint64_t regionSize = 0;
    PageNode* nodes = nullptr;

    uint8_t* PageAddress(uint32_t page) const { return base + uint64_t(page) * pageSize; }
};

namespace
{

using Allocator = VirtualBlockAllocator;

// The 16 bytes at the start of every page (or run).
struct PageHeader
{
    Allocator::BlockChunk* chunk;
    uint32_t descriptor; // page number + 1; 0 marks no page
    uint32_t blockSize;
};
static_assert(sizeof(PageHeader) == HeaderSize, "page header must be 16 bytes");

void PushBack(Allocator::PageList& list, Allocator::PageNode* node)
{
    node->prev = list.tail;
    node->next = nullptr;
    if (list.tail != nullptr)
        list.tail->next = node;
    else
        list.head = node;
    list.tail = node;
    node->owner = &list;
    ++list.size;
}

void PushPageFront(Allocator::PageList& list, Allocator::PageNode* node)
{
    node->next = list.head;
    node->prev = nullptr;
    if (list.head != nullptr)
        list.head->prev = node;
    else
        list.tail = node;
    list.head = node;
    node->owner = &list;
    ++list.size;
}

void Unlink(Allocator::PageNode* node)
{
    Allocator::PageList* list = node->owner;
    if (list == nullptr)
        return;
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else
        list->head = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    else
        list->tail = node->prev;
    node->prev = node->next = nullptr;
    node->owner = nullptr;
    --list->size;
}

// Takes pages first..first+count-1 off the list when they are on it.
void RemovePagesFromList(Allocator::PageList& list, Allocator::BlockChunk* chunk, uint32_t first,
                         uint32_t count)
{
    for (uint32_t i = first; i < first + count; ++i)
        if (chunk->nodes[i].owner == &list)
            Unlink(&chunk->nodes[i]);
}

// Formats the area at page for blocks of blockSize over areaBytes bytes (the
// header included); the free list ends at the highest block.
void FormatPage(Allocator::BlockChunk* chunk, uint32_t page, uint64_t areaBytes, uint32_t blockSize)
{
    Allocator::PageDescriptor& d = chunk->descriptors[page];
    d.freeHead = 0;
    d.sizeAndUse = 0;
    uint8_t* address = chunk->PageAddress(page);
    auto* header = reinterpret_cast<PageHeader*>(address);
    header->chunk = chunk;
    header->descriptor = page + 1;
    header->blockSize = blockSize;
    d.sizeAndUse = blockSize > SizeBits ? SizeBits : blockSize;
    const uint64_t blocks = (areaBytes - HeaderSize) / blockSize;
    for (uint64_t i = 0; i < blocks; ++i)
    {
        uint8_t* block = address + HeaderSize + i * blockSize;
        *reinterpret_cast<uint32_t*>(block) = d.freeHead;
        d.freeHead = uint32_t(block - chunk->base);
    }
}

uint8_t* PopBlock(Allocator::BlockChunk* chunk, Allocator::PageDescriptor& d)
{
    uint8_t* block = chunk->base + d.freeHead;
    d.freeHead = *reinterpret_cast<uint32_t*>(block);
    d.sizeAndUse += 1u << UseShift;
    return block;
}

} // namespace

VirtualBlockAllocator::VirtualBlockAllocator() : lock(new std::recursive_mutex)
{
    classLists[0];
}

VirtualBlockAllocator::~VirtualBlockAllocator()
{
    delete lock;
    lock = nullptr;
    classLists.clear();
}

uint32_t VirtualBlockAllocator::SizeClassOf(uint32_t request)
{
    if (request < 4)
        return 4;
    if (request == 4 || request == 8)
        return request;
    const uint64_t raised = (uint64_t(request) + 15) & ~uint64_t(15);
    if (raised <= 304)
        return uint32_t(raised);
    if (raised <= LargestPageClass)
    {
        for (uint32_t c : MediumClasses)
            if (c >= raised)
                return c;
    }
    for (uint32_t k = 2; k <= 511; ++k)
        if (uint64_t(k) * LargestPageClass >= raised)
            return k * LargestPageClass;
    return raised > 0xFFFFFFF0u ? 0xFFFFFFF0u : uint32_t(raised);
}

VirtualBlockAllocator::BlockChunk* VirtualBlockAllocator::NewRegion(uint64_t regionSize, uint32_t pageCount)
{
    BlockChunk* chunk = new (std::nothrow) BlockChunk;
    if (chunk == nullptr)
        return nullptr;
    chunk->nodes = new (std::nothrow) PageNode[pageCount];
    if (chunk->nodes == nullptr)
    {
        delete chunk;
        return nullptr;
    }
    void* region =
        ::mmap(nullptr, size_t(regionSize), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
    {
        delete[] chunk->nodes;
        delete chunk;
        return nullptr;
    }
    // Lay the region out: pages, then one descriptor per page; every page
    // one free block, appended to the free-page list.
    chunk->base = static_cast<uint8_t*>(region);
    chunk->regionSize = regionSize;
    chunk->pageCount = pageCount;
    chunk->pageSize = uint32_t((regionSize - 8ull * pageCount) / pageCount);
    chunk->descriptors =
        reinterpret_cast<PageDescriptor*>(chunk->base + uint64_t(pageCount) * chunk->pageSize);
    chunk->liveBlocks = 0;
    PageList& freePages = classLists[0];
    for (uint32_t i = 0; i < pageCount; ++i)
    {
        chunk->nodes[i].chunk = chunk;
        chunk->nodes[i].page = i;
        FormatPage(chunk, i, chunk->pageSize, chunk->pageSize - HeaderSize);
        PushBack(freePages, &chunk->nodes[i]);
    }
    ++regionCount;
    mappedBytes += regionSize;
    return chunk;
}

void VirtualBlockAllocator::ReleaseRegion(BlockChunk* chunk)
{
    for (uint32_t i = 0; i < chunk->pageCount; ++i)
        Unlink(&chunk->nodes[i]);
    ::munmap(chunk->base, size_t(chunk->regionSize));
    --regionCount;
    mappedBytes -= chunk->regionSize;
    delete[] chunk->nodes;
    delete chunk;
}

void* VirtualBlockAllocator::AllocateFromPage(BlockChunk* chunk, uint32_t page, uint32_t request)
{
    const uint32_t blockSize = request == 0 ? chunk->pageSize - HeaderSize : SizeClassOf(request);
    FormatPage(chunk, page, chunk->pageSize, blockSize);
    uint8_t* block = PopBlock(chunk, chunk->descriptors[page]);
    ++chunk->liveBlocks;
    return block;
}

void* VirtualBlockAllocator::AllocateRun(BlockChunk* chunk, uint32_t request)
{
    const uint32_t blockSize = SizeClassOf(request);
    const uint64_t n = (uint64_t(blockSize) + HeaderSize + chunk->pageSize - 1) / chunk->pageSize;
    if (n > chunk->pageCount)
        return nullptr;
    const uint32_t runLength = uint32_t(n);
    uint32_t i = 0;
    while (i + runLength <= chunk->pageCount)
    {
        if (!chunk->descriptors[i].IsEmpty())
        {
            ++i;
            continue;
        }
        uint32_t k = 1;
        while (k < runLength && chunk->descriptors[i + k].IsEmpty())
            ++k;
        if (k < runLength)
        {
            i = i + k + 1;
            continue;
        }
        FormatPage(chunk, i, uint64_t(runLength) * chunk->pageSize, blockSize);
        for (uint32_t c = 1; c < runLength; ++c)
        {
            chunk->descriptors[i + c].freeHead = 0;
            chunk->descriptors[i + c].sizeAndUse = ContinuationPage;
        }
        uint8_t* block = PopBlock(chunk, chunk->descriptors[i]);
        RemovePagesFromList(classLists[0], chunk, i, runLength);
        return block;
    }
    return nullptr;
}

void* VirtualBlockAllocator::Allocate(uint32_t size)
{
    if (size == 0 || size > LargestRequest)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(*lock);
    try
    {
        return AllocateLocked(size);
    }
    catch (const std::bad_alloc&)
    {
        // Only the class index can fail to grow, before anything changed.
        return nullptr;
    }
}

void* VirtualBlockAllocator::AllocateLocked(uint32_t size)
{
    const uint32_t sizeClass = SizeClassOf(size);
    PageList& list = classLists[sizeClass];
    PageList& freePages = classLists.at(0);

    if (list.head != nullptr)
    {
        PageNode* node = list.head;
        PageDescriptor& d = node->chunk->descriptors[node->page];
        uint8_t* block = PopBlock(node->chunk, d);
        ++node->chunk->liveBlocks;
        if (d.freeHead == 0)
            Unlink(node);
        return block;
    }

    if (sizeClass <= LargestPageClass)
    {
        if (freePages.head != nullptr)
        {
            PageNode* node = freePages.head;
            Unlink(node);
            void* block = AllocateFromPage(node->chunk, node->page, size);
            if (node->chunk->descriptors[node->page].freeHead != 0)
                PushBack(list, node);
            return block;
        }
    }
    else if (sizeClass <= LargestRunClass)
    {
        BlockChunk* tried = nullptr;
        for (PageNode* node = freePages.head; node != nullptr; node = node->next)
        {
            if (node->chunk == tried)
                continue; // the same region answers the same way
            tried = node->chunk;
            if (void* block = AllocateRun(node->chunk, size))
            {
                ++tried->liveBlocks;
                return block;
            }
        }
    }
    else
    {
        BlockChunk* chunk = NewRegion(uint64_t(sizeClass) + 24, 1);
        if (chunk == nullptr)
            return nullptr;
        void* block = AllocateFromPage(chunk, 0, size);
        Unlink(&chunk->nodes[0]);
        return block;
    }

    BlockChunk* chunk = sizeClass <= LargestStandardClass ? NewRegion(StandardRegionSize, StandardPages)
                                                          : NewRegion(SinglePageRegionSize, 1);
    if (chunk == nullptr)
        return nullptr;
    return AllocateLocked(size);
}

void VirtualBlockAllocator::Free(void* block)
{
    if (block == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(*lock);
    const auto address = reinterpret_cast<uintptr_t>(block);
    const auto* header = reinterpret_cast<const PageHeader*>(address & ~uintptr_t(PageSize - 1));
    if (header->chunk == nullptr || header->descriptor == 0)
        return;
    BlockChunk* chunk = header->chunk;
    if (header->descriptor > chunk->pageCount)
        return;
    FreeBlock(chunk, header->descriptor - 1, static_cast<uint8_t*>(block));
    if (chunk->liveBlocks == 0)
        ReleaseRegion(chunk);
}

void VirtualBlockAllocator::FreeBlock(BlockChunk* chunk, uint32_t page, uint8_t* block)
{
    if (block < chunk->base || block > chunk->base + uint64_t(chunk->pageCount) * chunk->pageSize)
        return;
    PageDescriptor& d = chunk->descriptors[page];
    if (d.IsEmpty() || d.IsContinuation())
        return; // not a block in use
    const bool wasFull = d.freeHead == 0;
    *reinterpret_cast<uint32_t*>(block) = d.freeHead;
    d.freeHead = uint32_t(block - chunk->base);
    d.sizeAndUse -= 1u << UseShift;
    PageList& freePages = classLists.at(0);
    PageNode* node = &chunk->nodes[page];
    if (d.IsEmpty())
    {
        Unlink(node); // off the list of its class, where it may be
        PushBack(freePages, node);
        for (uint32_t p = page + 1; p < chunk->pageCount && chunk->descriptors[p].IsContinuation(); ++p)
        {
            FormatPage(chunk, p, chunk->pageSize, chunk->pageSize - HeaderSize);
            PushBack(freePages, &chunk->nodes[p]);
        }
    }
    else if (wasFull)
    {
        auto it = classLists.find(d.BlockSize());
        if (it != classLists.end())
        {
            Unlink(node);
            PushPageFront(it->second, node);
        }
    }
    --chunk->liveBlocks;
}

size_t VirtualBlockAllocator::RegionCount()
{
    std::lock_guard<std::recursive_mutex> guard(*lock);
    return regionCount;
}

uint64_t VirtualBlockAllocator::MappedBytes()
{
    std::lock_guard<std::recursive_mutex> guard(*lock);
    return mappedBytes;
}

size_t VirtualBlockAllocator::FreePageCount()
{
    std::lock_guard<std::recursive_mutex> guard(*lock);
    return classLists.at(0).size;
}

size_t VirtualBlockAllocator::PartlyUsedPageCount(uint32_t sizeClass)
{
    std::lock_guard<std::recursive_mutex> guard(*lock);
    auto it = classLists.find(sizeClass);
    return it == classLists.end() ? 0 : it->second.size;
}

VirtualBlockAllocator* GetSmallBlockAllocator()
{
    static VirtualBlockAllocator* allocator = new VirtualBlockAllocator;
    return allocator;
}

} // namespace Korvane::Lib3D
