#include "support/ChatText.h"

#include <cstdio>

/// Prints the messages of the mix that the text benchmark times, one "category<TAB>message" line each, for
/// the peer to time on the very same.
int main() {
    using namespace VaskelUnified::Bench;
    for (const auto& [category, text] : categorizedMix(kTimedMixSize)) {
        if (text.find_first_of("\t\n") != text.npos) {
            std::fputs("a message holds a tab or a line break\n", stderr);
            return 1;
        }
        std::printf("%s\t%s\n", std::string(nameOf(category)).c_str(), text.c_str());
    }
    return 0;
}
