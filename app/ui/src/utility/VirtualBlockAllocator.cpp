#include <cstring>
#include <sys/mman.h>
#include <ui/utility/VirtualBlockAllocator.h>
#include <vector>

struct VirtualBlockAllocator::Page
{
    Region* region = nullptr;
    std::size_t index = 0;      // page number in the region
    std::size_t blockSize = 0;  // 0 while the page is free
    std::size_t blockCount = 0; // blocks in the run
    std::size_t inUse = 0;      // blocks handed out
    bool continuation = false;  // second or later page of a run
    uint32_t freeHead = 0;      // offset of the first free block from the page start, 0: none
    std::vector<uint64_t> used; // one bit per block of the run
    Page* prev = nullptr;
    Page* next = nullptr;
    std::size_t listKey = SIZE_MAX; // SIZE_MAX: on no list
};

struct VirtualBlockAllocator::Region
{
    unsigned char* base = nullptr;
    std::size_t bytes = 0;
    std::size_t pageSize = 0; // kPageSize, or the whole region for a one-page region
    std::vector<Page> pages;
    std::size_t blocksInUse = 0;
};

namespace
{
constexpr std::size_t kLargeRunLimit = 2084880; // 511 * 4080
} // namespace

VirtualBlockAllocator::VirtualBlockAllocator() = default;

VirtualBlockAllocator::~VirtualBlockAllocator()
{
    for (auto& [base, region] : m_regions)
    {
        ::munmap(region->base, region->bytes);
        delete region;
    }
}

std::size_t VirtualBlockAllocator::SizeClass(std::size_t n)
{
    if (n == 0)
        return 0;
    if (n <= 4)
        return 4;
    if (n == 8)
        return 8;
    if (n <= 304)
        return (n + 15) / 16 * 16;
    static const std::size_t steps[] = {336, 368, 400, 448, 496, 576, 672, 816, 1008, 1360, 2032, 4080};
    for (std::size_t step : steps)
        if (n <= step)
            return step;
    if (n <= kLargeRunLimit)
        return (n + 4079) / 4080 * 4080;
    return (n + 15) / 16 * 16;
}

void VirtualBlockAllocator::PushFront(std::size_t key, Page* page)
{
    PageList& list = m_lists[key];
    page->prev = nullptr;
    page->next = list.head;
    if (list.head)
        list.head->prev = page;
    else
        list.tail = page;
    list.head = page;
    page->listKey = key;
}

void VirtualBlockAllocator::PushBack(std::size_t key, Page* page)
{
    PageList& list = m_lists[key];
    page->next = nullptr;
    page->prev = list.tail;
    if (list.tail)
        list.tail->next = page;
    else
        list.head = page;
    list.tail = page;
    page->listKey = key;
}

void VirtualBlockAllocator::Unlink(Page* page)
{
    if (page->listKey == SIZE_MAX)
        return;
    PageList& list = m_lists[page->listKey];
    if (page->prev)
        page->prev->next = page->next;
    else
        list.head = page->next;
    if (page->next)
        page->next->prev = page->prev;
    else
        list.tail = page->prev;
    page->prev = page->next = nullptr;
    page->listKey = SIZE_MAX;
}

bool VirtualBlockAllocator::NewRegion(std::size_t sizeClass)
{
    auto* region = new Region;
    if (sizeClass <= kLargeRunLimit)
    {
        region->pageSize = kPageSize;
        region->bytes = kPageSize * kRegionPages;
    }
    else
    {
        region->pageSize = (sizeClass + kPageHeader + kPageSize - 1) / kPageSize * kPageSize;
        region->bytes = region->pageSize;
    }
    void* memory = ::mmap(nullptr, region->bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
    {
        delete region;
        return false;
    }
    region->base = static_cast<unsigned char*>(memory);
    region->pages.resize(region->bytes / region->pageSize);
    for (std::size_t i = 0; i < region->pages.size(); ++i)
    {
        region->pages[i].region = region;
        region->pages[i].index = i;
        PushBack(0, &region->pages[i]);
    }
    m_regions.emplace(reinterpret_cast<uintptr_t>(region->base), region);
    return true;
}

void VirtualBlockAllocator::FormatRun(Page* first, std::size_t pages, std::size_t sizeClass)
{
    Region* region = first->region;
    const std::size_t runBytes = region->pageSize == kPageSize ? pages * kPageSize : region->pageSize;
    unsigned char* start = region->base + first->index * region->pageSize;
    first->blockSize = sizeClass;
    first->blockCount = (runBytes - kPageHeader) / sizeClass;
    first->inUse = 0;
    first->continuation = false;
    first->used.assign((first->blockCount + 63) / 64, 0);
    // Header: the block size, for whoever inspects the page.
    const uint32_t header[4] = {static_cast<uint32_t>(first->index), 0, static_cast<uint32_t>(sizeClass), 0};
    std::memcpy(start, header, sizeof(header));
    // Chain every block in address order by its offset.
    first->freeHead = static_cast<uint32_t>(kPageHeader);
    for (std::size_t b = 0; b < first->blockCount; ++b)
    {
        const std::size_t offset = kPageHeader + b * sizeClass;
        const uint32_t next = b + 1 < first->blockCount ? static_cast<uint32_t>(offset + sizeClass) : 0;
        std::memcpy(start + offset, &next, sizeof(next));
    }
    for (std::size_t p = 1; p < pages; ++p)
    {
        Page& cont = region->pages[first->index + p];
        Unlink(&cont);
        cont.continuation = true;
        cont.blockSize = 0;
    }
}

void* VirtualBlockAllocator::TakeBlock(Page* page)
{
    Region* region = page->region;
    unsigned char* start = region->base + page->index * region->pageSize;
    const uint32_t offset = page->freeHead;
    uint32_t next = 0;
    std::memcpy(&next, start + offset, sizeof(next));
    page->freeHead = next;
    const std::size_t block = (offset - kPageHeader) / page->blockSize;
    page->used[block / 64] |= uint64_t{1} << (block % 64);
    ++page->inUse;
    ++region->blocksInUse;
    if (page->freeHead == 0)
        Unlink(page);
    return start + offset;
}

void* VirtualBlockAllocator::AllocateLocked(std::size_t size)
{
    const std::size_t sizeClass = SizeClass(size);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (auto it = m_lists.find(sizeClass); it != m_lists.end() && it->second.head)
            return TakeBlock(it->second.head);
        PageList& freePages = m_lists[0];
        if (sizeClass <= kPageSize - kPageHeader && freePages.head &&
            freePages.head->region->pageSize == kPageSize)
        {
            Page* page = freePages.head;
            Unlink(page);
            FormatRun(page, 1, sizeClass);
            void* block = TakeBlock(page);
            if (page->freeHead != 0)
                PushFront(sizeClass, page);
            return block;
        }
        if (sizeClass > kLargeRunLimit)
        {
            // One page of its own, in a region of its own.
            if (!NewRegion(sizeClass))
                return nullptr;
            Page* page = m_lists[0].tail;
            Unlink(page);
            FormatRun(page, 1, sizeClass);
            return TakeBlock(page);
        }
        if (sizeClass > kPageSize - kPageHeader)
        {
            const std::size_t needed = (sizeClass + kPageHeader + kPageSize - 1) / kPageSize;
            for (Page* candidate = freePages.head; candidate; candidate = candidate->next)
            {
                Region* region = candidate->region;
                if (region->pageSize != kPageSize)
                    continue;
                std::size_t run = 0;
                for (std::size_t i = 0; i < region->pages.size(); ++i)
                {
                    const Page& p = region->pages[i];
                    const bool isFree = p.blockSize == 0 && !p.continuation && p.listKey == 0;
                    run = isFree ? run + 1 : 0;
                    if (run == needed)
                    {
                        Page* first = &region->pages[i + 1 - needed];
                        Unlink(first);
                        FormatRun(first, needed, sizeClass);
                        void* block = TakeBlock(first);
                        if (first->freeHead != 0)
                            PushFront(sizeClass, first);
                        return block;
                    }
                }
            }
        }
        if (attempt == 0 && !NewRegion(sizeClass))
            return nullptr;
    }
    return nullptr;
}

void* VirtualBlockAllocator::Allocate(std::size_t size)
{
    if (size == 0)
        return nullptr;
    std::lock_guard guard(m_lock);
    return AllocateLocked(size);
}

VirtualBlockAllocator::Page* VirtualBlockAllocator::FindPage(const void* block, std::size_t* blockIndex)
{
    const auto address = reinterpret_cast<uintptr_t>(block);
    auto it = m_regions.upper_bound(address);
    if (it == m_regions.begin())
        return nullptr;
    --it;
    Region* region = it->second;
    if (address >= it->first + region->bytes)
        return nullptr;
    const std::size_t offsetInRegion = address - it->first;
    Page* page = &region->pages[offsetInRegion / region->pageSize];
    if (page->blockSize == 0 || page->continuation)
        return nullptr;
    const std::size_t offset = offsetInRegion - page->index * region->pageSize;
    if (offset < kPageHeader || (offset - kPageHeader) % page->blockSize != 0)
        return nullptr;
    const std::size_t index = (offset - kPageHeader) / page->blockSize;
    if (index >= page->blockCount || (page->used[index / 64] & (uint64_t{1} << (index % 64))) == 0)
        return nullptr;
    *blockIndex = index;
    return page;
}

bool VirtualBlockAllocator::FreeLocked(void* block)
{
    std::size_t index = 0;
    Page* page = FindPage(block, &index);
    if (page == nullptr)
        return false;
    Region* region = page->region;
    const bool wasFull = page->freeHead == 0;
    auto* start = region->base + page->index * region->pageSize;
    const auto offset = static_cast<uint32_t>(static_cast<unsigned char*>(block) - start);
    std::memcpy(block, &page->freeHead, sizeof(uint32_t));
    page->freeHead = offset;
    page->used[index / 64] &= ~(uint64_t{1} << (index % 64));
    --page->inUse;
    --region->blocksInUse;

    if (page->inUse == 0)
    {
        Unlink(page);
        const std::size_t runPages =
            region->pageSize == kPageSize ? (page->blockSize + kPageHeader + kPageSize - 1) / kPageSize : 1;
        page->blockSize = 0;
        page->used.clear();
        page->freeHead = 0;
        PushBack(0, page);
        for (std::size_t p = 1; p < runPages && page->index + p < region->pages.size(); ++p)
        {
            Page& cont = region->pages[page->index + p];
            cont.continuation = false;
            PushBack(0, &cont);
        }
    }
    else if (wasFull)
        PushFront(page->blockSize, page);

    if (region->blocksInUse == 0)
        ReleaseRegion(region);
    return true;
}

void VirtualBlockAllocator::ReleaseRegion(Region* region)
{
    for (auto& page : region->pages)
        Unlink(&page);
    m_regions.erase(reinterpret_cast<uintptr_t>(region->base));
    ::munmap(region->base, region->bytes);
    delete region;
}

bool VirtualBlockAllocator::Free(void* block)
{
    if (block == nullptr)
        return false;
    std::lock_guard guard(m_lock);
    return FreeLocked(block);
}

void* VirtualBlockAllocator::Reallocate(void* block, std::size_t size)
{
    if (block == nullptr)
        return Allocate(size);
    std::lock_guard guard(m_lock);
    std::size_t index = 0;
    Page* page = FindPage(block, &index);
    if (page == nullptr)
        return nullptr;
    const std::size_t oldClass = page->blockSize;
    if (size != 0 && size <= oldClass)
        return block;
    void* fresh = size == 0 ? nullptr : AllocateLocked(size);
    if (fresh == nullptr)
        return nullptr;
    std::memset(fresh, 0, size);
    std::memcpy(fresh, block, oldClass < size ? oldClass : size);
    FreeLocked(block);
    return fresh;
}

std::size_t VirtualBlockAllocator::BlockClass(const void* block)
{
    std::lock_guard guard(m_lock);
    std::size_t index = 0;
    Page* page = FindPage(block, &index);
    return page ? page->blockSize : 0;
}

std::size_t VirtualBlockAllocator::RegionCount()
{
    std::lock_guard guard(m_lock);
    return m_regions.size();
}

VirtualBlockAllocator& GetSmallBlockAllocator()
{
    static VirtualBlockAllocator allocator;
    return allocator;
}

void* AllocateBlock144()
{
    return GetSmallBlockAllocator().Allocate(144);
}
