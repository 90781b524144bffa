#pragma once
// Random Chinese names and identity-card numbers, with the built-in table of
// administrative region codes.
#include "runtime/text.h"

#include <QString>

namespace xl {

const TextList& SurnameTable();     // 437 entries, duplicates included
const TextList& GivenNameTable();   // 128 entries, duplicates included

// Expands the built-in region code block once (seeding the generator first)
// into State().regionCodeTable. Returns false with a reason when the block
// does not expand to the expected table.
bool LoadRegionCodes(QString* error = nullptr);
// Expands a stored block (magic, length, zlib stream) to its text; false on
// any damage (wrong magic, wrong length, bad stream).
bool ExpandRegionBlock(const unsigned char* block, std::size_t size, Text* text, QString* error);

// The GB 11643 check character of a 17-digit body.
char IdCheckCharacter(const Text& body17);
// One 18-character identity-card number, drawing from the shared generator
// in the order: month, day, region, year, sequence.
Text MakeIdNumber();
// `count` names, each followed by "\r\n" (reseeds the generator first).
Text GenerateNamesText(int count);
// `count` ID numbers each followed by "\r\n"; for a count of 1 or less one
// number without a line break.
Text GenerateIdNumbersText(int count);

} // namespace xl
