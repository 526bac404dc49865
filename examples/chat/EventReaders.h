#pragma once

#include "Fields.h"

#include <inmemory/Contacts.h>
#include <inmemory/Message.h>

#include <filesystem>

/// \file
/// From the events of a conversation file to what the in-memory services hold. Paths are relative to
/// `directory`. All throw `std::runtime_error` for a bad event, before they have changed anything.

namespace Chat {

using namespace VaskelUnified;

/// In cloud mode files lie in the cloud's store; otherwise they travel from peer to peer.
InMemory::Message readMessage(const Fields& event, const std::filesystem::path& directory, bool isCloudMode);
InMemory::Message readNotice(const Fields& event);
InMemory::Message readParticipantEvent(const Fields& event);
InMemory::Message readCommand(const Fields& event);

/// Changes what the event names and leaves the rest of the contact as it is.
void updateContact(const Fields& event, const std::filesystem::path& directory,
                   InMemory::ContactServiceImpl& contacts);

}  // namespace Chat
