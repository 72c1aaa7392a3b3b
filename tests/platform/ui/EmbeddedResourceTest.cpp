// Resources compiled into the program: the embedded bytes are the file's bytes exactly.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "embedded_sample.h"

TEST(EmbeddedResource, HoldsTheFileByteForByte) {
    EXPECT_EQ(std::string(embedded_sample()), ReadWholeFile(EMBEDDED_SAMPLE_PATH));
    EXPECT_FALSE(embedded_sample().empty());
}
