#include "messageviewer/ReadersBuilder/ReadersBuilder.h"

namespace VaskelUnified {

std::string ReadersBuilder::getVisibleReadersHTML(const ParticipantList& /*readers*/) const {
    return {};
}

}  // namespace VaskelUnified
