/*
 * Checks the shared factory: one instance, a new viewer on each request, and one text processor
 * that copies and moves carry along. The in-memory services are set up before the factory is first
 * asked for, since the reset at the end reaches it through their registry.
 */
#include <gmock/gmock.h>
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>

#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

#include <filesystem>

namespace VaskelUnified {
namespace {

// One test, because the factory registers only once in a process.
TEST(HalvaneFactory, SharesItselfAndTheTextProcessorAndResetsTheCacheOnRequest) {
    const InMemory::Services services;
    const auto factory = HalvaneFactory::getInstance();
    EXPECT_EQ(factory, HalvaneFactory::getInstance());
    EXPECT_EQ(factory->getInterfaceName(), "ProviderResetDataCallback");
    EXPECT_NE(factory->createMessageViewer(), factory->createMessageViewer());

    const auto processor = factory->getTextProcessor();
    ASSERT_NE(processor, nullptr);
    HalvaneFactory copy = *factory;
    EXPECT_EQ(copy.getTextProcessor(), processor);
    HalvaneFactory moved = std::move(copy);
    EXPECT_EQ(moved.getTextProcessor(), processor);
    // A moved-from factory does not stay empty: asked again, it answers with a different
    // processor.
    EXPECT_NE(copy.getTextProcessor(), processor);  // NOLINT(bugprone-use-after-move): it starts anew

    const std::string directory = ThumbnailCache::getThumbnailCacheDir();
    ASSERT_TRUE(std::filesystem::is_directory(directory));
    // The request goes to the registry, not to the factory, so the folder disappears only if a
    // callback was registered there.
    services.system->registry->resetData(ResetDataOptionEnum::ResetEverything);
    EXPECT_FALSE(std::filesystem::exists(directory));
}

}  // namespace
}  // namespace VaskelUnified
