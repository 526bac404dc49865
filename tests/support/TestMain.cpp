#include <gmock/gmock.h>

#include <cstdlib>

#include "support/TemporaryDirectory.h"

int main(int argc, char** argv) {
    // No test touches the user's cache or depends on the machine's time zone.
    const VaskelUnified::Testing::TemporaryDirectory cacheHome;
    setenv("XDG_CACHE_HOME", cacheHome.path().c_str(), 1);
    setenv("TZ", "UTC", 1);

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
