// Test programs start here: headless SDL drivers and the tree's folders, unless the caller set them.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("EL_SOURCE_DIR", EL_TEST_SOURCE_DIR, 0);
    setenv("EL_BINARY_DIR", EL_TEST_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
