/*
 * Stores grid cell texts and state words in lazily allocated pages, with one table of page
 * pointers for texts and one for states. Both tables have the same length and share one page
 * shift, so PageOf and SlotOf lead to the same cell in either. Writers create a page on demand
 * through TextPage or StatePage, while readers take a null page as empty text or state -1. Page
 * sizes depend on the column count and shift, so pages must be released before either changes.
 */
#include "tables/GridCellStore.h"

#include <algorithm>
#include <cstring>

namespace tables {

namespace {

// Rows per page: a power of two that keeps a page near 4096 cells, at most 256 rows.
int PageShiftFor(int cols)
{
    // With 16 columns, 16 << 8 is exactly 4096 and the shift stays 8. With 100 columns it falls to
    // 5, giving 32 rows and 3200 cells. Beyond 4096 columns it reaches 0, one row per page.
    int shift = 8;
    while (shift > 0 && (static_cast<int64_t>(cols) << shift) > 4096)
        --shift;
    return shift;
}

size_t PagesFor(int rows, int shift)
{
    // Rounds up, so a partly filled last page counts: 33 rows at shift 5 give (33 + 31) >> 5 = 2
    // pages.
    return (static_cast<size_t>(rows) + (size_t{1} << shift) - 1) >> shift;
}

} // namespace

GridCellStore::GridCellStore(std::pmr::memory_resource* memory)
    : m_memory(memory)
    , m_pageShift(PageShiftFor(0))
    , m_textPages(memory)
    , m_statePages(memory)
{
}

GridCellStore::~GridCellStore()
{
    ReleasePages(0);
}

void GridCellStore::ReleaseText(Text12& text)
{
    // Only a size above 8 means that the bytes hold an address. It is copied out with memcpy
    // because the byte array is not aligned for a pointer.
    if (text.size > sizeof text.bytes) {
        char* heap = nullptr;
        std::memcpy(&heap, text.bytes, sizeof heap);
        m_memory->deallocate(heap, text.size, 1);
        m_longTextBytes -= text.size;
    }
    // Size 0 marks the cell as inline and empty, so releasing it again frees nothing.
    text.size = 0;
}

void GridCellStore::ReleasePages(size_t firstPage)
{
    // The cell count must match the one used at allocation, because it sets both the loop bound
    // and the size passed to deallocate.
    const size_t cells = PageCells();
    for (size_t page = firstPage; page < m_textPages.size(); ++page) {
        if (Text12* texts = m_textPages[page]) {
            for (size_t i = 0; i < cells; ++i)
                ReleaseText(texts[i]);
            m_memory->deallocate(texts, cells * sizeof(Text12), alignof(Text12));
            m_textPages[page] = nullptr;
            --m_textPageCount;
        }
        if (int32_t* states = m_statePages[page]) {
            m_memory->deallocate(states, cells * sizeof(int32_t), alignof(int32_t));
            m_statePages[page] = nullptr;
            --m_statePageCount;
        }
    }
}

void GridCellStore::ResetPageRows(int page, int firstRow, int lastRow)
{
    Text12* texts = m_textPages[page];
    int32_t* states = m_statePages[page];
    for (int row = firstRow; row < lastRow; ++row) {
        for (int col = 0; col < m_cols; ++col) {
            const size_t slot = SlotOf(row, col);
            if (texts)
                ReleaseText(texts[slot]);
            if (states)
                states[slot] = -1;
        }
    }
}

void GridCellStore::Resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (cols != m_cols) {
        const int shift = PageShiftFor(cols);
        const size_t pages = PagesFor(rows, shift);
        // Both new tables are built before anything is released, so a failed allocation leaves the
        // old cells in place. The swaps need both sides to use the same memory resource.
        std::pmr::vector<Text12*> textPages(pages, nullptr, m_memory);
        std::pmr::vector<int32_t*> statePages(pages, nullptr, m_memory);
        ReleasePages(0);
        m_textPages.swap(textPages);
        m_statePages.swap(statePages);
        m_pageShift = shift;
        m_rows = rows;
        m_cols = cols;
        return;
    }
    const size_t pages = PagesFor(rows, m_pageShift);
    if (rows > m_rows) {
        const size_t oldPages = m_textPages.size();
        m_textPages.resize(pages, nullptr);
        try {
            m_statePages.resize(pages, nullptr);
        } catch (...) {
            // Takes back the first growth so that the two tables keep equal lengths.
            m_textPages.resize(oldPages);
            throw;
        }
    } else if (rows < m_rows) {
        if (pages > 0) {
            const int lastPage = static_cast<int>(pages) - 1;
            // Clears the dropped rows that share the last kept page, or they would reappear when
            // the grid grows again. Going from 100 to 40 rows at shift 5 keeps 2 pages, resets
            // rows 40 to 63 here and releases the later pages below.
            const int pageEnd = std::min(m_rows, (lastPage + 1) << m_pageShift);
            ResetPageRows(lastPage, rows, pageEnd);
        }
        ReleasePages(pages);
        m_textPages.resize(pages);
        m_statePages.resize(pages);
        try {
            m_textPages.shrink_to_fit();
            m_statePages.shrink_to_fit();
        } catch (const std::bad_alloc&) {
            // Keeping the spare capacity is harmless.
        }
    }
    m_rows = rows;
}

GridCellStore::Text12* GridCellStore::TextPage(int row)
{
    Text12*& page = m_textPages[PageOf(row)];
    if (!page) {
        const size_t cells = PageCells();
        page = static_cast<Text12*>(m_memory->allocate(cells * sizeof(Text12), alignof(Text12)));
        // Only the sizes are initialised, since the bytes are read only as far as the size says.
        for (size_t i = 0; i < cells; ++i)
            page[i].size = 0;
        ++m_textPageCount;
    }
    return page;
}

int32_t* GridCellStore::StatePage(int row)
{
    int32_t*& page = m_statePages[PageOf(row)];
    if (!page) {
        const size_t cells = PageCells();
        page = static_cast<int32_t*>(m_memory->allocate(cells * sizeof(int32_t), alignof(int32_t)));
        std::fill(page, page + cells, -1);
        ++m_statePageCount;
    }
    return page;
}

std::string_view GridCellStore::Text(int row, int col) const
{
    const Text12* page = m_textPages[PageOf(row)];
    if (!page)
        return {};
    const Text12& text = page[SlotOf(row, col)];
    // The returned view points into the page or the cell's heap copy, so it lasts only until that
    // cell is changed or released.
    if (text.size <= sizeof text.bytes)
        return {text.bytes, text.size};
    const char* heap = nullptr;
    std::memcpy(&heap, text.bytes, sizeof heap);
    return {heap, text.size};
}

void GridCellStore::SetText(int row, int col, std::string_view text)
{
    if (text.empty() && !m_textPages[PageOf(row)])
        return;
    // The size field has 32 bits, so a longer text is cut to what it can count.
    text = text.substr(0, UINT32_MAX);
    Text12& cell = TextPage(row)[SlotOf(row, col)];
    if (text.size() <= sizeof cell.bytes) {
        ReleaseText(cell);
        std::memcpy(cell.bytes, text.data(), text.size());
        cell.size = static_cast<uint32_t>(text.size());
        return;
    }
    // The new copy is made before the old text is released, so a throwing allocation leaves the
    // cell as it was.
    char* heap = static_cast<char*>(m_memory->allocate(text.size(), 1));
    std::memcpy(heap, text.data(), text.size());
    ReleaseText(cell);
    std::memcpy(cell.bytes, &heap, sizeof heap);
    cell.size = static_cast<uint32_t>(text.size());
    m_longTextBytes += text.size();
}

int32_t GridCellStore::State(int row, int col) const
{
    const int32_t* page = m_statePages[PageOf(row)];
    return page ? page[SlotOf(row, col)] : -1;
}

void GridCellStore::SetState(int row, int col, int32_t state)
{
    // A missing page already reads as -1, so deselecting must not allocate one.
    if (state < 0 && !m_statePages[PageOf(row)])
        return;
    StatePage(row)[SlotOf(row, col)] = state;
}

void GridCellStore::ResetCell(int row, int col)
{
    if (Text12* texts = m_textPages[PageOf(row)])
        ReleaseText(texts[SlotOf(row, col)]);
    if (int32_t* states = m_statePages[PageOf(row)])
        states[SlotOf(row, col)] = -1;
}

void GridCellStore::ResetAll()
{
    // The tables keep their length with null entries, so the counts stay and each cell reads as
    // empty.
    ReleasePages(0);
}

size_t GridCellStore::AllocatedBytes() const
{
    const size_t cells = PageCells();
    return (m_textPages.capacity() + m_statePages.capacity()) * sizeof(void*) +
        m_textPageCount * cells * sizeof(Text12) + m_statePageCount * cells * sizeof(int32_t) + m_longTextBytes;
}

} // namespace tables
