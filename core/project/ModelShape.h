#pragma once
// The numbers of f(t) and f(x,t) functions of each model record, as a
// project file's own short parameter block gives them.
#include <cstdint>
#include <optional>
#include <vector>

struct ModelShape {
    std::vector<int32_t> ftCounts;
    std::vector<int32_t> fxCounts;

    int32_t FtTotal() const { return Sum(ftCounts); }
    int32_t FxTotal() const { return Sum(fxCounts); }

private:
    static int32_t Sum(const std::vector<int32_t>& counts)
    {
        int32_t sum = 0;
        for (int32_t count : counts)
            sum += count;
        return sum;
    }
};

// The shape of the short parameter block `bytes` (empty for a project
// without a model); none when the block cannot be read or names more
// functions than a file may hold.
std::optional<ModelShape> ShapeOfParameterBlock(const std::vector<uint8_t>& bytes);
