/*
 * Answers every generator call with a constant: empty tables and texts, the character '0', true
 * for loading region codes and false for expanding a block.
 */
#include "roster/generators.h"
// Placeholder until the generators land.
namespace xl {
const TextList& SurnameTable() { static TextList t; return t; }
const TextList& GivenNameTable() { static TextList t; return t; }
bool LoadRegionCodes(QString*) { return true; }
bool ExpandRegionBlock(const unsigned char*, std::size_t, Text*, QString*) { return false; }
char IdCheckCharacter(const Text&) { return '0'; }
Text MakeIdNumber() { return {}; }
Text GenerateNamesText(int) { return {}; }
Text GenerateIdNumbersText(int) { return {}; }
}
