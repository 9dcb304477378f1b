#pragma once
// The live values of one program's local parameters: one array per program,
// which every code object of the program (the stored code and the working
// copy of its open window) holds. Compiled code reads and writes the values
// through addresses into the array, so the array never changes its size: a
// program whose parameter count changes gets a new array and is compiled
// again. Copying a handle shares the array; Copy() makes a new one.
#include <memory>

namespace formula {

struct EQDATA;

class LocalValues {
public:
    LocalValues() = default;
    // A new array of `count` zeros (none for 0).
    static LocalValues Zeros(int count);
    // A new array with the values of `record`'s local parameters.
    static LocalValues Of(const EQDATA& record);

    explicit operator bool() const { return m_count > 0; }
    int count() const { return m_count; }
    double* data() const { return m_values.get(); }
    double& operator[](int index) const { return m_values[index]; }
    // A new array with the same values.
    LocalValues Copy() const;

private:
    std::shared_ptr<double[]> m_values;
    int m_count = 0;
};

// `record`'s local parameters take the live values: whatever writes a program
// out (project file, clipboard, a duplicate) stores the values its code left.
void TakeLiveValues(EQDATA& record, const LocalValues& values);

} // namespace formula
