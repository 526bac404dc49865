/*
 * Takes the client's text where there is one and otherwise copies the English, so the caller
 * always owns the result.
 */
#include "messageviewer/MessageBuilder/LocalizedTexts.h"

namespace VaskelUnified {

std::string getLocalizedString(const std::shared_ptr<IResourceLoader>& loader, const LocalizedText& text) {
    if (!loader) {
        return std::string(text.english);
    }
    std::string localized = loader->loadString(text.id);
    return localized.empty() ? std::string(text.english) : localized;
}

}  // namespace VaskelUnified
