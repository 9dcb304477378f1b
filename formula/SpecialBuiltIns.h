#pragma once
// The special built-ins of the formula language (opcodes 63-81 but Return,
// which the evaluator runs itself, and loc, which it runs as well): Invert,
// Size, Size2, the integrations Int ... Intw2, Sum, Sum2, Iter, Root, Root2,
// Find, Find2, Hist and Hist2. Their handlers work on the running code: the
// nested ones evaluate their inner expression again and again through the
// evaluator, the array ones read the reference word of an array argument.

namespace formula {

// Installs every handler into the evaluator (start-up, before any thread
// evaluates; again is harmless).
void InstallSpecialBuiltIns();

// Puts back the evaluator's "not available" handlers.
void RemoveSpecialBuiltIns();

} // namespace formula
