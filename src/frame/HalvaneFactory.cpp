#include <halvane/HalvaneFactory.h>

#include <coreutils/FileUtils.h>

#include "frame/ServiceLookup.h"
#include "messageviewer/MessageViewerImpl.h"
#include "messageviewer/ThumbnailCache/ThumbnailCache.h"
#include "utils/TextProcess/TextProcessorImpl.h"

namespace VaskelUnified {
namespace {

constinit std::shared_ptr<HalvaneFactory> instance;

void registerForDataReset(const std::shared_ptr<HalvaneFactory>& factory) {
    const auto systemService = getService<SystemService>();
    if (const auto registry = systemService ? systemService->getResetDataRegistry() : nullptr) {
        registry->addResetDataCallback(factory);
    }
}

}  // namespace

std::shared_ptr<HalvaneFactory> HalvaneFactory::getInstance() {
    if (!instance) {
        instance.reset(new HalvaneFactory);
        registerForDataReset(instance);
    }
    return instance;
}

std::shared_ptr<MessageViewer> HalvaneFactory::createMessageViewer() {
    return std::make_shared<MessageViewerImpl>();
}

std::shared_ptr<TextProcessor> HalvaneFactory::getTextProcessor() {
    // Its constructor registers the pipeline with the framework, which must happen once per process.
    if (!textProcessor) {
        textProcessor = std::make_shared<TextProcessUtil::TextProcessorImpl>();
    }
    return textProcessor;
}

void HalvaneFactory::InvokeResetData(ResetDataOptionEnum::ResetDataOption /*option*/) {
    OstrimCoreUtils::FileUtils::removeDirectory(ThumbnailCache::getThumbnailCacheDir());
}

}  // namespace VaskelUnified
