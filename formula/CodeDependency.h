#pragma once
// Does compiled code depend on an object of the project? An object is named
// by a number and a kind:
//   0 .. S-1          subroutine k (any kind)
//   S                 T (kind <= 0) or model f(t) function kind-1
//   S+1               X (kind <= 0) or model f(x,t) function kind-1
//   S+2 .. S+10       graph variables, volatile functions, globals, variable
//                     data, user arrays, library calls, array writes, writes by
//                     reference, global writes (any kind)
//   S+11 and above    a global passed by reference (any kind)
//   -1-a              array a: kind 1 written (user arrays only), kind 0 read;
//                     for FT and FX the kind also names model functions:
//                     -N..-1 function -1-kind, 1..R any function of record
//                     kind-1, anything else any model function at all
// (S subroutines, N model functions of the array's kind, R model records.)
// Code depends when it matches itself or when any subroutine it reaches
// through its calls matches. Each subroutine is tested once per question;
// each code object then walks its whole call closure, so a recursive call
// never hides a dependence from a later formula of the same question.

#include "formula/CallClosure.h"
#include "formula/OpData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace formula {

// What a dependency question needs to know of the project.
struct DependencyTables {
    int subroutineCount = 0;
    int userArrayCount = 0;
    int ftTotal = 0;
    int fxTotal = 0;
    int recordCount = 0;
    SubroutineCodeLookup subroutineCode;
    // The model record of global f(t) / f(x,t) function i.
    std::function<int(int)> ftRecord;
    std::function<int(int)> fxRecord;
};

class DependencyQuestion {
public:
    DependencyQuestion(const DependencyTables& tables, int object, int kind);

    // True when `code` or a subroutine it reaches depends on the object.
    bool CodeDependsOn(const OPDATA& code) const;
    // The test of the object on `code` alone, without its callees.
    bool matchesItself(const OPDATA& code) const;

private:
    bool arrayMatches(const OPDATA& code, int array) const;
    bool modelArrayMatches(const OPDATA& code, int array, bool timeFunctions) const;

    const DependencyTables& m_tables;
    int m_object;
    int m_kind;
    // Per subroutine: it matches the object itself.
    std::vector<std::uint8_t> m_subroutineMatches;
};

// A question asked once.
bool CodeDependsOn(const DependencyTables& tables, const OPDATA& code, int object, int kind);

} // namespace formula
