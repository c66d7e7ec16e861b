#pragma once

// Traditional and simplified Chinese treated alike, for the characters a table lists.
namespace shareseek::rank {

// The simplified form of `c` where the table has one; `c` itself otherwise.
char32_t simplifiedOf(char32_t c);

} // namespace shareseek::rank
