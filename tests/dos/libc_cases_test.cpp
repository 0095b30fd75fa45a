// The DOS C library's cases must hold for the host's C library too: the
// expectations are what the host gives, so both builds format and scan
// the same way.
#include <gtest/gtest.h>

#include "libc_cases.h"

TEST(DosLibcCases, ExpectationsAreTheHostLibrarys)
{
    for (const libc_case& c : libc_cases) {
        char out[200] = {};
        c.run(out);
        EXPECT_STREQ(c.expected, out);
    }
}
