#include <halvane/TextProcessorBaseImpl.h>

namespace VaskelUnified {

const char TextProcessorBaseImpl::className[] = "TextProcessorBaseImpl";

TextProcessorBaseImpl::TextProcessorBaseImpl(std::shared_ptr<UnifiedFactory> factory)
    : GeneratedBaseImpl(std::move(factory), className) {}

TextProcessorBaseImpl::TextProcessorBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded)
    : GeneratedBaseImpl(std::move(factory), freeThreaded, className) {}

std::shared_ptr<TextProcessorNotifiers> TextProcessorBaseImpl::getTextProcessorNotifiers() {
    return getNotifiersAs<TextProcessorNotifiers>();
}

}  // namespace VaskelUnified
