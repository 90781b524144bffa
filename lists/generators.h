#pragma once
// Random Chinese names and identity-card numbers, with the built-in table of
// administrative region codes.
#include "runtime/text.h"

#include <QString>

#include <cstddef>

namespace xl {

// The stored region code block made at build time from roster/region-codes.txt:
// u32 magic 0x033E0F0D, u32 expanded length, then a zlib stream (little endian).
extern const unsigned char kRegionCodeBlock[];
extern const std::size_t kRegionCodeBlockSize;
inline constexpr unsigned kRegionBlockMagic = 0x033E0F0Du;
inline constexpr int kRegionTextLength = 24640;
inline constexpr int kRegionCodeCount = 3520;

const TextList& SurnameTable(); // 437 entries, duplicates included
const TextList& GivenNameTable(); // 128 entries, duplicates included

// Expands the built-in region code block once (seeding the generator first)
// into the region code table. Returns false with a reason when the block
// does not expand to the expected table.
bool LoadRegionCodes(QString* error = nullptr);
// The built-in administrative region codes, loaded at start-up; empty before.
const TextList& RegionCodeTable();
// Expands a stored block (magic, length, zlib stream) to its text; false on
// any damage (wrong magic, wrong length, bad stream).
bool ExpandRegionBlock(const unsigned char* block, std::size_t size, Text* text, QString* error);
// Expands a block and checks that it holds the region table (24,640 bytes,
// 3,520 six-digit codes); the table is only filled on success.
bool ParseRegionBlock(const unsigned char* block, std::size_t size, TextList* table, QString* error);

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
