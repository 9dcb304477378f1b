#pragma once
// A source whose reads fail where they reach one byte of another source, as
// a disk error there, or a file cut before it, would make them: such a read
// comes back short, ending before that byte.
#include <algorithm>
#include <cstdint>

#include "core/project/ProjectStreams.h"

class FailingSource : public ByteSource {
public:
    FailingSource(ByteSource& source, uint64_t failAt)
        : m_source(source)
        , m_failAt(failAt)
    {
    }
    uint64_t size() const override { return m_source.size(); }
    using ByteSource::readAt;
    size_t readAt(uint64_t offset, void* target, size_t count) override
    {
        const size_t n = m_source.readAt(offset, target, count);
        const bool reaches = offset <= m_failAt && m_failAt - offset < count;
        return reaches ? std::min(n, static_cast<size_t>(m_failAt - offset)) : n;
    }

private:
    ByteSource& m_source;
    uint64_t m_failAt;
};
