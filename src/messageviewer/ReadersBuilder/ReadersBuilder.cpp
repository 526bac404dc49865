#include "messageviewer/ReadersBuilder/ReadersBuilder.h"

#include <coreutils/XmlUtils.h>

#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "frame/StyleHelpers.h"
#include "frame/Table.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;
using OstrimCoreUtils::XmlUtils::escapeXmlChars;

struct ReaderLimits {
    std::size_t avatars;
    std::size_t named;  ///< in the tooltip, after the avatars
};

// The basic mode and the viewer outside the cloud show no readers.
// clang-format off
constexpr Row<BuilderMode, ReaderLimits> kReaderLimits[] = {
    {BuilderMode::BasicCloud, {6, 0}},
    {BuilderMode::Cloud, {8, 29}},
};
// clang-format on

std::string plusCount(std::size_t count) {
    return count > 0 ? "+" + std::to_string(count) : std::string();
}

}  // namespace

std::string ReadersBuilder::getVisibleReadersHTML(const ParticipantList& readers) const {
    if (!readers || mode == BuilderMode::Basic || mode == BuilderMode::Xmpp) {
        return {};
    }
    const ReaderLimits limits = lookUp(kReaderLimits, mode).value_or(ReaderLimits{0, 0});
    const std::size_t total = limits.avatars + limits.named;
    const std::size_t count = readers->size();
    const std::size_t extraCount = count > limits.avatars ? count - limits.avatars : 0;
    const std::size_t restCount = count > total ? count - total : 0;
    const auto cache = participantCache.lock();
    std::string avatars;
    std::string tooltip;
    std::vector<std::string> namedUris;
    std::size_t position = 0;
    for (const auto& reader : *readers) {
        if (!reader) {
            continue;
        }
        if (position >= total) {
            break;
        }
        if (position < limits.avatars) {
            avatars += buildReaderAvatar(*reader, cache);
        } else if (!cache) {
            HALVANE_LOG_INFO("Cache expired");
        } else if (const auto participant =
                       cache->findOrCreateParticipantByUri(reader->getUri(), reader->getDisplayName())) {
            namedUris.push_back(reader->getUri());
            tooltip += extraReaderTooltipLine(participant->getDisplayName());
        }
        ++position;
    }
    if (mode == BuilderMode::Cloud && cache) {
        cache->setExtraReaders(namedUris);
    }
    return buildReadersContainer(avatars, extraCount, restCount, tooltip);
}

std::string ReadersBuilder::buildReaderAvatar(const InstantMessageParticipant& reader,
                                              const std::shared_ptr<IParticipantCache>& cache) const {
    const std::string uri = reader.getUri();
    const std::string id = escapeAttributeValue(uri);
    const std::string_view click = showsTimes(mode) ? getBuiltInTemplate(kReaderAvatarClickable) : "";
    std::string name;
    std::string_view presence;
    std::string initials;
    std::string background;
    std::string_view type;
    if (cache) {
        if (const auto participant = cache->findOrCreateParticipantByUri(uri, reader.getDisplayName())) {
            name = escapeXmlChars(nameAsShown(participant->getDisplayName()));
            presence = presenceCssClass(participant->getPresence());
            initials = escapeAttributeValue(participant->getNameInitials());
            background = formatHtmlColor(participant->getInitialAvatarBackgroundColor());
            type = participant->isBot() ? "robot" : "person";
        }
    } else {
        HALVANE_LOG_INFO("Cache expired");
    }
    // The initials keep the page's own colour: only their background is set.
    return fillTemplate(kReaderAvatar, {
                                           {"CONTACT_ID", id, {}},
                                           {"READER_STATE", reader.isTyping() ? "typing" : "none", {}},
                                           {"READER_AVATAR_CLICK", click, {}},
                                           {"CONTACT_DISPLAY_NAME", name, {}},
                                           {"CONTACT_PRESENCE", presence, {}},
                                           {"INITIAL_AVATAR_CONTENT", initials, {}},
                                           {"INITIAL_AVATAR_BACKGROUND_COLOR", background, {}},
                                           {"CONTACT_TYPE", type, {}},
                                           {"AVATAR_ARIA", name, {}},
                                       });
}

std::string ReadersBuilder::buildReadersContainer(std::string_view avatars, std::size_t extraCount,
                                                  std::size_t restCount, std::string_view tooltipNames) {
    const std::string extraNumber = plusCount(extraCount);
    const std::string restNumber = plusCount(restCount);
    return fillTemplate(kReadersContainer,
                        {
                            {"READER_AVATARS", avatars, {}},
                            {"EXTRA_READERS_DISPLAY_STATE", extraCount > 0 ? "" : kHiddenAttribute, {}},
                            {"EXTRA_READERS_NAMES", tooltipNames, {}},
                            {"EXTRA_READERS_NUMBER", extraNumber, {}},
                            {"EXTRA_DISPLAY_NAME_NUMBER", restNumber, {}},
                        });
}

}  // namespace VaskelUnified
